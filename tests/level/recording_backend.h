#pragma once
// A drawing backend for level tests that keeps, per render target, the
// pictures drawn into it, so a test can tell what a capture shows.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/render.h"

namespace er::test {

class RecordingBackend : public NullRenderBackend {
 public:
  using NullRenderBackend::NullRenderBackend;
  void begin_target(const std::string& target, int w, int h, Color clear) override {
    NullRenderBackend::begin_target(target, w, h, clear);
    drawn[target].clear();
    current = target;
  }
  void draw_mesh(const Mesh& m) override {
    NullRenderBackend::draw_mesh(m);
    drawn[current].push_back(m.texture);
  }
  void draw_quad(const Quad& q) override {
    NullRenderBackend::draw_quad(q);
    drawn[current].push_back(*q.texture);
  }
  bool drew(const std::string& target, const std::string& picture) const {
    auto it = drawn.find(target);
    return it != drawn.end() && std::find(it->second.begin(), it->second.end(), picture) != it->second.end();
  }
  std::map<std::string, std::vector<std::string>> drawn;
  std::string current;
};

// Installs one on the world's renderer at its screen size, with small
// pictures under `pictures`, so sprites showing them draw as themselves.
inline RecordingBackend& install_recording_backend(World& w, const std::vector<std::string>& pictures) {
  auto b = std::make_unique<RecordingBackend>(w.screen_width(), w.screen_height());
  RecordingBackend& ref = *b;
  for (const std::string& pic : pictures) ref.upload_texture(pic, {4, 4, std::vector<std::uint8_t>(64)});
  w.service<Renderer>().set_backend(std::move(b));
  return ref;
}

}  // namespace er::test
