/*
 * Assembles a glTF model in memory and serialises it with tinygltf. Joints become the first nodes,
 * so the skin and the meshes added after them can use joint indices as node indices. A skinned
 * sculpture keeps its vertices in model space under one skin; otherwise a batch hangs from its
 * joint with vertices relative to it. Arrays and pictures pass through AddView into a single
 * buffer, and x is mirrored wherever positions or turns are written.
 */
#include "pack/model/gltf_writer.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>
#include <tiny_gltf.h>

#include <map>
#include <sstream>

#include "engine/render/geometry.h"
#include "pack/model/transform.h"

namespace tarvo::pack {
namespace {

// Returns the new item's index, which is how glTF objects refer to one another.
template <typename T>
int Push(std::vector<T>& list, T item) {
  list.push_back(std::move(item));
  return static_cast<int>(list.size()) - 1;
}

std::vector<double> Numbers(glm::vec3 value) {
  return {value.x, value.y, value.z};
}

glm::vec3 Mirrored(glm::vec3 point) {
  return {-point.x, point.y, point.z};
}

class Writer {
 public:
  explicit Writer(const Sculpture& sculpture) : sculpture(sculpture) {
    file.asset.version = "2.0";
    // AddView writes to buffer 0 and AddNode to scene 0, so both must exist from the start.
    file.buffers.emplace_back();
    file.scenes.emplace_back();
    file.defaultScene = 0;
  }

  std::string Write() {
    AddJoints();
    if (sculpture.Skinned) {
      AddSkin();
    }
    for (const Batch& batch : sculpture.Batches) {
      AddBatch(batch);
    }
    std::ostringstream bytes;
    tinygltf::TinyGLTF().WriteGltfSceneToStream(&file, bytes, /*prettyPrint=*/false, /*writeBinary=*/true);
    return bytes.str();
  }

 private:
  int AddNode(tinygltf::Node node, int parent) {
    // The node is stored before its parent is looked up, because storing it may move the list. The
    // parent must already be there, so a rig has to list parents before children.
    const int index = Push(file.nodes, std::move(node));
    (parent == Joint::NO_PARENT ? file.scenes[0].nodes : file.nodes[parent].children).push_back(index);
    return index;
  }

  /// Joints come first, so a joint's index is also its node's.
  void AddJoints() {
    for (const Joint& joint : sculpture.Rig.Joints) {
      const glm::quat turn = glm::quat_cast(Rotation(joint.Rest.Turn));
      tinygltf::Node node;
      node.name = joint.Name;
      // The count of nodes so far is the index of this joint, which holds while nothing but joints
      // has been added.
      node.translation =
          Numbers(Mirrored(sculpture.Rig.Offset(static_cast<int>(file.nodes.size())) + joint.Rest.Move));
      // Mirroring in x reverses turns about y and z and leaves turns about x alone. A quarter turn
      // about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
      node.rotation = {turn.x, -turn.y, -turn.z, turn.w};
      node.scale = Numbers(joint.Rest.Size);
      AddNode(std::move(node), joint.Parent);
    }
  }

  void AddSkin() {
    tinygltf::Skin skin;
    std::vector<glm::mat4> inverseBinds;
    for (const Joint& joint : sculpture.Rig.Joints) {
      // The bind pose is unturned and unscaled, so undoing it is a plain shift: a joint at (0.2,
      // 1, 0) gives (0.2, -1, 0). Push returns the matrix's index, which equals the joint's node
      // index and keeps both lists parallel.
      skin.joints.push_back(Push(inverseBinds, Placement(-Mirrored(joint.At))));
    }
    skin.inverseBindMatrices = AddAccessor(inverseBinds, TINYGLTF_TYPE_MAT4);
    file.skins.push_back(std::move(skin));
  }

