#pragma once
// The content catalog: level and main scenes by key. The source is a folder
// or an http(s) address holding "<key>.json"; a download copies the scene
// into the cache (services/content/<key>.json, written whole or not at all),
// with progress, on a thread of its own; sizes are capped. Keys are plain
// names (letters, digits, '_', '-'), so cache names come only from them.
//
// Failures: a size query fails at once (the task is done on return) for a
// bad key or without a source; it and a download fail later on their answer
// (not on the source, no network, a broken transfer). Loads and unloads of
// cached scenes answer on a later frame.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/world.h"
#include "platform/services/task.h"

namespace er::services {

class Online;

namespace detail {
struct Transfer {
  std::atomic<std::int64_t> done_bytes{0};
  std::atomic<std::int64_t> total_bytes{-1};
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};  // its thread's work is done and its answer posted
  TaskSource<Unit> answer;
  TaskSource<std::int64_t> size_answer;
  std::thread worker;
};
}  // namespace detail

class ContentCatalog {
 public:
  explicit ContentCatalog(Online& o);
  ~ContentCatalog();
  // Cancels and waits for running transfers (before the services go).
  void shut_down();

  std::filesystem::path cache_folder() const;
  bool is_cached(const std::string& key) const;
  // A transfer's thread is still at work.
  bool threads_busy() const;

  // Bytes still to download for `key`: 0 when it is cached.
  Task<std::int64_t> download_size(const std::string& key);

  class Download {
   public:
    bool valid() const { return t_ != nullptr; }
    bool done() const { return t_ && task_.done(); }
    // Fraction of the bytes in, 0 to 1 (1 once done).
    float progress() const;
    const Task<Unit>& task() const { return task_; }

   private:
    friend class ContentCatalog;
    std::shared_ptr<detail::Transfer> t_;
    Task<Unit> task_;
  };
  Download download(const std::string& key);
  // Lets go of a download, cancelling it when it still runs.
  void release(Download& d);

  // Only compared with the loaded scenes (pointer and serial), never followed.
  struct SceneHandle {
    Scene* scene = nullptr;
    unsigned long long serial = 0;
    std::string key;
    bool valid() const { return scene != nullptr; }
  };
  // Loads a cached scene into the world.
  Task<SceneHandle> load_scene(const std::string& key, World::LoadMode mode = World::LoadMode::Additive);
  // Unloads it; the handle is invalid at once.
  Task<Unit> unload_scene(SceneHandle& h);

 private:
  std::string source() const;
  bool remote() const;
  std::filesystem::path cached_file(const std::string& key) const;
  void start(const std::shared_ptr<detail::Transfer>& t, bool size_only, const std::string& key);
  void reap();

  Online& o_;
  std::vector<std::shared_ptr<detail::Transfer>> running_;
};

}  // namespace er::services
