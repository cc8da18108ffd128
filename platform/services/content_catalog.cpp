/*
 * Fetches scene files by key into a local cache and loads them into the world from there. A
 * download or an uncached size query runs on its own worker thread, which shares a Transfer with
 * the caller: the atomics carry progress and cancellation, and the result comes back in a callback
 * posted to Requests. Loading reads only the cache, so a download has to succeed first. Ended
 * transfers stay in running_ until a later query or download reaps them, or shut_down() joins
 * them.
 */
#include "platform/services/content_catalog.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "platform/core/log.h"
#include "platform/files/atomic_file.h"
#include "platform/files/content_files.h"
#include "platform/services/http.h"
#include "platform/services/online.h"

namespace er::services {
namespace {

struct Outcome {
  bool ok = false;
  ServiceError error;
  std::int64_t size = 0;
};

Outcome failure(ErrorKind k, std::string what) { return {false, {k, 0, std::move(what)}, 0}; }

// One http(s) request: the size (HEAD) or the body into `file`. Redirects
// are not followed: only the content itself counts.
Outcome http(const std::string& url, files::AtomicFile* file, detail::Transfer& t, std::int64_t cap, double timeout) {
  detail::HttpRequest req;
  req.url = url;
  req.limits = {cap, timeout, 0};
  req.head = file == nullptr;
  req.cancel = &t.cancel;
  req.total_bytes = &t.total_bytes;
  req.sink = [&](const char* data, std::size_t n) {
    if (!file->write(std::string_view(data, n))) return false;
    t.done_bytes += static_cast<std::int64_t>(n);
    return true;
  };
  const detail::HttpOutcome out = detail::http_transfer(req);
  if (!out.ok) return {false, out.error, 0};
  // A negative length means no size came back; passing it on would report a negative byte count as
  // a success.
  if (!file && out.length < 0) return failure(ErrorKind::Request, "the server gave no size");
  return {true, {}, file ? out.received : out.length};
}

// A copy from the source folder, in chunks, so progress shows.
Outcome copy(const std::filesystem::path& from, files::AtomicFile* out, detail::Transfer& t, std::int64_t cap) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(from, ec);
  if (ec) return failure(ErrorKind::NotFound, "no such content");
  if (static_cast<std::int64_t>(size) > cap) return failure(ErrorKind::Request, "the content is larger than allowed");
  if (!out) return {true, {}, static_cast<std::int64_t>(size)};
  t.total_bytes = static_cast<std::int64_t>(size);
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return failure(ErrorKind::Request, "the content could not be read");
  char buf[64 * 1024];
  std::size_t n;
  bool ok = true;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
    if (t.cancel) break;
    // The cap is checked again per chunk because the file can grow after its size was read. With a
    // cap of 100000, a first chunk of 65536 passes, while a second full one would reach 131072 and
    // stops the copy before it is written.
    if (t.done_bytes + static_cast<std::int64_t>(n) > cap || !out->write(std::string_view(buf, n))) {
      ok = false;
      break;
    }
    t.done_bytes += static_cast<std::int64_t>(n);
  }
  std::fclose(in);
  // Cancellation wins even when the last chunk is already in, so the worker does not commit the
  // file.
  if (t.cancel) return failure(ErrorKind::Cancelled, "the download was cancelled");
  if (!ok) return failure(ErrorKind::Request, "the content could not be copied");
  return {true, {}, t.done_bytes};
}

}  // namespace

ContentCatalog::ContentCatalog(Online& o) : o_(o) {}

ContentCatalog::~ContentCatalog() { shut_down(); }

void ContentCatalog::shut_down() {
  // All transfers are flagged before the first join, so they wind down side by side. The joins are
  // required, as destroying a joinable std::thread ends the program. A second call finds the list
  // empty.
  for (auto& t : running_) t->cancel = true;
  for (auto& t : running_)
    if (t->worker.joinable()) t->worker.join();
  running_.clear();
}

