/*
 * Turns the bytes of a glTF file into a `Model`. `Parse` has tinygltf take the file apart, and
 * `Reader` then converts it list by list: textures, materials and meshes in that order, since
 * materials look up textures and meshes look up materials by file index. `ReadTable` unpacks an
 * accessor into floats, from which the `Add...` methods append each primitive to one `MeshData`.
 * Geometry, bind matrices and nodes are all mirrored in x on the way, so a change to one of these
 * conversions has to be matched in the others. Indices and ranges that do not hold end in an
 * `AssetError` through `Fail`.
 */
#include "engine/render/gltf_reader.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

#include <cstring>

#include "base/strings.h"
#include "engine/render/model.h"

namespace tarvo {
namespace {

// Material names from `slot1` to `slot6` stand for a slot; `slot7` is a name like any other.
constexpr int COLOR_SLOTS = 6;
// A root has depth 0, so a chain of 129 nodes passes and one more fails. This also bounds the
// recursion in `CheckTree`.
constexpr int MAX_NODE_DEPTH = 128;
// Flipping x changes the handedness of the space. Positions, normals and blend shape offsets are
// multiplied by this directly, while matrices, rotations and the winding of triangles each need
// their own form of the same flip.
const Vec3 MIRROR{-1, 1, 1};

[[noreturn]] void Fail(std::string_view reason) {
  throw AssetError(std::string(reason));
}

/// `index`, once it is known to lie in the list.
template <class List>
std::size_t Checked(int index, const List& list, std::string_view what) {
  if (index < 0 || index >= std::ssize(list)) Fail(fmt::format("there is no {} {}", what, index));
  return static_cast<std::size_t>(index);
}

template <class T>
const T& At(const std::vector<T>& list, int index, std::string_view what) {
  return list[Checked(index, list, what)];
}

// Copies with `memcpy` because the bytes need not be aligned for `T`. A normalized integer is
// divided by the largest value of its type, so an unsigned byte of 255 becomes 1 and 51 becomes
// 0.2. Floats ignore the flag.
template <class T>
float ReadComponent(const unsigned char* bytes, bool isNormalized) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  const auto number = static_cast<float>(value);
  return isNormalized && std::integral<T> ? number / static_cast<float>(std::numeric_limits<T>::max())
                                          : number;
}

float ReadComponent(const unsigned char* bytes, int type, bool isNormalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      return ReadComponent<std::int8_t>(bytes, isNormalized);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return ReadComponent<std::uint8_t>(bytes, isNormalized);
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return ReadComponent<std::int16_t>(bytes, isNormalized);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return ReadComponent<std::uint16_t>(bytes, isNormalized);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      return ReadComponent<std::uint32_t>(bytes, isNormalized);
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return ReadComponent<float>(bytes, isNormalized);
    default:
      Fail("an accessor has an unknown component type");
  }
}

/// The numbers of one accessor.
struct Table {
  // Numbers in one row: 3 for a vector of three, 16 for a 4x4 matrix. Rows follow each other
  // without gaps, whatever the stride in the file. It starts at 1 so that `Rows` can divide in an
  // empty table.
  std::size_t Width = 1;
  std::vector<float> Numbers{};

  std::size_t Rows() const { return Numbers.size() / Width; }

  /// Components that the row lacks, and all of them in an empty table, are taken from `fallback`.
  Vec4 Row(std::size_t row, Vec4 fallback = Vec4(0)) const {
    // In a table of width 3, row 2 starts at number 6 and fills x, y and z, while w keeps the
    // fallback's value. Unless the table is empty, the caller must keep `row` below `Rows()`.
    if (!Numbers.empty()) std::copy_n(&Numbers[row * Width], std::min<std::size_t>(Width, 4), &fallback.x);
    return fallback;
  }
};

/// A whole number below `limit`.
std::uint32_t ToIndex(float number, std::size_t limit) {
  // The test is negated so that NaN, which fails both comparisons, is refused too. A fraction is
  // cut off by the cast: 2.5 gives 2.
  if (!(number >= 0 && number < static_cast<float>(limit))) Fail("an index is out of range");
  return static_cast<std::uint32_t>(number);
}

