// The TV colour clue: stepping pictures and lights with a wrap, kept across
// closes of the view, a single picture, missing parts logged; and the
// shipped scene played by taps on its control.
#include <gtest/gtest.h>

#include "puzzles/tv_clue/tv_clue.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

// A TV with `pictures` pictures and `lights` lights, the first of each shown.
Json tv_doc(int pictures, int lights, bool with_images = true) {
  const std::string path = "Canvas/zoom_container/zoom1/board";
  Json comp = {{"type", "TV_Color_Puzzle"}, {"lights_mc", path + "/lights"}};
  if (with_images) comp["images_mc"] = path + "/images";
  Json images = {{"name", "images"}, {"children", Json::array()}};
  Json lamps = {{"name", "lights"}, {"children", Json::array()}};
  for (int i = 0; i < pictures; ++i) images["children"].push_back({{"name", "p" + std::to_string(i)}, {"active", i == 0}});
  for (int i = 0; i < lights; ++i) lamps["children"].push_back({{"name", "l" + std::to_string(i)}, {"active", i == 0}});
  return {{"name", "board"}, {"components", Json::array({comp})}, {"children", {images, lamps}}};
}

class TvClue : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_tv_clue_components();
  }
  TV_Color_Puzzle* open(const Json& doc) {
    if (!load_level(doc)) return nullptr;
    open_view(1);
    tv = find("Canvas/zoom_container/zoom1/board")->get_component<TV_Color_Puzzle>();
    return tv;
  }
  // Which pictures (and lights) are shown, as "p0 l0".
  std::string shown_parts() const {
    std::string out;
    for (const char* group : {"images", "lights"})
      if (GameObject* g = find(std::string("Canvas/zoom_container/zoom1/board/") + group))
        for (std::size_t i = 0; i < g->child_count(); ++i)
          if (g->child(i)->active_self()) out += (out.empty() ? "" : " ") + g->child(i)->name();
    return out;
  }

  TV_Color_Puzzle* tv = nullptr;
};

TEST_F(TvClue, StepsPicturesAndLightsAndWrapsAfterTheLast) {
  ASSERT_NE(open(tv_doc(3, 3)), nullptr);
  EXPECT_EQ(shown_parts(), "p0 l0");
  tv->btn_click();
  EXPECT_EQ(shown_parts(), "p1 l1");
  tv->btn_click();
  close_view();
  open_view(1);
  EXPECT_EQ(tv->current_val, 2);
  EXPECT_EQ(shown_parts(), "p2 l2");
  tv->btn_click();
  EXPECT_EQ(shown_parts(), "p0 l0");
  EXPECT_EQ(tv->current_val, 0);
}

// One picture stays shown; the wrap follows the pictures alone, and a
// missing light or no pictures at all are logged errors.
TEST_F(TvClue, OddSetsStayWholeAndMissingPartsAreLogged) {
  ASSERT_NE(open(tv_doc(1, 1)), nullptr);
  tv->btn_click();
  EXPECT_EQ(shown_parts(), "p0 l0");
  fresh();
  ASSERT_NE(open(tv_doc(3, 2)), nullptr);
  tv->btn_click();
  tv->btn_click();
  EXPECT_EQ(shown_parts(), "p2");
  EXPECT_EQ(log::count("no light 2 below lights_mc", LogLevel::Error), 1u);
  tv->btn_click();
  EXPECT_EQ(shown_parts(), "p0 l0");
  fresh();
  ASSERT_NE(open(tv_doc(0, 0, false)), nullptr);
  tv->btn_click();
  EXPECT_EQ(log::count("no images_mc", LogLevel::Error), 1u);
}

using TvClueScene = KindView<register_tv_clue_components>;

// The shipped scene: the first picture and light shown, the control steps
// through all of them and back to the first; the clue is no puzzle, so no
// skip button shows and nothing is marked solved.
TEST_F(TvClueScene, TheControlStepsThroughEveryPictureAndWraps) {
  open_copy("TV_Color_Puzzle");
  auto* tv = board_as<TV_Color_Puzzle>();
  ASSERT_NE(tv, nullptr);
  GameObject* images = tv->images_mc.get();
  GameObject* lights = tv->lights_mc.get();
  ASSERT_TRUE(images && lights);
  const std::size_t n = images->child_count();
  ASSERT_GE(n, 2u);
  ASSERT_EQ(lights->child_count(), n);
  auto only = [&](std::size_t k) {
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(images->child(i)->active_self(), i == k) << i;
      EXPECT_EQ(lights->child(i)->active_self(), i == k) << i;
    }
  };
  only(0);
  for (std::size_t k = 1; k <= n; ++k) {
    tap_part("btn");
    only(k % n);
  }
  h.run_seconds(1);
  EXPECT_FALSE(shown("Canvas/Menu/skip") && obj("Canvas/Menu/skip")->local_position().x > -700);
  EXPECT_FALSE(Global::code_arr[1]);
  EXPECT_TRUE(shown(view(1)));
  for (const LogLine& l : log::lines())
    if (l.level != LogLevel::Info) ADD_FAILURE() << l.text;
}

}  // namespace
}  // namespace er::test
