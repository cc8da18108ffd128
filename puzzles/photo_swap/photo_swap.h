#pragma once
// Photo tile-swap boards. A picture shows through tiles "b1".."bN" (5 columns
// and `rows` rows, numbered row by row), each a SpriteMask window with a "bg"
// child drawing the whole picture. The tiles are dealt at random when the
// board first starts; a tap selects a tile (it pulses and comes to the
// front), a tap on any other tile swaps the two, and the board is solved
// with every tile back at its own place.
#include <string>
#include <vector>

#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;
class SpriteMask;

struct PhotoSwapData {
  std::string name;
  PuzzleClue clue;
  int rows = 3;
};

// Faults of a record (the rows); empty when sound.
std::vector<std::string> photo_swap_faults(const PhotoSwapData& d);

// The copies' records.
const std::vector<PhotoSwapData>& photo_swap_copies();

class Photo_Swap : public Puzzle {
  ER_COMPONENT(Photo_Swap, Puzzle)
 public:
  static constexpr int kColumns = 5;

  explicit Photo_Swap(const PhotoSwapData& d);

  // Scene values: the picture every tile's "bg" shows; two item fields the
  // board reads nowhere (it removes no items).
  std::string swap_image;
  std::string scene_iobj_remove;
  std::string scene_iobj_conditions;

  const int total_objects;
  // Entry i-1: the place tile bi is dealt to; the home place of tile bi.
  std::vector<int> change_arr;
  std::vector<int> ans_arr;
  // The first and the second selected tile.
  Ref<GameObject> mclip1;
  Ref<GameObject> mclip2;
  Vec2 temp_pos1{};
  Vec2 temp_pos2{};

  static void describe(Describe<Photo_Swap>& d);
  void check_fun() override;
  void pos_fun();

  // Tile bi (1..N), or nullptr.
  GameObject* tile(int i) const;
  // The pulse of the first selected tile is running.
  bool pulsing() const { return scale_Sequence.is_active(); }

 protected:
  void setup() override;
  void click_fun() override;
  bool takes(const GameObject& hit) const override;
  void on_kept_hide() override;

 private:
  // Layers a tile at base order b: the mask shows (b - 1, b + 1], its
  // picture drawn at b.
  static void layer(GameObject* t, int b);
  static void layer_at_rest(GameObject* t);
  void stop_pulse();
  void exchange_vals();

  Sequence scale_Sequence;
  std::vector<Ref<GameObject>> tiles_;  // index 1..N
};

// Registers every copy under its own name; safe to call more than once.
void register_photo_swap_components();

}  // namespace er