  void AddBatch(const Batch& batch) {
    // The node of a rigid batch inherits its joint's placement, so the joint's position has to be
    // taken out of the vertices.
    const glm::vec3 origin = sculpture.Skinned ? glm::vec3(0) : sculpture.Rig.Joints[batch.Joint].At;
    Surface surface;
    // The shift applies first and the mirroring second, since the origin is given in unmirrored
    // space.
    surface.Append(batch.Triangles, MirrorX() * Placement(-origin));

    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.indices =
        AddAccessor(surface.Indices, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    primitive.attributes = AddAttributes(surface, batch.Picture != nullptr);
    primitive.material = AddMaterial(batch);
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(std::move(primitive));

    tinygltf::Node node;
    node.name = fmt::format("mesh_{}", file.meshes.size());
    node.mesh = Push(file.meshes, std::move(mesh));
    // Skin 0 is the one from AddSkin; -1 means none.
    node.skin = sculpture.Skinned ? 0 : -1;
    // glTF ignores the placement of a skinned mesh's own node, so that node goes to the scene's
    // root.
    AddNode(std::move(node), sculpture.Skinned ? Joint::NO_PARENT : batch.Joint);
  }

  std::map<std::string, int> AddAttributes(const Surface& surface, bool textured) {
    std::map<std::string, int> attributes;
    // The type that `read` returns sets the size of each element, and its bytes are stored as they
    // are. `type` and `component` must therefore describe that same type.
    const auto add = [&](const char* name, int type, auto read,
                         int component = TINYGLTF_COMPONENT_TYPE_FLOAT) {
      std::vector<decltype(read(surface.Vertices[0]))> values;
      for (const SurfaceVertex& vertex : surface.Vertices) {
        values.push_back(read(vertex));
      }
      attributes[name] = AddAccessor(values, type, component);
    };
    add("POSITION", TINYGLTF_TYPE_VEC3, [](const auto& vertex) { return vertex.Position; });
    Bounds bounds;
    for (const SurfaceVertex& vertex : surface.Vertices) {
      bounds.Include(vertex.Position);
    }
    // glTF requires these limits for positions. They go to the last accessor, so this must happen
    // before the next `add`.
    file.accessors.back().minValues = Numbers(bounds.Min);
    file.accessors.back().maxValues = Numbers(bounds.Max);

    add("NORMAL", TINYGLTF_TYPE_VEC3, [](const auto& vertex) { return vertex.Normal; });
    add("COLOR_0", TINYGLTF_TYPE_VEC4, [](const auto& vertex) { return vertex.Look.Color; });
    if (textured) {
      add("TEXCOORD_0", TINYGLTF_TYPE_VEC2, [](const auto& vertex) { return vertex.Uv; });
    }
    if (sculpture.Toon) {
      // glTF reserves names with a leading underscore for an application's own attributes.
      add("_SLOT", TINYGLTF_TYPE_SCALAR,
          [](const auto& vertex) { return static_cast<float>(vertex.Look.Slot); });
      add("_OUTLINE", TINYGLTF_TYPE_SCALAR, [](const auto& vertex) { return vertex.Look.Outline; });
      add("_GLOW", TINYGLTF_TYPE_SCALAR, [](const auto& vertex) { return vertex.Look.Glow; });
    }
    if (sculpture.Skinned) {
      // Converted to 16-bit numbers so that the stored bytes match the component type given below.
      const auto joints = [](const auto& vertex) { return glm::u16vec4(vertex.Joints); };
      add("JOINTS_0", TINYGLTF_TYPE_VEC4, joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
      add("WEIGHTS_0", TINYGLTF_TYPE_VEC4, [](const auto& vertex) { return vertex.Weights; });
    }
    return attributes;
  }

  int AddMaterial(const Batch& batch) {
    tinygltf::Value::Object extras;
    const auto setText = [&](const std::string& key, std::string text) {
      extras[key] = tinygltf::Value(std::move(text));
    };
    setText("shader", sculpture.Toon ? "toon" : "unlit");
    if (sculpture.Toon) {
      extras["_OutlineWidth"] = tinygltf::Value(static_cast<double>(sculpture.OutlineWidth));
      for (int slot = 0; slot < COLOR_SLOT_COUNT; ++slot) {
        const glm::ivec4 color = glm::round(sculpture.Colors[slot] * 255.0f);
        // Names count from one, so Colors[0] becomes "_Color1"; alpha is not written.
        setText(fmt::format("_Color{}", slot + 1),
                fmt::format("#{:02X}{:02X}{:02X}", color.r, color.g, color.b));
      }
    }
    tinygltf::Material material;
    if (batch.Blend != Blending::Opaque) {
      // glTF has a single BLEND mode, so the extra text is what tells alpha from additive
      // blending.
      setText("blend", batch.Blend == Blending::Alpha ? "alpha" : "additive");
      material.alphaMode = "BLEND";
    }
    if (batch.Picture) {
      material.pbrMetallicRoughness.baseColorTexture.index = TextureOf(*batch.Picture);
    }
    // glTF's default is 1, fully metallic.
    material.pbrMetallicRoughness.metallicFactor = 0;
    material.extras = tinygltf::Value(std::move(extras));
    return Push(file.materials, std::move(material));
  }

  int TextureOf(const Bitmap& picture) {
    // Keyed by address: batches that point to the same bitmap share a texture, while equal
    // pictures in separate bitmaps do not.
    const auto [entry, isNew] =
        textureByPicture.try_emplace(&picture, static_cast<int>(file.textures.size()));
    if (isNew) {
      const std::string png = picture.ToPng();
      tinygltf::Image image;
      image.mimeType = "image/png";
      image.bufferView = AddView(png.data(), png.size());
      tinygltf::Sampler sampler;
      sampler.wrapS = sampler.wrapT = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
      // The reference stays valid because the pushes below grow other lists.
      tinygltf::Texture& texture = file.textures.emplace_back();
      texture.source = Push(file.images, std::move(image));
      texture.sampler = Push(file.samplers, std::move(sampler));
    }
    return entry->second;
  }

  template <typename T>
  int AddAccessor(const std::vector<T>& values, int type, int component = TINYGLTF_COMPONENT_TYPE_FLOAT) {
    tinygltf::Accessor accessor;
    // Copies the values as raw bytes, so T must be tightly packed.
    accessor.bufferView = AddView(values.data(), values.size() * sizeof(T));
    accessor.count = values.size();
    accessor.type = type;
    accessor.componentType = component;
    return Push(file.accessors, std::move(accessor));
  }

  int AddView(const void* data, size_t size) {
    std::vector<unsigned char>& buffer = file.buffers[0].data;
    // Pads to a multiple of four, from 10 bytes to 12 for instance, because glTF wants data
    // aligned to its component size and a PNG may end anywhere.
    buffer.resize((buffer.size() + 3) / 4 * 4);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = size;
    const auto* bytes = static_cast<const unsigned char*>(data);
    buffer.insert(buffer.end(), bytes, bytes + size);
    return Push(file.bufferViews, std::move(view));
  }

  // Held by reference, so the sculpture must outlive the writer.
  const Sculpture& sculpture;
  tinygltf::Model file;
  std::map<const Bitmap*, int> textureByPicture;
};

}  // namespace

std::string WriteGlb(const Sculpture& sculpture) {
  return Writer(sculpture).Write();
}

}  // namespace tarvo::pack