bool ContentCatalog::threads_busy() const {
  return std::any_of(running_.begin(), running_.end(), [](const auto& t) { return !t->finished; });
}

void ContentCatalog::reap() {
  std::erase_if(running_, [](const std::shared_ptr<detail::Transfer>& t) {
    // A transfer completes just one of its two answers, so it is pending only while neither is
    // done. The answer can be done a moment before the worker returns, hence the join before the
    // entry is dropped.
    if (!t->answer.done() && !t->size_answer.done()) return false;
    if (t->worker.joinable()) t->worker.join();
    return true;
  });
}

std::string ContentCatalog::source() const {
  const std::string& s = o_.settings().content_source;
  return s.empty() ? (std::filesystem::path(content_root()) / "scenes").string() : s;
}

bool ContentCatalog::remote() const { return is_http_url(source()); }

std::filesystem::path ContentCatalog::cache_folder() const { return o_.services_folder() / "content"; }

std::filesystem::path ContentCatalog::cached_file(const std::string& key) const {
  return cache_folder() / (key + ".json");
}

bool ContentCatalog::is_cached(const std::string& key) const {
  std::error_code ec;
  // The name test runs first, so a key that is not a plain name is never turned into a path here.
  return files::is_plain_name(key) && std::filesystem::is_regular_file(cached_file(key), ec);
}

// Settings and paths are read on the caller's thread and the worker gets copies. It also holds its
// own reference to the Transfer, so releasing the Download cannot free it mid-run. The Requests
// pointer is raw and has to stay valid until the worker is joined.
void ContentCatalog::start(const std::shared_ptr<detail::Transfer>& t, bool size_only, const std::string& key) {
  const std::string src = source();
  const bool web = remote();
  const std::int64_t cap = o_.settings().max_download_bytes;
  const double timeout = o_.settings().download_timeout_seconds;
  const std::filesystem::path target = cached_file(key);
  Requests* requests = &o_.requests();
  t->worker = detail::start_worker([t, src, web, key, cap, timeout, target, size_only, requests] {
    Outcome out;
    // The body goes to a fresh temporary that takes the cached file's place
    // only when whole; one left unfinished is removed.
    std::optional<files::AtomicFile> file;
    if (!size_only) {
      std::error_code ec;
      std::filesystem::create_directories(target.parent_path(), ec);
      file.emplace(target);
    }
    if (file && !file->ok()) {
      out = failure(ErrorKind::Failed, "the cache could not be written: " + file->error());
    } else {
      std::string base = src;
      while (!base.empty() && base.back() == '/') base.pop_back();
      files::AtomicFile* to = file ? &*file : nullptr;
      out = web ? http(base + "/" + key + ".json", to, *t, cap, timeout)
                : copy(std::filesystem::path(src) / (key + ".json"), to, *t, cap);
      if (file && out.ok && !file->commit())
        out = failure(ErrorKind::Failed, "the cache could not be written: " + file->error());
    }
    // The result is handed over in a posted callback instead of being completed directly by the
    // worker. finished is set after the post, so once threads_busy() is false the answers have at
    // least been posted.
    requests->post([t, out, size_only] {
      if (size_only) {
        t->size_answer.complete(out.ok ? Result<std::int64_t>(out.size) : Result<std::int64_t>(out.error));
      } else {
        t->answer.complete(out.ok ? Result<Unit>(Unit{}) : Result<Unit>(out.error));
      }
    });
    t->finished = true;
  });
  running_.push_back(t);
}

Task<std::int64_t> ContentCatalog::download_size(const std::string& key) {
  reap();
  if (!files::is_plain_name(key))
    return Task<std::int64_t>::finished(ServiceError{ErrorKind::Validation, 0, "a content key is a plain name"});
  if (source().empty()) return Task<std::int64_t>::finished(ServiceError{ErrorKind::NotFound, 0, "no content source is set"});
  if (auto e = o_.requests().take_fault(Op::ContentSize)) return o_.requests().refuse<std::int64_t>(Op::ContentSize, *e);
  if (is_cached(key)) return o_.requests().make<std::int64_t>(Op::ContentSize, [] { return Result<std::int64_t>(0); });
  if (auto e = o_.network_refusal()) return o_.requests().refuse<std::int64_t>(Op::ContentSize, *e);
  auto t = std::make_shared<detail::Transfer>();
  start(t, true, key);
  return t->size_answer.task();
}

