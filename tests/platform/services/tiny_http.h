/*
 * Serves canned replies by path on a loopback port from one background thread. A test registers
 * replies with set(), which shares a mutex-guarded map with that thread, and builds its addresses
 * from base(). Each connection carries one request: the headers are read, the reply is copied out
 * and sent, and the socket is closed. Waits for input poll a stop flag, so the destructor can join
 * the thread.
 */
#pragma once
// A small HTTP/1.1 server for tests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace er::test {

// An HTTP/1.1 server on 127.0.0.1 that answers one connection at a time.
class TinyHttp {
 public:
  struct Reply {
    std::string body;
    std::size_t send = std::string::npos;  // bytes of the body sent before closing
    bool stall = false;                    // after those bytes, wait for the client to go
    int status = 200;
    double delay_seconds = 0;              // before the answer starts
    std::string location = "/elsewhere";   // the Location header
    std::string content_type = "application/json";
  };
  TinyHttp() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    // The port stays 0, so the kernel picks a free one; getsockname then reads it back for base().
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 8);
    // Started last, because the loop uses the listening socket at once.
    thread_ = std::thread([this] { loop(); });
  }
  ~TinyHttp() {
    stop_ = true;
    // Join before the close: the thread polls fd_ until it sees the flag.
    thread_.join();
    ::close(fd_);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void set(const std::string& path, Reply r) {
    std::lock_guard lock(m_);
    replies_[path] = std::move(r);
  }

 private:
  bool wait_readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (!stop_)
      if (::poll(&p, 1, 20) > 0) return true;
    return false;
  }
  void loop() {
    while (wait_readable(fd_)) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c >= 0) answer(c);
      if (c >= 0) ::close(c);
    }
  }
  void answer(int c) {
    std::string req;
    char buf[4096];
    while (req.find("\r\n\r\n") == std::string::npos && req.size() < 65536 && wait_readable(c)) {
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      req.append(buf, static_cast<std::size_t>(n));
    }
    const std::string method = req.substr(0, req.find(' '));
    const std::size_t at = req.find(' ') + 1;
    // For "GET /a HTTP/1.1", at is 4 and the next space is at 6, giving "/a". A query string stays
    // part of the key.
    const std::string path = req.substr(at, req.find(' ', at) - at);
    Reply r;
    bool found;
    {
      // The copy lets set() replace a reply while a slow one is still going out.
      std::lock_guard lock(m_);
      found = replies_.count(path) != 0;
      if (found) r = replies_[path];
    }
    if (!found) {
      send_all(c, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    for (auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(r.delay_seconds);
         !stop_ && std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Content-Length names the whole body even when send is smaller, so the client sees a 10-byte
    // body break off after 4.
    send_all(c, "HTTP/1.1 " + std::to_string(r.status) + " Whatever\r\nContent-Type: " + r.content_type +
                    "\r\nContent-Length: " + std::to_string(r.body.size()) + "\r\nLocation: " + r.location +
                    "\r\nConnection: close\r\n\r\n");
    if (method == "HEAD") return;
    send_all(c, r.body.substr(0, std::min(r.send, r.body.size())));
    if (r.stall)
      while (wait_readable(c) && ::recv(c, buf, sizeof buf, 0) > 0) {
      }
  }
  static void send_all(int c, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
      // A send may take only part of the data. MSG_NOSIGNAL turns a client that has gone into an
      // error return instead of a SIGPIPE.
      ssize_t n = ::send(c, s.data() + done, s.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  int fd_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex m_;
  std::map<std::string, Reply> replies_;
  std::thread thread_;
};

}  // namespace er::test