// Recurses through arrays and objects. Null and binary values, and also empty arrays and objects,
// come back as a default-constructed `Json`, because nothing is pushed or set.
Json ValueToJson(const tinygltf::Value& value) {
  if (value.IsBool()) return value.Get<bool>();
  if (value.IsNumber()) return value.GetNumberAsDouble();
  if (value.IsString()) return value.Get<std::string>();
  Json json;
  if (value.IsArray()) {
    for (const auto& item : value.Get<tinygltf::Value::Array>())
      json.Push(ValueToJson(item));
  } else if (value.IsObject()) {
    for (const auto& [key, member] : value.Get<tinygltf::Value::Object>())
      json.Set(key, ValueToJson(member));
  }
  return json;
}

// Takes the place of tinygltf's own image decoding: the bytes stay encoded until `ReadTexture`
// hands them to `Texture::FromPng`. Returning true tells the parser that the image was loaded.
bool KeepImageEncoded(tinygltf::Image* image, int, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void*) {
  // A picture in a buffer is taken from there later, once its range has been checked.
  if (image->bufferView < 0) image->image.assign(bytes, bytes + size);
  return true;
}

tinygltf::Model Parse(std::string_view bytes) {
  tinygltf::TinyGLTF parser;
  parser.SetImageLoader(KeepImageEncoded, nullptr);
  parser.SetFsCallbacks({});
  tinygltf::Model file;
  std::string error;
  std::string warning;
  const auto size = static_cast<unsigned>(bytes.size());
  // Binary glTF begins with these four letters; everything else is tried as JSON text.
  const bool isRead =
      bytes.starts_with("glTF")
          ? parser.LoadBinaryFromMemory(&file, &error, &warning,
                                        reinterpret_cast<const unsigned char*>(bytes.data()), size)
          : parser.LoadASCIIFromString(&file, &error, &warning, bytes.data(), size, "");
  if (!isRead) Fail(fmt::format("not a glTF model: {}", Trim(error)));
  return file;
}

/// The arrays of one mesh while its primitives are added.
struct MeshData {
  // All primitives of a mesh share these lists. Each appends its vertices behind those already
  // there, so its indices must be shifted by the number of vertices that came before.
  std::vector<Vertex> Vertices;
  std::vector<std::uint32_t> Indices;
  std::vector<Mesh::Submesh> Submeshes;
  // Stays empty until a primitive has joints. Entry i belongs to vertex i.
  std::vector<Mesh::Influence> Influences;
  std::vector<Mesh::BlendShape> BlendShapes;
};

