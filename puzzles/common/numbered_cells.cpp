/*
 * Finds a board's cells by name once and then answers by number from the stored list. collect
 * fills the list that at, prop and number_of read; before it has run they find nothing.
 */
#include "puzzles/common/numbered_cells.h"
#include "puzzles/common/pieces.h"

#include "level/hub/property.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace er {

void NumberedCells::collect(GameObject& root, int count, const std::function<std::string(int)>& name,
                            const std::string& me, const std::function<void(int)>& before) {
  // Slot 0 stays empty so that a cell's number is also its index. A negative count leaves just
  // that slot.
  cells_.assign(static_cast<std::size_t>(count > 0 ? count : 0) + 1, Ref<GameObject>{});
  for (int n = 1; n <= count; ++n) {
    if (before) before(n);
    GameObject* c = root.find(name(n));
    if (!c) {
      log_error(me + "no cell " + name(n));
      continue;
    }
    cells_[static_cast<std::size_t>(n)] = c;
    c->get_or_add_component<Property>();
  }
}

GameObject* NumberedCells::at(int n) const {
  return n >= 1 && n < static_cast<int>(cells_.size()) ? cells_[static_cast<std::size_t>(n)].get() : nullptr;
}

int NumberedCells::number_of(const GameObject* o) const { return piece_number(cells_, o); }

Property* NumberedCells::prop(int n) const {
  GameObject* c = at(n);
  return c ? c->get_component<Property>() : nullptr;
}

}  // namespace er
