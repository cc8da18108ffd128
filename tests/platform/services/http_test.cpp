// HTTP GET into memory against a server on 127.0.0.1: bodies, redirects
// (http and https only), the size cap, the time limit and refusals.
#include "services_fixture.h"
#include "tiny_http.h"

#include "platform/services/http.h"

namespace er::services {
namespace {

using test::TinyHttp;
using Reply = TinyHttp::Reply;

class HttpTest : public ServicesTest {
 protected:
  Result<std::vector<std::uint8_t>> get(const std::string& url, HttpLimits limits = {1000, 5, 3}) {
    return finish(online().http().get(url, limits));
  }
  static std::string text(const Result<std::vector<std::uint8_t>>& r) {
    return r.ok() ? std::string(r.value().begin(), r.value().end()) : "error: " + r.error().message;
  }
};

TEST_F(HttpTest, GetsBodiesFollowsHttpRedirectsAndRefusesTheRest) {
  TinyHttp server;
  server.set("/feed", Reply{"{\"a\":1}"});
  server.set("/moved", Reply{"", std::string::npos, false, 302, 0, server.base() + "/feed"});
  server.set("/to_ftp", Reply{"", std::string::npos, false, 302, 0, "ftp://127.0.0.1/feed"});
  server.set("/big", Reply{std::string(2000, 'x')});
  server.set("/slow", Reply{"late", std::string::npos, false, 200, 2.0});
  server.set("/short", Reply{std::string(500, 'x'), 100});
  server.set("/teapot", Reply{"no", std::string::npos, false, 418});

  struct Case {
    std::string path;
    HttpLimits limits;
    std::string expect;  // the body, or "error: " and the start of the message
  };
  const Case cases[] = {
      {"/feed", {1000, 5, 3}, "{\"a\":1}"},
      {"/moved", {1000, 5, 3}, "{\"a\":1}"},
      {"/moved", {1000, 5, 0}, "error: the server answered 302"},
      {"/to_ftp", {1000, 5, 3}, "error: Protocol \"ftp\" not supported"},
      {"/big", {1000, 5, 3}, "error: the content is larger than allowed"},
      {"/short", {1000, 5, 3}, "error: "},
      {"/teapot", {1000, 5, 3}, "error: the server answered 418"},
      {"/none", {1000, 5, 3}, "error: no such content"},
      {"/slow", {1000, 0.3, 3}, "error: Operation timed out"},  // last: the server is busy with it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(text(get(server.base() + c.path, c.limits)).substr(0, c.expect.size()), c.expect);
  }

  // Refused before any transfer: not http(s) at once, no network on the answer.
  auto t = online().http().get("file:///etc/passwd", {});
  ASSERT_TRUE(t.failed());
  EXPECT_EQ(t.error().kind, ErrorKind::Validation);
  device().set_reachable(false);
  auto offline = get(server.base() + "/feed");
  EXPECT_EQ(offline.error().message, "no network connection");
}

}  // namespace
}  // namespace er::services