ContentCatalog::Download ContentCatalog::download(const std::string& key) {
  reap();
  Download d;
  d.t_ = std::make_shared<detail::Transfer>();
  std::optional<ServiceError> refused;
  // The first reason found wins: a bad key, then a taken fault, then the network, which is
  // consulted only for a key not yet cached.
  if (!files::is_plain_name(key)) refused = ServiceError{ErrorKind::Validation, 0, "a content key is a plain name"};
  else if (auto e = o_.requests().take_fault(Op::ContentDownload)) refused = e;
  else if (!is_cached(key)) refused = o_.network_refusal();
  if (refused) {
    d.task_ = o_.requests().refuse<Unit>(Op::ContentDownload, *refused);
  } else if (is_cached(key)) {
    // One byte of one, so progress() reads 1 even before the task has completed.
    d.t_->done_bytes = 1;
    d.t_->total_bytes = 1;
    d.task_ = o_.requests().make<Unit>(Op::ContentDownload, [] { return Result<Unit>(Unit{}); });
  } else {
    start(d.t_, false, key);
    d.task_ = d.t_->answer.task();
  }
  return d;
}

float ContentCatalog::Download::progress() const {
  if (!t_) return 0;
  if (task_.ok()) return 1;
  // The total stays -1 until a size is known, which gives 0. Should more arrive than announced,
  // the fraction stops at 1: 300 of 200 counts as 200 of 200.
  const std::int64_t total = t_->total_bytes, done = t_->done_bytes;
  return total > 0 ? static_cast<float>(std::min(done, total)) / static_cast<float>(total) : 0.f;
}

void ContentCatalog::release(Download& d) {
  // Only raises the flag and does not wait; running_ keeps the Transfer alive until reap() or
  // shut_down() joins its thread.
  if (d.t_) d.t_->cancel = true;
  d.t_.reset();
  d.task_ = {};
}

Task<ContentCatalog::SceneHandle> ContentCatalog::load_scene(const std::string& key, World::LoadMode mode) {
  return o_.requests().make<SceneHandle>(Op::ContentLoad, [this, key, mode]() -> Result<SceneHandle> {
    if (!is_cached(key)) return ServiceError{ErrorKind::NotFound, 0, "the scene " + key + " is not downloaded"};
    Scene* s = o_.world().load_scene_file(cached_file(key).string(), mode);
    if (!s) {
      // A broken download is not kept: the next download fetches it again.
      std::error_code ec;
      std::filesystem::remove(cached_file(key), ec);
      log_error("the cached scene " + key + " does not load; it is removed from the cache");
      return ServiceError{ErrorKind::Failed, 0, "the scene " + key + " could not be loaded"};
    }
    // The serial goes with the pointer because a later scene may be allocated at the same address;
    // unload_scene() compares both.
    return SceneHandle{s, s->serial(), key};
  });
}

Task<Unit> ContentCatalog::unload_scene(SceneHandle& h) {
  // The handle is emptied before the request is made and the lambda works on the copies, so the
  // caller may drop or reuse h straight away. A second unload passes a null scene and ends in
  // NotFound.
  Scene* scene = std::exchange(h.scene, nullptr);
  const auto serial = std::exchange(h.serial, 0);
  return o_.requests().make<Unit>(Op::ContentUnload, [this, scene, serial]() -> Result<Unit> {
    for (const auto& s : o_.world().scenes())
      if (s.get() == scene && s->serial() == serial) {
        o_.world().unload_scene(scene);
        return Unit{};
      }
    return ServiceError{ErrorKind::NotFound, 0, "the scene is not loaded"};
  });
}

}  // namespace er::services
