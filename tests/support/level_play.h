#pragma once
// A level played on a headless world as a player plays it: taps and drags
// at objects through the scripted input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"

namespace er::test {

class LevelPlay {
 public:
  explicit LevelPlay(Headless& h) : h(h) {}

  // An object by path from the top of the loaded scenes (a failure when missing).
  GameObject* obj(const std::string& path) {
    GameObject* o = h.world().find_path(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return o;
  }
  bool shown(const std::string& path) {
    GameObject* o = h.world().find_path(path);
    return o && o->active_in_hierarchy();
  }
  static std::string view(int k) { return "Canvas/zoom_container/zoom" + std::to_string(k); }

  // Press and release over the object (two frames), input state as it is then.
  void tap_now(const std::string& path) {
    GameObject* o = obj(path);
    if (!o) return;
    const Vec3 s = Camera::main()->world_to_screen(o->position());
    h.world().service<Input>().tap({s.x, s.y});
    h.step(2);
  }
  // A tap, then time for the input pause after it.
  void tap(const std::string& path) {
    tap_now(path);
    h.run_seconds(0.25f);
  }
  // The title page's fresh start: Play, past the warning over saved
  // progress where it shows, then the instructions' Start.
  static inline const std::string kPlay = "Canvas/Title/Play_Page/Play";
  static inline const std::string kStartAgain = "Canvas/Title/Play_Page/Alert/Continue";
  static inline const std::string kStart = "Canvas/Title/inst/Play";
  void start_afresh() {
    tap(kPlay);
    if (shown(kStartAgain)) tap(kStartAgain);
    tap(kStart);
  }
  // Drags what the pointer holds from one object to another.
  void drag_between(GameObject* from, GameObject* to, int frames = 8) {
    ASSERT_TRUE(from && to);
    auto screen = [](Vec3 w) {
      const Vec3 s = Camera::main()->world_to_screen(w);
      return Vec2{s.x, s.y};
    };
    h.world().service<Input>().drag(screen(from->position()), screen(to->position()), frames);
    h.step(frames + 3);
  }

  // One stroke through the objects in order: pressed on the first, moved
  // over each next one, released on the last.
  void stroke_through(const std::vector<GameObject*>& objs, int frames_per_leg = 4) {
    std::vector<Vec2> points;
    for (GameObject* o : objs) {
      ASSERT_TRUE(o);
      const Vec3 s = Camera::main()->world_to_screen(o->position());
      points.push_back({s.x, s.y});
    }
    h.world().service<Input>().stroke(points, frames_per_leg);
    h.step(static_cast<int>(objs.size()) * frames_per_leg + 3);
  }

  Headless& h;
};

}  // namespace er::test
