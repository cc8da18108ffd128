/*
 * Fetches a resource into memory with one blocking libcurl transfer per worker thread. Http::get
 * checks the address and the refusals on the caller's thread, starts a worker, and the worker
 * posts its outcome to Requests, which completes the task when it next runs. Caller and worker
 * share a Running record: cancel travels to the worker, finished travels back. Records of finished
 * workers are cleared at the start of the next get, and shut_down stops and joins the rest.
 */
#include "platform/services/http.h"

#ifndef __EMSCRIPTEN__
#include <algorithm>
#include <curl/curl.h>
#endif

#include <cctype>
#include <mutex>

#include "platform/services/online.h"

namespace er::services {

bool is_http_url(std::string_view url) {
  auto scheme = [&](std::string_view s) {
    if (url.size() <= s.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
    return true;
  };
  return scheme("http://") || scheme("https://");
}

namespace detail {
namespace {

#ifndef __EMSCRIPTEN__
// Several workers can get here at once, so the global set-up of libcurl is guarded to run a single
// time.
void curl_ready() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  const HttpRequest* request;
  std::int64_t received = 0;
  bool too_large = false;
  bool refused = false;
};

// Tests the cap before the chunk is passed on: with a cap of 1000 and 900 received, a chunk of 200
// is dropped whole. Returning fewer bytes than offered makes libcurl abort with a plain write
// error, so the flags record which of the two reasons it was.
std::size_t write_cb(char* data, std::size_t size, std::size_t n, void* user) {
  auto* s = static_cast<Sink*>(user);
  const std::size_t bytes = size * n;
  if (s->received + static_cast<std::int64_t>(bytes) > s->request->limits.max_bytes) {
    s->too_large = true;
    return 0;
  }
  if (s->request->sink && !s->request->sink(data, bytes)) {
    s->refused = true;
    return 0;
  }
  s->received += static_cast<std::int64_t>(bytes);
  return bytes;
}

// libcurl also calls this while no data arrives, which lets a cancel end a stalled transfer; a
// nonzero return aborts it. The total is 0 until the size is known, hence the test before storing
// it.
int progress_cb(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  auto* r = static_cast<const HttpRequest*>(user);
  if (total > 0 && r->total_bytes) *r->total_bytes = total;
  return r->cancel && *r->cancel ? 1 : 0;
}
#endif

HttpOutcome failed(ErrorKind k, std::string what) {
  HttpOutcome o;
  o.error = {k, 0, std::move(what)};
  return o;
}

}  // namespace

std::thread start_worker(std::function<void()> work) {
#ifdef __EMSCRIPTEN__
  work();
  // An empty thread is not joinable, which is why reap and shut_down test before they join.
  return {};
#else
  return std::thread(std::move(work));
#endif
}

#ifdef __EMSCRIPTEN__

HttpOutcome http_transfer(const HttpRequest& r) {
  if (!is_http_url(r.url)) return failed(ErrorKind::Validation, "not an http or https address");
  return failed(ErrorKind::Request, "the browser build makes no HTTP requests");
}

#else

HttpOutcome http_transfer(const HttpRequest& r) {
  if (!is_http_url(r.url)) return failed(ErrorKind::Validation, "not an http or https address");
  curl_ready();
  CURL* c = curl_easy_init();
  if (!c) return failed(ErrorKind::Request, "no transfer could be started");
  Sink sink{&r};
  // Starts empty so that an error without a detailed text can be told apart and falls back to
  // curl_easy_strerror.
  char error_text[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(c, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, r.limits.max_redirects > 0 ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(r.limits.max_redirects));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for its timeouts, which do not mix with several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  // Statuses from 400 up fail before their error page reaches the sink. A 204, or a 302 that is
  // not followed, still ends as CURLE_OK and is caught by the status test below.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(r.limits.timeout_seconds * 1000));
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress_cb);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &r);
  // Stops a body whose announced size is over the cap before it is read; write_cb catches those
  // that announce none.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.limits.max_bytes));
  if (r.head) {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write_cb);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  }
  const CURLcode rc = curl_easy_perform(c);
  long status = 0;
  curl_off_t length = -1;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  curl_easy_cleanup(c);

