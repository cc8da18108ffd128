#pragma once
// HTTP GET of a resource into memory, on a thread of its own; the answer
// comes on the frame loop's thread. Every transfer of the services goes
// through detail::http_transfer: http and https only (redirects too, when
// they are followed), TLS peers and host names verified, a cap on the bytes
// and a time limit on the whole request.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/task.h"

namespace er::services {

class Online;

// What one request may take.
struct HttpLimits {
  std::int64_t max_bytes = std::int64_t{1} << 20;
  double timeout_seconds = 10;
  int max_redirects = 0;  // redirects followed; 0: a redirect is not followed
};

// Whether `url` is an http or https address (the scheme in any case).
bool is_http_url(std::string_view url);

namespace detail {

struct HttpRequest {
  std::string url;
  HttpLimits limits;
  bool head = false;  // only the size: no body is read
  // Takes the body as it comes; false stops the transfer.
  std::function<bool(const char* data, std::size_t n)> sink;
  const std::atomic<bool>* cancel = nullptr;
  std::atomic<std::int64_t>* total_bytes = nullptr;  // the announced size, once known
};

// Runs a transfer's work on a thread of its own; the browser build has no
// threads and runs it at once (its transfers fail at once).
std::thread start_worker(std::function<void()> work);

struct HttpOutcome {
  bool ok = false;  // a 200 answer, its body taken whole
  ServiceError error;
  std::int64_t length = -1;  // the announced size (-1: none)
  std::int64_t received = 0;
};

// One blocking request (for worker threads). Errors: Cancelled; NotFound
// for a 404; Request for everything else (refused, timed out, over the cap,
// another status, a body shorter than announced), with a message for logs.
HttpOutcome http_transfer(const HttpRequest& request);

}  // namespace detail

class Http {
 public:
  explicit Http(Online& o);
  ~Http();
  // Cancels and waits for running requests (before the services go).
  void shut_down();
  // A request's thread is still at work.
  bool threads_busy() const;

  // The body of the resource at `url`. Fails at once (Validation) for an
  // address that is not http or https; later when the services are not open,
  // without a network, or as http_transfer says.
  Task<std::vector<std::uint8_t>> get(const std::string& url, const HttpLimits& limits);

 private:
  struct Running {
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::thread worker;
  };
  void reap();

  Online& o_;
  std::vector<std::unique_ptr<Running>> running_;
};

}  // namespace er::services
