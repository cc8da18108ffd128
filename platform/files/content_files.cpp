/*
 * Finds content files by trying the name directly below the root, then by searching an index of
 * the whole tree, built when a bare name is first missed by the direct try. Root, index and flags
 * share one Catalog and its mutex; setting a root marks the index stale and moves the generation
 * on.
 */
#include "platform/files/content_files.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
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
  std::atomic<unsigned> generation{0};  // read without the lock, every frame
  // "<stem><ext>" -> path, first found (shallowest, then by name).
  std::unordered_map<std::string, std::string> by_file;
};

Catalog& cat() {
  static Catalog c;
  return c;
}

std::string root_locked(Catalog& c) {
  if (c.root_set) return c.root;
  const char* env = std::getenv("ER_CONTENT_DIR");
  return env && *env ? std::string(env) : std::string("content");
}

void index_locked(Catalog& c) {
  if (c.indexed) return;
  // Set before the scan, so a missing folder is not scanned again until the root is set anew.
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
  // Pairs sort by depth, then path, and emplace() keeps the first: "a/x.png" (depth 1) wins over
  // "a/b/x.png" (depth 2).
  std::sort(files.begin(), files.end());
  for (auto& [depth, p] : files) c.by_file.emplace(p.filename().string(), p.string());
}

}  // namespace

std::string content_root() {
  std::lock_guard lock(cat().mu);
  return root_locked(cat());
}

void set_content_root(std::string dir) {
  std::lock_guard lock(cat().mu);
  cat().root = std::move(dir);
  cat().root_set = true;
  cat().indexed = false;
  ++cat().generation;
}

unsigned content_root_generation() { return cat().generation.load(std::memory_order_acquire); }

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
  if (name.find('/') != std::string::npos) return {};
  index_locked(c);
  // The order of `exts` outranks depth here: a deep file with the first extension beats a shallow
  // one with the second.
  for (const char* ext : exts) {
    auto it = c.by_file.find(name + ext);
    if (it != c.by_file.end()) return it->second;
  }
  return {};
}

}  // namespace er