  // The order matters: a cancel, the cap and a refusing sink all surface as libcurl errors too,
  // and a 404 also counts as a returned HTTP error, so the specific causes are tested before the
  // general ones.
  if (r.cancel && *r.cancel) return failed(ErrorKind::Cancelled, "the download was cancelled");
  if (sink.too_large || rc == CURLE_FILESIZE_EXCEEDED) return failed(ErrorKind::Request, "the content is larger than allowed");
  if (sink.refused) return failed(ErrorKind::Request, "the content could not be kept");
  if (status == 404) return failed(ErrorKind::NotFound, "no such content");
  if (rc == CURLE_HTTP_RETURNED_ERROR || (rc == CURLE_OK && status != 200))
    return failed(ErrorKind::Request, "the server answered " + std::to_string(status));
  if (rc != CURLE_OK) return failed(ErrorKind::Request, *error_text ? error_text : curl_easy_strerror(rc));
  if (!r.head && length >= 0 && length != sink.received) return failed(ErrorKind::Request, "the transfer broke off");
  HttpOutcome o;
  o.ok = true;
  o.length = static_cast<std::int64_t>(length);
  o.received = sink.received;
  return o;
}

#endif

}  // namespace detail

Http::Http(Online& o) : o_(o) {}

Http::~Http() { shut_down(); }

// All cancels are set before the first join, so the workers wind down together and not one after
// another. A second call finds the list empty and does nothing.
void Http::shut_down() {
  for (auto& r : running_) r->cancel = true;
  for (auto& r : running_)
    if (r->worker.joinable()) r->worker.join();
  running_.clear();
}

void Http::reap() {
  std::erase_if(running_, [](const std::unique_ptr<Running>& r) {
    if (!r->finished) return false;
    if (r->worker.joinable()) r->worker.join();
    return true;
  });
}

bool Http::threads_busy() const {
  return std::any_of(running_.begin(), running_.end(), [](const auto& r) { return !r->finished; });
}

Task<std::vector<std::uint8_t>> Http::get(const std::string& url, const HttpLimits& limits) {
  using Bytes = std::vector<std::uint8_t>;
  reap();
  if (!is_http_url(url)) return Task<Bytes>::finished(ServiceError{ErrorKind::Validation, 0, "not an http or https address"});
  if (auto e = o_.network_refusal()) return o_.requests().refuse<Bytes>(Op::HttpGet, *e);
  // Asked after the network check, so a call refused there does not use up a planted fault.
  if (auto e = o_.requests().take_fault(Op::HttpGet)) return o_.requests().refuse<Bytes>(Op::HttpGet, *e);
  TaskSource<Bytes> answer;
  auto run = std::make_unique<Running>();
  // The record lives on the heap, so this pointer stays good when running_ grows. The url and
  // limits are captured by copy because the worker can outlive the caller's references.
  Running* r = run.get();
  Requests* requests = &o_.requests();
  r->worker = detail::start_worker([r, url, limits, answer, requests] {
    auto body = std::make_shared<Bytes>();
    detail::HttpRequest req;
    req.url = url;
    req.limits = limits;
    req.cancel = &r->cancel;
    req.sink = [&body](const char* data, std::size_t n) {
      body->insert(body->end(), data, data + n);
      return true;
    };
    detail::HttpOutcome out = detail::http_transfer(req);
    requests->post([answer, body, out] {
      answer.complete(out.ok ? Result<Bytes>(std::move(*body)) : Result<Bytes>(out.error));
    });
    // Set after the post, so once no thread is busy each answer is already queued. It is also the
    // worker's last use of r, since reap may then erase the record.
    r->finished = true;
  });
  running_.push_back(std::move(run));
  return answer.task();
}

}  // namespace er::services
