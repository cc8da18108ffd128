#include "platform/draw/pictures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/draw/picture_clock.h"
#include "platform/files/content_files.h"

namespace er {
namespace {

struct Catalog {
  std::mutex mu;
  // Sizes by picture name: pictures made at run time (kept until
  // unregistered) and PNG sizes for the content folder of `generation`
  // (0 x 0 when there is no such picture).
  struct Entry {
    int w = 0, h = 0;
    bool runtime = false;
  };
  std::unordered_map<std::string, Entry> sizes;
  unsigned generation = 0;
};

Catalog& cat() {
  static Catalog c;
  return c;
}

std::atomic<std::uint64_t> g_picture_clock{1};

// Drops the PNG sizes when the content folder changed.
void check_generation_locked(Catalog& c) {
  unsigned g = content_root_generation();
  if (g == c.generation) return;
  c.generation = g;
  std::erase_if(c.sizes, [](const auto& kv) { return !kv.second.runtime; });
}

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

bool read_png_size(const std::string& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(sig, sig + 8, b) || std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR") return false;
  w = static_cast<int>(be32(b + 16));
  h = static_cast<int>(be32(b + 20));
  return w > 0 && h > 0;
}

std::uint64_t picture_clock() { return g_picture_clock.load(std::memory_order_acquire); }
void pictures_changed() { g_picture_clock.fetch_add(1, std::memory_order_acq_rel); }

void register_runtime_texture(const std::string& name, int w, int h) {
  std::lock_guard lock(cat().mu);
  Catalog::Entry& e = cat().sizes[name];
  // A render target registers again each time it is drawn into: the clock moves only on a change.
  if (e.runtime && e.w == w && e.h == h) return;
  e = {w, h, true};
  pictures_changed();
}

void unregister_runtime_texture(const std::string& name) {
  std::lock_guard lock(cat().mu);
  auto it = cat().sizes.find(name);
  if (it != cat().sizes.end() && it->second.runtime) {
    cat().sizes.erase(it);  // a PNG of the name is looked up again
    pictures_changed();
  }
}

bool runtime_texture_size(const std::string& name, int& w, int& h) {
  std::lock_guard lock(cat().mu);
  auto it = cat().sizes.find(name);
  if (it == cat().sizes.end() || !it->second.runtime) return false;
  w = it->second.w;
  h = it->second.h;
  return true;
}

std::string picture_path(const std::string& name) { return find_content_file(name, {".png", ".PNG"}); }

bool picture_catalog_size(const std::string& name, int& w, int& h) {
  if (name.empty()) return false;
  {
    std::lock_guard lock(cat().mu);
    check_generation_locked(cat());
    auto it = cat().sizes.find(name);
    if (it != cat().sizes.end()) {
      w = it->second.w;
      h = it->second.h;
      return it->second.runtime || w > 0;
    }
  }
  std::string path = picture_path(name);
  int pw = 0, ph = 0;
  bool ok = !path.empty() && read_png_size(path, pw, ph);
  std::lock_guard lock(cat().mu);
  check_generation_locked(cat());
  // A picture registered meanwhile keeps its size.
  auto [it, added] = cat().sizes.try_emplace(name, Catalog::Entry{ok ? pw : 0, ok ? ph : 0, false});
  w = it->second.w;
  h = it->second.h;
  return it->second.runtime || w > 0;
}

PictureName intern_picture_name(std::string_view name) {
  struct Table {
    std::mutex mu;
    std::deque<std::string> names{std::string()};  // ids in order; elements never move
    std::unordered_map<std::string_view, std::uint32_t> ids{{names.front(), 0}};
  };
  static Table t;
  std::lock_guard lock(t.mu);
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return {&t.names[it->second], it->second};
  const auto id = static_cast<std::uint32_t>(t.names.size());
  const std::string& kept = t.names.emplace_back(name);
  t.ids.emplace(kept, id);
  return {&kept, id};
}

Color placeholder_color(const std::string& name) {
  std::uint32_t hsh = 2166136261u;
  for (unsigned char ch : name) hsh = (hsh ^ ch) * 16777619u;
  // A muted hue from the name; light enough for dark text on it.
  float hue = static_cast<float>(hsh % 360u) / 60.0f;
  float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = 1; g = x; break;
    case 1: r = x; g = 1; break;
    case 2: g = 1; b = x; break;
    case 3: g = x; b = 1; break;
    case 4: r = x; b = 1; break;
    default: r = 1; b = x; break;
  }
  const float s = 0.45f, v = 0.85f;
  auto mix = [&](float c) { return v * (1.0f - s + s * c); };
  return {mix(r), mix(g), mix(b), 1.0f};
}

}  // namespace er
