/*
 * Renders small scenes into screenshots and reads single pixels back to find out what came out on
 * top, then reads the statistics to see how many draws that took. The fixture's camera maps a unit
 * to a pixel, so scene coordinates double as pixels in the checks. Steps inside a test build on
 * each other, because each one changes a material, an order or a transform left by the step
 * before.
 */
#include "engine/render/draw_list.h"
#include "render_test.h"

namespace tarvo {
namespace {

/// A canvas in miniature: a backdrop, the renderers below it in a clipped window, and a badge on top.
struct Panel : Drawable {
  bool IsGroup() const override { return true; }

  void Draw(DrawList& list) override {
    Fill(list, {0, 0, 100, 100}, BLUE);
    // Cuts the renderers alone, as the backdrop is already in the list and the badge follows the
    // reset. A square reaching x = 70 ends at 60, so blue shows at 65.
    list.SetClip(list.ToPixels(Rect{0, 0, 60, 100}, Mat4(1)));
    for (auto* renderer : GetNode().GetAllInChildren<Renderer>())
      list.AddInPlace(*renderer, Fade);
    list.SetClip(std::nullopt);
    Fill(list, {35, 35, 10, 10}, Color::White());
  }

  void Fill(DrawList& list, Rect area, Color color) const {
    const auto corners = QuadCorners(area, {}, color);
    list.AddTriangles({.Vertices = corners, .Material = Plain.get()});
  }

  std::shared_ptr<Material> Plain = Material::Default("ui");
  float Fade = 1;
};

using DrawOrder = RenderTest;

TEST_F(DrawOrder, BlendedThingsGoByLayerOrderQueueAndDistance) {
  // The camera stands at z = -100, so z = 0 is nearer than z = 10 and is blended last.
  auto& near = AddSquare({50, 50, 0}, 20, Paint(RED, "sprite"));
  auto& far = AddSquare({50, 50, 10}, 20, Paint(GREEN, "sprite"));
  const auto shows = [](Color color) { return Shows(Graphics::Screenshot(), 50, 50, color); };
  EXPECT_TRUE(shows(RED));
  // From here each step uses a stronger key to overrule the one before: queue beats distance,
  // order beats queue, layer beats order.
  far.MaterialInstance()->State.Queue += 4;
  EXPECT_TRUE(shows(GREEN));
  near.SortingOrder = 1;
  EXPECT_TRUE(shows(RED));
  far.SortingLayer = SortingLayerNamed("UI");
  EXPECT_TRUE(shows(GREEN));
  // Lies at z = 5, between the two, and hides the green at 10 by depth even though its layer is
  // drawn last.
  AddSquare({50, 50, 5}, 20, Paint(BLUE));
  EXPECT_TRUE(shows(RED)) << "the solid hides only what lies behind it";
}

TEST_F(DrawOrder, AGroupPlacesClipsAndFadesTheRenderersBelowIt) {
  auto& panel = Node::Create("Panel").Add<Panel>();
  AddSquare({50, 60, -10}, 6, Paint(GREEN, "sprite"), &panel.GetNode());
  auto& solid = AddSquare({50, 50, -5}, 40, Paint(RED), &panel.GetNode());
  Picture screen = Graphics::Screenshot();
  EXPECT_TRUE(Shows(screen, 50, 50, RED));
  EXPECT_TRUE(Shows(screen, 50, 60, GREEN));
  EXPECT_TRUE(Shows(screen, 65, 50, BLUE));
  EXPECT_TRUE(Shows(screen, 40, 40, Color::White()));

  // Half red over the blue backdrop gives (0.5, 0, 0.5).
  panel.Fade = 0.5f;
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 50, 50, {0.5f, 0, 0.5f, 1}));

  // With an order of its own the square leaves the group: it is drawn after the badge, unclipped
  // at 65 and at full strength despite the fade of 0.5.
  solid.SetSharedMaterial(Paint(RED, "sprite"));
  solid.SortingOrder = 1;
  screen = Graphics::Screenshot();
  EXPECT_TRUE(Shows(screen, 65, 50, RED));
  EXPECT_TRUE(Shows(screen, 40, 40, RED));
}

TEST_F(DrawOrder, JoinsWhatSharesAMaterialUnlessSomethingLiesBetween) {
  const std::shared_ptr<Material> paints[] = {Paint(RED, "sprite"), Paint(GREEN, "sprite"),
                                              Paint(BLUE, "sprite")};
  for (int cell = 0; cell < 100; ++cell)
    AddSquare({cell % 10 * 10 + 5, cell / 10 * 10 + 5, 0}, 10, paints[cell % 3]);
  // Off the screen, so it adds neither a draw call nor triangles to the counts below.
  AddSquare({500, 50, 0}, 10, Paint(RED));
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 15, 5, GREEN));
  EXPECT_EQ(Graphics::Statistics().DrawCalls, 3);
  EXPECT_EQ(Graphics::Statistics().Triangles, 200);

  // Cannot join the first red batch, since the green cell 1 has to be drawn between the two. That
  // makes the fourth call.
  AddSquare({15, 5, 0}, 4, paints[0]);
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 15, 5, RED));
  EXPECT_EQ(Graphics::Statistics().DrawCalls, 4);
}

TEST_F(DrawOrder, MirroredMeshesKeepTheirFrontAndTurnedOnesShowNothing) {
  // The first is batched; the second is drawn with its own transform.
  for (const char* shader : {"unlit", "toon"}) {
    SCOPED_TRACE(shader);
    Node& node = AddSquare({50, 50, 0}, 20, Paint(RED, shader)).GetNode();
    node.Get<Renderer>()->MaterialInstance()->SetFloat("_OutlineWidth", 0);
    // A negative scale reverses the winding of the triangles, yet the front must stay visible. The
    // half turn below really shows the back, which is culled.
    node.SetLocalScale({-20, 20, 20});
    EXPECT_GT(Graphics::Screenshot().At(50, 50).r, 0.5f);
    node.SetLocalEuler({0, 180, 0});
    EXPECT_TRUE(Shows(Graphics::Screenshot(), 50, 50, Color::Black()));
    node.DestroyNow();
  }
}

}  // namespace
}  // namespace tarvo