// Holds the parsed file and the textures and materials converted so far. Both lists keep the order
// of the file, so that an index from the file can be used on them unchanged. `Read` appends to
// them, which makes a `Reader` good for one call.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : file(Parse(bytes)) {}

  std::shared_ptr<Model> Read() {
    auto model = std::make_shared<Model>();
    for (const auto& texture : file.textures)
      textures.push_back(ReadTexture(texture));
    for (const auto& material : file.materials)
      materials.push_back(ReadMaterial(material));
    for (const auto& mesh : file.meshes)
      model->Shapes.push_back(ReadShape(mesh));
    for (const auto& skin : file.skins)
      model->Skins.push_back(ReadSkin(skin));
    for (const auto& node : file.nodes)
      model->Parts.push_back(ReadPart(node));
    if (file.scenes.empty()) return model;

    // One set of marks serves all roots, so a node that hangs below two of them is noticed as
    // well.
    std::vector<bool> isPlaced(file.nodes.size());
    // `defaultScene` is -1 when the file names none, and the first scene is taken then. Nodes
    // outside the chosen scene remain in `Parts`, but no root leads to them.
    for (const int root : At(file.scenes, std::max(file.defaultScene, 0), "scene").nodes) {
      model->Roots.push_back(Checked(root, file.nodes, "node"));
      CheckTree(*model, model->Roots.back(), 0, isPlaced);
    }
    return model;
  }

 private:
  using Attributes = std::map<std::string, int>;

  // Marks each part it reaches and fails on one already marked, which catches both a node with two
  // parents and a cycle that would otherwise recurse without end. It needs the finished `Parts`,
  // whose child indices `ReadPart` has already checked.
  static void CheckTree(const Model& model, std::size_t part, int depth, std::vector<bool>& isPlaced) {
    if (isPlaced[part] || depth > MAX_NODE_DEPTH) Fail("the nodes do not form a tree of reasonable depth");
    isPlaced[part] = true;
    for (const std::size_t child : model.Parts[part].Children)
      CheckTree(model, child, depth + 1, isPlaced);
  }

  std::span<const unsigned char> ViewBytes(int index) const {
    const auto& view = At(file.bufferViews, index, "buffer view");
    const auto& data = At(file.buffers, view.buffer, "buffer").data;
    // Subtracting instead of adding the two values avoids an overflow. With 100 bytes of data and
    // an offset of 90, the length may be at most 10; the first test keeps the subtraction from
    // going below zero.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
      Fail("a buffer view reaches past its buffer");
    }
    return std::span(data).subspan(view.byteOffset, view.byteLength);
  }

  Table ReadTable(int index) const {
    const auto& accessor = At(file.accessors, index, "accessor");
    if (accessor.sparse.isSparse) Fail("sparse accessors are not supported");
    // An accessor without a buffer view has the index -1 and fails here. The direct lookup in
    // `bufferViews` below relies on this check.
    const auto bytes = ViewBytes(accessor.bufferView);
    const int width = tinygltf::GetNumComponentsInType(accessor.type);
    const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    const int stride = accessor.ByteStride(file.bufferViews[accessor.bufferView]);
    // The last row needs only its own bytes, not a whole stride: three rows of three floats at a
    // stride of 16 take 2 * 16 + 12 = 44 bytes. The count is held against the number of bytes
    // first, so that a huge one is refused before it is multiplied.
    const bool fits = width > 0 && size > 0 && stride > 0 && accessor.count > 0 &&
                      accessor.count <= bytes.size() && accessor.byteOffset <= bytes.size() &&
                      accessor.byteOffset + (accessor.count - 1) * stride + width * size <= bytes.size();
    if (!fits) Fail("an accessor does not fit its buffer view");

    Table table{.Width = static_cast<std::size_t>(width)};
    table.Numbers.reserve(accessor.count * width);
    for (std::size_t row = 0; row < accessor.count; ++row) {
      const unsigned char* start = &bytes[accessor.byteOffset + row * stride];
      for (int column = 0; column < width; ++column) {
        table.Numbers.push_back(
            ReadComponent(start + column * size, accessor.componentType, accessor.normalized));
      }
    }
    return table;
  }

  /// Empty when the attribute is absent.
  Table ReadAttribute(const Attributes& attributes, const std::string& name, std::size_t vertexCount) const {
    const auto found = attributes.find(name);
    if (found == attributes.end()) return {};
    Table table = ReadTable(found->second);
    // Callers walk the table by vertex number, so a shorter one would be read past its end.
    if (table.Rows() != vertexCount) Fail(fmt::format("{} does not have one value for each vertex", name));
    return table;
  }

  std::shared_ptr<Texture> ReadTexture(const tinygltf::Texture& source) const {
    const auto& image = At(file.images, source.source, "image");
    const auto bytes = image.bufferView < 0 ? std::span(image.image) : ViewBytes(image.bufferView);
    auto texture = Texture::FromPng({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    texture->SetName(image.name);
    // Without a sampler a glTF texture repeats. Only the horizontal wrap mode is looked at, and
    // mirrored repeat counts as repeating.
    texture->SetRepeats(source.sampler < 0 || At(file.samplers, source.sampler, "sampler").wrapS !=
                                                  TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE);
    return texture;
  }

  // Later steps override earlier ones: first the shader's defaults, then the standard glTF
  // settings, then the extras. The extras choose the shader and are applied only if they name one.
  std::shared_ptr<Material> ReadMaterial(const tinygltf::Material& source) const {
    const Json extras = ValueToJson(source.extras);
    const Json* shader = extras.Find("shader");
    const char* usualShader = source.extensions.contains("KHR_materials_unlit") ? "unlit" : "toon";
    auto material = Material::Create(shader ? shader->AsString() : usualShader);
    material->SetName(source.name);

    const auto& surface = source.pbrMetallicRoughness;
    const bool hasColor = surface.baseColorFactor.size() == 4;
    if (hasColor) material->SetVector("_Color", glm::make_vec4(surface.baseColorFactor.data()));
    if (surface.baseColorTexture.index >= 0) {
      material->SetTexture(Material::MAIN_TEXTURE, At(textures, surface.baseColorTexture.index, "texture"));
    }
    // Every mode except `OPAQUE` is blended, `MASK` included.
    if (source.alphaMode != "OPAQUE") material->State.Read(Json::Object({{"blend", "alpha"}}));
    if (source.doubleSided) material->State.Cull = CullMode::Off;
    if (shader) material->Apply(extras);

    // A modeller's colour for a slot is only where that slot starts.
    if (const int slot = SlotOf(*material)) {
      // A material called `slot2` with a red base colour ends up with red in `_Color2` and white
      // in `_Color`, so the colour is held in one place only.
      material->SetColor(fmt::format("_Color{}", slot), material->GetColor("_Color"));
      material->SetColor("_Color", Color::White());
    }
    return material;
  }

  /// The colour slot that a material's name stands for, or 0.
  static int SlotOf(const Material& material) {
    for (int slot = 1; slot <= COLOR_SLOTS; ++slot) {
      if (material.Name() == fmt::format("slot{}", slot)) return slot;
    }
    return 0;
  }

  // Each primitive adds one material here and one submesh in `AddIndices`, so the two lists run in
  // parallel and must be filled in the same order.
  Model::Shape ReadShape(const tinygltf::Mesh& source) const {
    Model::Shape shape;
    MeshData data;
    for (const auto& primitive : source.primitives) {
      shape.Materials.push_back(primitive.material < 0 ? Material::Default("toon")
                                                       : At(materials, primitive.material, "material"));
      AddPrimitive(primitive, SlotOf(*shape.Materials.back()), data);
    }

    const Json names = ValueToJson(source.extras)["targetNames"];
    // The names come from the mesh's extras and need not match the number of blend shapes. Surplus
    // names are dropped, and shapes without one keep their default name.
    for (std::size_t i = 0; i < std::min(names.Size(), data.BlendShapes.size()); ++i) {
      data.BlendShapes[i].Name = names.At(i).AsString();
    }
    shape.BlendShapeWeights.assign(source.weights.begin(), source.weights.end());
    shape.Mesh =
        std::make_shared<Mesh>(std::move(data.Vertices), std::move(data.Indices), std::move(data.Submeshes));
    shape.Mesh->SetName(source.name);
    shape.Mesh->Influences = std::move(data.Influences);
    shape.Mesh->BlendShapes = std::move(data.BlendShapes);
    return shape;
  }

  // The vertices go first, because the other steps need to know where this primitive starts and
  // how many vertices it has. The check for `POSITION` is what lets `AddVertices` use `at`.
  void AddPrimitive(const tinygltf::Primitive& primitive, int slot, MeshData& data) const {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES || !primitive.attributes.contains("POSITION")) {
      Fail("a primitive is not a list of triangles");
    }
    const std::size_t first = data.Vertices.size();
    AddVertices(primitive.attributes, slot, data);
    const std::size_t count = data.Vertices.size() - first;
    AddIndices(primitive, first, count, data);
    AddInfluences(primitive.attributes, first, count, data);
    AddBlendShapes(primitive, first, count, data);
  }

  void AddVertices(const Attributes& attributes, int slot, MeshData& data) const {
    const Table positions = ReadTable(attributes.at("POSITION"));
    const auto read = [&](const char* name) { return ReadAttribute(attributes, name, positions.Rows()); };
    const Table normals = read("NORMAL");
    const Table uvs = read("TEXCOORD_0");
    const Table colors = read("COLOR_0");
    const Table slots = read("_SLOT");
    const Table outlines = read("_OUTLINE");
    const Table glows = read("_GLOW");
    for (std::size_t i = 0; i < positions.Rows(); ++i) {
      const Vec4 uv = uvs.Row(i);
      const Vec4 color = colors.Row(i, Vec4(1));
      // Missing attributes fall back to white, an upward normal, an outline of 1 and no glow. A
      // `_SLOT` attribute takes precedence over the slot of the material. The v coordinate is
      // flipped, as glTF counts it from the top of the picture: 0.25 becomes 0.75.
      data.Vertices.push_back({
          .Position = Vec3(positions.Row(i)) * MIRROR,
          .Uv = {uv.x, 1 - uv.y},
          .Color = Color{color.r, color.g, color.b, color.a},
          .Extra = {slots.Row(i, Vec4(slot)).x, outlines.Row(i, Vec4(1)).x, glows.Row(i).x, 0},
          .Normal = Vec3(normals.Row(i, {0, 1, 0, 0})) * MIRROR,
      });
    }
  }

  void AddIndices(const tinygltf::Primitive& primitive, std::size_t first, std::size_t count,
                  MeshData& data) const {
    // Without indices the vertices themselves are taken three at a time, in their order.
    const Table given = primitive.indices < 0 ? Table() : ReadTable(primitive.indices);
    const std::size_t indexCount = primitive.indices < 0 ? count : given.Numbers.size();
    if (indexCount % 3 != 0) Fail("a primitive ends in the middle of a triangle");
    // Has to come before the loop, while the size of `Indices` is still the place where this
    // submesh begins.
    data.Submeshes.push_back(
        {static_cast<std::uint32_t>(data.Indices.size()), static_cast<std::uint32_t>(indexCount)});
    for (std::size_t triangle = 0; triangle < indexCount; triangle += 3) {
      // Mirroring turns triangles inside out, so the second and third corner trade places. With
      // `first` at 100, the corners 0, 1, 2 become 100, 102, 101.
      for (const std::size_t i : {triangle, triangle + 2, triangle + 1}) {
        const std::size_t index = primitive.indices < 0 ? i : ToIndex(given.Numbers[i], count);
        data.Indices.push_back(static_cast<std::uint32_t>(first + index));
      }
    }
  }

  void AddInfluences(const Attributes& attributes, std::size_t first, std::size_t count,
                     MeshData& data) const {
    if (!attributes.contains("JOINTS_0")) return;
    const Table joints = ReadAttribute(attributes, "JOINTS_0", count);
    const Table weights = ReadAttribute(attributes, "WEIGHTS_0", count);
    // Vertices of earlier primitives that had no joints are bound fully to joint 0, so that the
    // new entries line up with their vertices.
    data.Influences.resize(first, {.Weights = {1}});
    for (std::size_t i = 0; i < count; ++i) {
      Vec4 weight = weights.Row(i);
      // Negative, infinite and NaN weights count as 0. The rest are scaled to a sum of 1, so 2, 1,
      // 1, 0 becomes 0.5, 0.25, 0.25, 0. If nothing is left, the first joint takes the full
      // weight.
      for (int k = 0; k < 4; ++k)
        weight[k] = std::isfinite(weight[k]) ? std::max(weight[k], 0.0f) : 0;
      const float sum = weight.x + weight.y + weight.z + weight.w;
      weight = sum > 0 ? weight / sum : Vec4(1, 0, 0, 0);
      std::array strongestFirst{0, 1, 2, 3};
      // Sorts positions instead of weights, so that joints and weights can be reordered alike.
      // Weights of 0.1, 0.6, 0.3, 0 give the order 1, 2, 0, 3.
      std::ranges::sort(strongestFirst, std::greater(), [&weight](int k) { return weight[k]; });

      Mesh::Influence& influence = data.Influences.emplace_back();
      for (std::size_t k = 0; k < strongestFirst.size(); ++k) {
        const float joint = joints.Row(i)[strongestFirst[k]];
        influence.Joints[k] =
            static_cast<std::uint16_t>(ToIndex(joint, std::numeric_limits<std::uint16_t>::max()));
        influence.Weights[k] = weight[strongestFirst[k]];
      }
    }
  }

  void AddBlendShapes(const tinygltf::Primitive& primitive, std::size_t first, std::size_t count,
                      MeshData& data) const {
    // Primitives may differ in their number of targets. The list only grows, so that the shapes of
    // earlier primitives are kept.
    data.BlendShapes.resize(std::max(data.BlendShapes.size(), primitive.targets.size()));
    for (std::size_t target = 0; target < primitive.targets.size(); ++target) {
      const auto append = [&](const char* name, std::vector<Vec3>& offsets) {
        const Table table = ReadAttribute(primitive.targets[target], name, count);
        // Vertices of earlier primitives without this target get a zero offset, which keeps offset
        // i with vertex i. A target that lacks the attribute adds nothing.
        if (table.Rows() > 0) offsets.resize(first, Vec3(0));
        for (std::size_t i = 0; i < table.Rows(); ++i)
          offsets.push_back(Vec3(table.Row(i)) * MIRROR);
      };
      append("POSITION", data.BlendShapes[target].Positions);
      append("NORMAL", data.BlendShapes[target].Normals);
    }
  }

  // Goes from mirrored space to the file's space, applies the matrix and goes back; the mirror is
  // its own inverse. A translation of 3 along x becomes -3.
  static Mat4 Mirrored(const Mat4& matrix) {
    const Mat4 mirror = glm::scale(Mat4(1), MIRROR);
    return mirror * matrix * mirror;
  }

  Model::Skin ReadSkin(const tinygltf::Skin& source) const {
    Model::Skin skin;
    for (const int joint : source.joints)
      skin.Joints.push_back(Checked(joint, file.nodes, "node"));
    // Without matrices in the file each joint keeps the identity. A file may hold more matrices
    // than joints, but not fewer.
    skin.InverseBindMatrices.assign(skin.Joints.size(), Mat4(1));
    if (source.inverseBindMatrices < 0) return skin;

    const Table matrices = ReadTable(source.inverseBindMatrices);
    if (matrices.Width != 16 || matrices.Rows() < skin.Joints.size()) Fail("a skin lacks bind matrices");
    for (std::size_t i = 0; i < skin.Joints.size(); ++i) {
      skin.InverseBindMatrices[i] = Mirrored(glm::make_mat4(&matrices.Numbers[i * matrices.Width]));
    }
    return skin;
  }

  // Splits a matrix that has already been mirrored into position, rotation and scale. Shear has no
  // place in a `Part` and is lost.
  static void Decompose(const Mat4& matrix, Model::Part& part) {
    glm::mat3 axes(matrix);
    for (int axis = 0; axis < 3; ++axis) {
      // A quaternion cannot express a reflection, so a mirroring matrix gives its sign to the x
      // scale. An x axis of (-2, 0, 0) then yields the scale -2 and the axis (1, 0, 0), which
      // leaves a pure rotation.
      const float sign = axis == 0 && IsMirroring(matrix) ? -1.0f : 1.0f;
      part.Scale[axis] = glm::length(axes[axis]) * sign;
      axes[axis] = Normalized(axes[axis]) * sign;
    }
    part.Position = Vec3(matrix[3]);
    part.Rotation = glm::normalize(glm::quat_cast(axes));
  }

  Model::Part ReadPart(const tinygltf::Node& source) const {
    Model::Part part;
    part.Name = source.name;
    // Whatever the node lacks stays at the default of `Part`. Separate translation, scale or
    // rotation values are read after the matrix and replace its share.
    if (source.matrix.size() == 16) Decompose(Mirrored(glm::make_mat4(source.matrix.data())), part);
    if (source.translation.size() == 3)
      part.Position = Vec3(glm::make_vec3(source.translation.data())) * MIRROR;
    // Scale factors along the axes are the same after mirroring, so no sign changes here.
    if (source.scale.size() == 3) part.Scale = glm::make_vec3(source.scale.data());
    if (source.rotation.size() == 4) {
      const Vec4 turn = glm::make_vec4(source.rotation.data());
      // glTF stores w last, while the constructor takes it first. Mirroring in x keeps a turn
      // about x and reverses turns about y and z, hence the two signs.
      part.Rotation = Quat(turn.w, turn.x, -turn.y, -turn.z);
    }
    if (source.mesh >= 0) part.Shape = Checked(source.mesh, file.meshes, "mesh");
    if (source.skin >= 0) part.Skin = Checked(source.skin, file.skins, "skin");
    for (const int child : source.children)
      part.Children.push_back(Checked(child, file.nodes, "node"));
    return part;
  }

  tinygltf::Model file;
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<std::shared_ptr<Material>> materials;
};

}  // namespace

std::shared_ptr<Model> ReadGltf(std::string_view bytes) {
  return Reader(bytes).Read();
}

}  // namespace tarvo
