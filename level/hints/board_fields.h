#pragma once
// What the hint walk reads of a use-on-target board (its "HitScript"
// component), reached by the component's type and field names.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace er {

class Component;
class GameObject;

struct BoardFields {
  Ref<Component> script;
  std::vector<int> hit_arr;    // accepted item ids, in order
  std::string board_hint_end;  // done once this condition holds
  std::string parent_mc;       // "zoom<k>" or "inner<k>": the view that holds the board
};

// The board's fields, or nothing (logged) when it has no board component.
std::optional<BoardFields> board_fields(const GameObject& board);
// Writes `parent_mc` back to the board component.
void set_board_parent(const BoardFields& board, const std::string& parent_mc);

}  // namespace er
