/*
 * Reads and writes a board component's fields by name through its class description, passing the
 * values as Json. This keeps the callers free of the component's class.
 */
#include "level/hints/board_fields.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace er {
namespace {

constexpr const char* kBoardType = "HitScript";

// A missing field is logged and gives a null Json, which the callers turn into an empty list or an
// empty string.
Json field_value(const Component& c, const char* name) {
  const FieldDesc* f = c.own_class_desc().find_field(name);
  if (!f) {
    log_error(c.game_object().name() + ": " + kBoardType + " has no field " + name);
    return {};
  }
  return f->save(c);
}

std::string text_field(const Component& c, const char* name) {
  Json j = field_value(c, name);
  return j.is_string() ? j.get<std::string>() : std::string();
}

}  // namespace

std::optional<BoardFields> board_fields(const GameObject& board) {
  Component* c = board.get_component(kBoardType);
  if (!c) {
    log_error(board.name() + ": no " + std::string(kBoardType) + " on the board");
    return std::nullopt;
  }
  BoardFields b;
  b.script = c;
  Json ids = field_value(*c, "hit_arr");
  if (ids.is_array())
    for (const Json& id : ids)
      if (id.is_number_integer()) b.hit_arr.push_back(id.get<int>());
  b.board_hint_end = text_field(*c, "board_hint_end");
  b.parent_mc = text_field(*c, "parent_mc");
  return b;
}

void set_board_parent(const BoardFields& board, const std::string& parent_mc) {
  if (!board.script) return;
  const FieldDesc* f = board.script->own_class_desc().find_field("parent_mc");
  LoadContext ctx(board.script->game_object().scene());
  // An unknown field and a value the field refuses end in the same log line; the caller gets no
  // result to test.
  if (!f || !f->load(*board.script, Json(parent_mc), ctx))
    log_error(board.script->game_object().name() + ": parent_mc could not be set");
}

}  // namespace er
