/*
 * Resolves content names to files under a root folder and answers size and length questions from
 * file headers alone, without decoding pixels or samples. One mutex-guarded catalog holds the
 * root, a lazily built file index, the sizes of runtime textures and a cache of PNG sizes. A
 * picture size query tries runtime textures first, then the cache, then the disk. Changing the
 * root drops the index and the cache, but keeps runtime textures.
 */
#include "platform/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace er {
namespace {

namespace fs = std::filesystem;

struct Catalog {
  std::mutex mu;
  std::string root;
  bool root_set = false;
  bool indexed = false;
  // "<stem><ext>" -> path, first found (shallowest, then by name).
  std::unordered_map<std::string, std::string> by_file;
  std::map<std::string, std::pair<int, int>> runtime;
  // Failed lookups are stored as {0, 0}, so a missing picture costs one disk search until the root
  // changes.
  std::unordered_map<std::string, std::pair<int, int>> png_sizes;
};

Catalog& cat() {
  static Catalog c;
  return c;
}

// The caller holds the mutex, as for index_locked. A root that was set wins over the environment;
// an empty variable counts as unset.
std::string root_locked(Catalog& c) {
  if (c.root_set) return c.root;
  const char* env = std::getenv("ER_CONTENT_DIR");
  return env && *env ? std::string(env) : std::string("content");
}

void index_locked(Catalog& c) {
  if (c.indexed) return;
  c.indexed = true;
  c.by_file.clear();
  std::error_code ec;
  fs::path root = root_locked(c);
  if (!fs::is_directory(root, ec)) return;
  std::vector<std::pair<std::size_t, fs::path>> files;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file(ec)) files.push_back({static_cast<std::size_t>(it.depth()), it->path()});
  }
  // Sorting by depth, then path, decides duplicates, since emplace keeps the first entry: a/x.png
  // (depth 1) beats a/b/x.png (depth 2).
  std::sort(files.begin(), files.end());
  for (auto& [depth, p] : files) c.by_file.emplace(p.filename().string(), p.string());
}

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

std::string content_root() {
  std::lock_guard lock(cat().mu);
  return root_locked(cat());
}

void set_content_root(std::string dir) {
  std::lock_guard lock(cat().mu);
  cat().root = std::move(dir);
  cat().root_set = true;
  // The old index stays in memory but is unusable; the next lookup that needs it clears and
  // rebuilds it.
  cat().indexed = false;
  cat().png_sizes.clear();
}

std::string find_content_file(const std::string& name, std::initializer_list<const char*> exts) {
  if (name.empty()) return {};
  Catalog& c = cat();
  std::lock_guard lock(c.mu);
  std::error_code ec;
  std::string root = root_locked(c);
  for (const char* ext : exts) {
    fs::path p = fs::path(root) / (name + ext);
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  // A name with a folder part is only tried relative to the root, because the index is keyed by
  // bare file name.
  if (name.find('/') != std::string::npos) return {};
  // Built once per root, so files added later are found only by the direct path check above.
  index_locked(c);
  for (const char* ext : exts) {
    auto it = c.by_file.find(name + ext);
    if (it != c.by_file.end()) return it->second;
  }
  return {};
}

bool read_png_size(const std::string& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(sig, sig + 8, b) || std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR") return false;
  // The width follows 8 signature bytes, a 4-byte chunk length and the 4-byte type. Values above
  // the int range turn negative and fail the check below.
  w = static_cast<int>(be32(b + 16));
  h = static_cast<int>(be32(b + 20));
  return w > 0 && h > 0;
}

bool read_wav_length(const std::string& path, float& seconds) {
  std::ifstream in(path, std::ios::binary);
  unsigned char hdr[12];
  if (!in.read(reinterpret_cast<char*>(hdr), 12)) return false;
  if (std::string(reinterpret_cast<char*>(hdr), 4) != "RIFF" || std::string(reinterpret_cast<char*>(hdr + 8), 4) != "WAVE")
    return false;
  std::uint32_t byte_rate = 0;
  unsigned char ch[8];
  while (in.read(reinterpret_cast<char*>(ch), 8)) {
    std::string id(reinterpret_cast<char*>(ch), 4);
    std::uint32_t size = le32(ch + 4);
    if (id == "fmt " && size >= 16) {
      unsigned char f[16];
      if (!in.read(reinterpret_cast<char*>(f), 16)) return false;
      byte_rate = le32(f + 8);
      (void)le16(f);
      // Skips the rest of a longer format chunk: with size 18, 2 bytes remain after the 16 read.
      // Odd-sized chunks carry one padding byte.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (id == "data") {
      if (byte_rate == 0) return false;
      // Data bytes over bytes per second: 176400 / 88200 gives 2 seconds. The format chunk must
      // come first to supply the rate.
      seconds = static_cast<float>(size) / static_cast<float>(byte_rate);
      return true;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return false;
}

void register_runtime_texture(const std::string& name, int w, int h) {
  std::lock_guard lock(cat().mu);
  cat().runtime[name] = {w, h};
}

void unregister_runtime_texture(const std::string& name) {
  std::lock_guard lock(cat().mu);
  cat().runtime.erase(name);
}

bool runtime_texture_size(const std::string& name, int& w, int& h) {
  std::lock_guard lock(cat().mu);
  auto it = cat().runtime.find(name);
  if (it == cat().runtime.end()) return false;
  w = it->second.first;
  h = it->second.second;
  return true;
}

std::string picture_path(const std::string& name) { return find_content_file(name, {".png", ".PNG"}); }

bool picture_catalog_size(const std::string& name, int& w, int& h) {
  if (name.empty()) return false;
  if (runtime_texture_size(name, w, h)) return true;
  {
    // This scope ends before picture_path, which takes the same non-recursive mutex and would
    // otherwise deadlock.
    std::lock_guard lock(cat().mu);
    auto it = cat().png_sizes.find(name);
    if (it != cat().png_sizes.end()) {
      w = it->second.first;
      h = it->second.second;
      return w > 0;
    }
  }
  std::string path = picture_path(name);
  int pw = 0, ph = 0;
  bool ok = !path.empty() && read_png_size(path, pw, ph);
  std::lock_guard lock(cat().mu);
  cat().png_sizes[name] = ok ? std::make_pair(pw, ph) : std::make_pair(0, 0);
  w = pw;
  h = ph;
  return ok;
}

Color placeholder_color(const std::string& name) {
  std::uint32_t hsh = 2166136261u;
  // FNV-1a hash, so a name gets the same colour in every run.
  for (unsigned char ch : name) hsh = (hsh ^ ch) * 16777619u;
  // A muted hue from the name; light enough for dark text on it.
  float hue = static_cast<float>(hsh % 360u) / 60.0f;
  // Second-strongest channel of the hue: a remainder of 90 gives hue 1.5 and x 0.5, so case 1
  // yields (0.5, 1, 0).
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
  // Maps 0..1 to 0.4675..0.85, which keeps every channel away from black and full brightness.
  auto mix = [&](float c) { return v * (1.0f - s + s * c); };
  return {mix(r), mix(g), mix(b), 1.0f};
}

}  // namespace er
