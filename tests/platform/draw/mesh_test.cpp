// Mesh renderers on the null backend: scene materials, what reaches the
// backend, swaps and the scrolling offset.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/draw/mesh.h"
#include "platform/draw/render.h"
#include "platform/headless.h"

namespace er {
namespace {

TEST(MeshRendererTest, SceneMaterialsReachTheNullBackendAndSwap) {
  log::clear();
  Headless h;
  auto* null = new NullRenderBackend(1280, 640);
  h.world().service<Renderer>().set_backend(std::unique_ptr<RenderBackend>(null));
  ASSERT_TRUE(h.load_json(R"({"objects": [
    {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographic_size": 3.2}]},
    {"name": "lamp", "position": [1, 0, 0], "components": [{"type": "MeshRenderer", "material": "quads"}]},
    {"name": "cube", "position": [0, 0, 2], "rotation": [0, 45, 0],
     "components": [{"type": "MeshRenderer", "shape": "box",
                     "material": {"texture": "", "color": [1, 0, 0], "offset": [0.25, 0]}}]},
    {"name": "bad", "components": [{"type": "MeshRenderer", "material": {"texture": "x", "shine": 1}}]}
  ]})"));
  EXPECT_TRUE(log::contains("MeshRenderer.material", LogLevel::Error));
  h.step();
  const auto& recs = null->records();
  // The box stands further back, so it draws first: two faces turned to the camera.
  ASSERT_GE(recs.size(), 3u);
  EXPECT_EQ(recs[0].texture, "");
  EXPECT_EQ(recs[1].texture, "");
  EXPECT_LT(recs[0].color.r, 1.0f);  // turned faces are shaded
  EXPECT_EQ(recs[2].texture, "quads");
  EXPECT_NEAR(recs[2].x, 640 + 100 * 0.5f, 0.01f);  // bottom-left corner of a unit quad at x = 1
  EXPECT_NEAR(recs[2].y, 320 + 100 * 0.5f, 0.01f);

  auto* lamp = h.world().find_path("lamp")->get_component<MeshRenderer>();
  lamp->set_material({"disc", {0, 1, 0}});
  h.step();
  EXPECT_EQ(null->records()[2].texture, "disc");
  EXPECT_EQ(null->records()[2].color, (Color{0, 1, 0}));
  EXPECT_EQ(lamp->material_changes(), 1);

  // The offset wraps into [0, 1), whatever the steps, and never turns into NaN.
  for (auto [start, by, want] : {std::tuple{0.75f, 0.5f, 0.25f}, {0.25f, -0.5f, 0.75f}, {0.5f, 3.0f, 0.5f},
                                 {0.5f, std::nanf(""), 0.0f}}) {
    lamp->material.texture_offset = {start, 0};
    lamp->scroll_texture({by, 0});
    EXPECT_NEAR(lamp->material.texture_offset.x, want, 1e-5f) << start << " + " << by;
  }
}

}  // namespace
}  // namespace er
