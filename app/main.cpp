// The game program. Until the window exists it runs a scene headless for a
// few seconds and prints the log.
#include <cstdio>
#include <string>

#include "platform/headless.h"
#include "platform/registry.h"

namespace {

// Logs once a second, so that a headless run shows the frame loop working.
class Heartbeat : public er::Component {
  ER_COMPONENT(Heartbeat, er::Component)
 public:
  std::string message = "tick";
  static void describe(er::Describe<Heartbeat>& d) {
    d.field("message", &Heartbeat::message).op("beat", &Heartbeat::beat);
  }
  void start() override { invoke_repeating("beat", 1.0f, 1.0f); }
  void beat() { er::log_info(message + " " + std::to_string(++count_)); }

 private:
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  er::component_registry().add<Heartbeat>();
  std::string scene = argc > 1 ? argv[1] : std::string(ER_CONTENT_DIR) + "/scenes/demo.json";
  er::Headless h;
  if (!h.load(scene)) return 1;
  h.run_seconds(3.0f);
  std::printf("ran %llu frames of %s headless\n", static_cast<unsigned long long>(h.world().time().frame_count),
              scene.c_str());
  return 0;
}
