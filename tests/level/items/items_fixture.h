#pragma once
// Set-up of the item tests: the items fixture level (optionally changed
// first), entered with a given inventory, and presses, drags and taps of
// item pictures.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "level/items/board.h"
#include "level/items/inventory_item.h"
#include "level/items/strip.h"
#include "tests/level/rooms_fixture.h"

namespace er::test {

// A change to the fixture scene before it loads.
using Edit = std::function<void(Json&)>;

class ItemsTest : public RoomsTest {
 protected:
  static constexpr const char* kSave = "items_test";

  // Loads the fixture, runs the hub's start-up; the title page is up.
  void load(const Edit& edit = {}) {
    std::ifstream in(level_fixture("items/items.json"));
    Json doc = Json::parse(in);
    if (edit) edit(doc);
    Scene* s = h.load_json(doc.dump(), "items");
    ASSERT_NE(s, nullptr);
    h.step();
    hub = s->find("Canvas")->get_component<Global>();
    ASSERT_NE(hub, nullptr);
  }
  // Resumes into room 1 from the title page; the strip builds.
  void resume() {
    obj("Canvas/Title")->get_component<Title>()->resume_fun();
    h.step(2);
  }
  // Loads and enters room 1 with these items collected and these targets filled.
  void enter(const std::vector<int>& items = {}, const Edit& edit = {}, const std::vector<int>& filled = {}) {
    load(edit);
    Global::inv_arr.assign(5, 0);
    for (int n : items) {
      Global::inv_arr.push_back(n);
      Global::obj_arr[n] = true;
    }
    for (int n : filled) Global::hit_arr[n] = true;
    resume();
  }
  // Unloads the level. The run goes on (statics and save file stay), or a
  // new run starts without the save file.
  void unload(bool new_run = false) {
    h.world().unload_all();
    h.step();
    if (new_run) {
      reset_level_program_state();
      remove_from_disk(data_file(kSave));
    }
    log::clear();
  }

  GameObject* boxes() { return obj("Canvas/inventory/Boxes"); }
  // The picture of item n in its box.
  GameObject* picture(int n) {
    for (std::size_t i = 0; i < Global::inv_arr.size(); ++i)
      if (Global::inv_arr[i] == n && boxes()->child(i)) return boxes()->child(i)->child(static_cast<std::size_t>(n));
    ADD_FAILURE() << "no box of item " << n;
    return nullptr;
  }
  Inventory_Script* item(int n) { return picture(n)->get_component<Inventory_Script>(); }
  // The item shown by each box, in child order.
  std::vector<int> strip() {
    std::vector<int> out;
    for (std::size_t i = 0; i < boxes()->child_count(); ++i) {
      GameObject* b = boxes()->child(i);
      int shown_item = -1;
      for (std::size_t k = 0; k < b->child_count(); ++k)
        if (b->child(k)->active_self()) shown_item = static_cast<int>(k);
      out.push_back(shown_item);
    }
    return out;
  }
  std::vector<float> strip_y() {
    std::vector<float> out;
    for (std::size_t i = 0; i < boxes()->child_count(); ++i) out.push_back(boxes()->child(i)->local_position().y);
    return out;
  }
  // Where a box of a strip of `count` settles.
  static std::vector<float> packed(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<float>(count - 1 - i) * -box_add::kStep);
    return out;
  }

  static Vec2 screen(Vec3 world) {
    Vec3 s = Camera::main()->world_to_screen(world);
    return {s.x, s.y};
  }
  // Drags item n's picture onto the object at `target` and lets go.
  void drag(int n, const std::string& target, int frames = 8) { drag_to(n, obj(target)->position(), frames); }
  void drag_to(int n, Vec3 world, int frames = 8) {
    h.world().service<Input>().drag(screen(picture(n)->position()), screen(world), frames);
    h.step(frames + 3);
  }
  // Press and release on item n's picture (it becomes the item a target tap offers).
  void select(int n) {
    h.world().service<Input>().tap(screen(picture(n)->position()));
    h.step(2);
  }
  // Runs until scaled time `t`.
  void run_until(double t) {
    while (h.world().time().time < t) h.step();
  }
  double now() { return h.world().time().time; }
  bool saved_after(const std::function<void()>& act) {
    remove_from_disk(data_file(kSave));
    act();
    return file_on_disk(data_file(kSave));
  }
};

// Scene edits.
inline Json* find_object(Json& doc, const std::string& path) {
  Json* list = &doc["objects"];
  Json* found = nullptr;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t slash = path.find('/', from);
    std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    found = nullptr;
    for (Json& o : *list)
      if (o.value("name", "") == part) found = &o;
    if (!found) return nullptr;
    if (slash == std::string::npos) break;
    if (!found->contains("children")) (*found)["children"] = Json::array();
    list = &(*found)["children"];
    from = slash + 1;
  }
  return found;
}
inline Json& component(Json& o, const std::string& type) {
  for (Json& c : o["components"])
    if (c["type"] == type) return c;
  o["components"].push_back({{"type", type}});
  return o["components"].back();
}
inline void add_child(Json& doc, const std::string& parent, Json child) {
  Json* p = find_object(doc, parent);
  if (!p->contains("children")) (*p)["children"] = Json::array();
  (*p)["children"].push_back(std::move(child));
}

}  // namespace er::test
