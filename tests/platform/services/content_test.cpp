// The content catalog: size queries, downloads from a folder and from a
// local HTTP server (also one that drops the connection), loading and
// unloading cached scenes.
#include "services_fixture.h"
#include "tiny_http.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/services/content_catalog.h"

namespace er::services {
using test::TinyHttp;
namespace {

// Files in the cache folder beside the cached scenes.
std::vector<std::string> leftovers(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  // With the error_code overload a folder that cannot be opened gives an end iterator instead of
  // an exception, so a cache folder that was never created yields an empty list.
  std::error_code ec;
  // Only the last extension counts: "Game4_1.json.part" has the extension ".part" and is reported,
  // while a finished "Game4_1.json" is not.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().extension() != ".json") out.push_back(e.path().filename().string());
  return out;
}

// The name is pasted in unescaped, so it must hold no quotes or backslashes. "level_a" gives a
// root "level_a_root" with one child, found in the world as "level_a_root/inner".
std::string scene_text(const std::string& name) {
  return R"({"name":")" + name + R"(","objects":[{"name":")" + name + R"(_root","children":[{"name":"inner"}]}]})";
}

class ContentTest : public ServicesTest {
 protected:
  ContentCatalog& content() { return online().content(); }
  std::filesystem::path cache(const std::string& key) { return content().cache_folder() / (key + ".json"); }
  // The source is handed over when the services open, so it is set before restart(). That destroys
  // the old world: references taken from online() earlier must not be used afterwards.
  void use_source(const std::string& source) {
    settings_.content_source = source;
    restart();
  }
};

TEST_F(ContentTest, FolderScenesDownloadWithProgressThenLoadAndUnload) {
  const auto source = dir_ / "source";
  std::filesystem::create_directories(source);
  // JSON allows trailing whitespace, so the padding takes the file past 300,000 bytes without
  // changing the scene it describes.
  const std::string text = scene_text("level_a") + std::string(300000, ' ');
  // The temporary stream closes at the end of the statement, so the whole file is on disk before
  // the catalog looks for it.
  std::ofstream(source / "Game1_1.json") << text;
  use_source(source.string());

  // Failing at once, and failing in the answer.
  for (const char* bad : {"../x", "a/b", ""}) {
    // No frame is stepped before the check: a malformed key has to fail in the call itself. A
    // well-formed key that does not exist is still pending after the call and becomes NotFound
    // only once frames run.
    auto t = content().download_size(bad);
    EXPECT_TRUE(t.failed()) << bad;
  }
  auto missing = content().download_size("Game1_9");
  EXPECT_FALSE(missing.done());
  EXPECT_EQ(finish(missing).error().kind, ErrorKind::NotFound);
  EXPECT_EQ(finish(content().download("Game1_9").task()).error().kind,
            ErrorKind::NotFound);

  EXPECT_EQ(finish(content().download_size("Game1_1")).value(), static_cast<std::int64_t>(text.size()));
  auto d = content().download("Game1_1");
  std::vector<float> seen;
  // Progress is read before each step, so seen holds the values in frame order.
  er::test::step_until([&d] { return d.done(); }, [&] {
    seen.push_back(d.progress());
    step();
  }, er::test::kWallWaitSeconds, std::chrono::microseconds(200));
  ASSERT_TRUE(d.done());
  EXPECT_TRUE(d.task().ok());
  EXPECT_EQ(d.progress(), 1.f);
  // Equal neighbours count as sorted, so frames without news are fine; only progress that falls
  // back fails.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_TRUE(content().is_cached("Game1_1"));
  EXPECT_EQ(finish(content().download_size("Game1_1")).value(), 0);
  device().set_reachable(false);  // what is cached needs no network
  EXPECT_EQ(finish(content().download_size("Game1_1")).value(), 0);

  auto loaded = finish(content().load_scene("Game1_1")).value();
  ASSERT_TRUE(loaded.valid());
  EXPECT_NE(world().find_path("level_a_root/inner"), nullptr);
  // A handle kept from an earlier scene at the same address unloads nothing.
  auto stale = loaded;
  // The copy differs from the real handle in its serial alone, so NotFound here shows that the
  // serial takes part in the match.
  stale.serial += 1;
  EXPECT_EQ(finish(content().unload_scene(stale)).error().kind, ErrorKind::NotFound);
  EXPECT_NE(world().find_path("level_a_root/inner"), nullptr);
  ASSERT_TRUE(finish(content().unload_scene(loaded)).ok());
  EXPECT_FALSE(loaded.valid());
  EXPECT_EQ(world().find_path("level_a_root/inner"), nullptr);
  EXPECT_EQ(finish(content().load_scene("Game1_9")).error().kind, ErrorKind::NotFound);

  // The same query answered 0 just above with the network off, so the Request error can come only
  // from this injected failure. The final 1 limits it to one request.
  requests().fail(Op::ContentSize, {ErrorKind::Request, 0, "offline"}, 1);
  EXPECT_EQ(finish(content().download_size("Game1_1")).error().kind, ErrorKind::Request);
}

TEST_F(ContentTest, HttpDownloadsAndABrokenConnection) {
  TinyHttp server;
  const std::string text = scene_text("level_b");
  server.set("/Game2_1.json", {text});
  server.set("/Game2_2.json", {std::string(30000, 'x'), 12000});  // the connection drops at 40%
  server.set("/Game2_3.json", {std::string(80000, 'x')});            // over the cap
  server.set("/Game2_4.json", {"<html>moved</html>", std::string::npos, false, 301});
  // The cap lies between the two bodies: 30000 bytes pass it, so Game2_2 fails for its dropped
  // connection, while 80000 bytes do not. It has to be set before use_source() reopens the
  // services.
  settings_.max_download_bytes = 60000;
  // This source ends in a slash and the one in the cancelling test does not; both must lead to the
  // same kind of path on the server.
  use_source(server.base() + "/");

  EXPECT_EQ(finish(content().download_size("Game2_1")).value(), static_cast<std::int64_t>(text.size()));
  EXPECT_EQ(finish(content().download_size("Game2_9")).error().kind, ErrorKind::NotFound);
  auto ok = content().download("Game2_1");
  ASSERT_TRUE(finish(ok.task()).ok());
  std::ifstream in(cache("Game2_1"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), text);
  EXPECT_TRUE(finish(content().load_scene("Game2_1")).ok());

  struct Case {
    const char* key;
    ErrorKind kind;
  };
  // Each failure is checked twice on disk: exists() looks for the scene under its final name,
  // leftovers() for a partial file under another one. Game2_1.json, cached earlier, has the .json
  // extension and so does not disturb the second check.
  for (const Case& c : {Case{"Game2_2", ErrorKind::Request}, Case{"Game2_3", ErrorKind::Request},
                        Case{"Game2_4", ErrorKind::Request}, Case{"Game2_9", ErrorKind::NotFound}}) {
    EXPECT_EQ(finish(content().download(c.key).task()).error().kind, c.kind) << c.key;
    EXPECT_FALSE(std::filesystem::exists(cache(c.key))) << c.key;
    EXPECT_EQ(leftovers(content().cache_folder()), std::vector<std::string>{}) << c.key;
  }
  device().set_reachable(false);
  // The key that gave NotFound above gives Request with the network off, so callers cannot take a
  // Request error as news about whether the content exists.
  EXPECT_EQ(finish(content().download("Game2_9").task()).error().kind, ErrorKind::Request);
  EXPECT_TRUE(finish(content().download("Game2_1").task()).ok());  // cached already
}

// Links a stranger planted where the session and a download were written
// through fixed temporary names: neither writer follows them.
TEST_F(ContentTest, SessionAndDownloadsNeverFollowAPlantedLink) {
  const auto source = dir_ / "source";
  std::filesystem::create_directories(source);
  std::ofstream(source / "Game4_1.json") << scene_text("level_d");
  use_source(source.string());
  const auto victim = dir_ / "victim";
  std::ofstream(victim) << "keep me";
  // Creating a symlink does not create its parent folders, so the cache folder must exist before
  // the link is placed in it.
  std::filesystem::create_directories(content().cache_folder());
  const auto session = online().services_folder() / "session.json";
  std::filesystem::create_symlink(victim, session.string() + ".tmp");
  std::filesystem::create_symlink(victim, cache("Game4_1").string() + ".part");

  // Signing in writes the session and the next line writes the scene, so both come after the links
  // are in place.
  sign_in();
  ASSERT_TRUE(finish(content().download("Game4_1").task()).ok());
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  for (const auto& written : {session, cache("Game4_1")}) {
    SCOPED_TRACE(written.string());
    // Both checks are needed: is_regular_file() follows links and would accept a link to a regular
    // file, while is_symlink() looks at the path itself.
    EXPECT_FALSE(std::filesystem::is_symlink(written));
    EXPECT_TRUE(std::filesystem::is_regular_file(written));
  }
  struct stat st {};
  ASSERT_EQ(::stat(session.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(finish(content().load_scene("Game4_1")).ok());
}

TEST_F(ContentTest, ReleasingARunningDownloadCancelsIt) {
  TinyHttp server;
  // Only 1000 of the 50000 bytes arrive, so progress stands at 0.02 and the download is still
  // running when it is released.
  server.set("/Game3_1.json", {std::string(50000, 'x'), 1000, true});
  use_source(server.base());
  auto d = content().download("Game3_1");
  er::test::step_until([&d] { return d.progress() != 0; }, [this] { step(); });
  EXPECT_FLOAT_EQ(d.progress(), 1000.f / 50000.f);
  EXPECT_FALSE(d.done());
  content().release(d);
  EXPECT_FALSE(d.valid());
  // The files are checked only after this wait; before it the transfer could still be busy in the
  // cache folder.
  content().shut_down();  // waits for the transfer to end
  EXPECT_FALSE(std::filesystem::exists(cache("Game3_1")));
  EXPECT_EQ(leftovers(content().cache_folder()), std::vector<std::string>{});
}

}  // namespace
}  // namespace er::services
