// Sound sources on the silent backend: play, loop, stop, delays, one-shots,
// pitch, global pause and missing clips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform_components.h"
#include "platform/audio/audio.h"
#include "platform/headless.h"
#include "platform/files/content_files.h"
#include "platform/core/registry.h"
#include "tests/support/source_dirs.h"

namespace er {
namespace {

// Silent, and remembers what it was asked to start.
class RecordingAudio : public SilentAudioBackend {
 public:
  struct Play {
    std::string clip;
    float volume;
    bool loop;
  };
  // Both pointers aim at members of the test fixture, because the backend itself is moved into the
  // audio service and the tests keep no handle on it.
  std::vector<Play>* plays;
  bool* paused;
  int play(const std::string& clip, float volume, bool loop) override {
    plays->push_back({clip, volume, loop});
    return SilentAudioBackend::play(clip, volume, loop);
  }
  void set_paused(bool p) override { *paused = p; }
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_platform_components();
    set_content_root(er::test::fixture_dir() + "/content");
    log::clear();
    auto b = std::make_unique<RecordingAudio>();
    b->plays = &plays;
    b->paused = &backend_paused;
    audio().set_backend(std::move(b));
    src = h.world().create_object("speaker").add_component<AudioSource>();
    src->clip = "beep";  // 0.5 s
  }
  Audio& audio() { return h.world().service<Audio>(); }
  Headless h{1280, 640, 0.05f};
  std::vector<RecordingAudio::Play> plays;
  bool backend_paused = false;
  AudioSource* src = nullptr;
};

TEST_F(AudioTest, PlaysForTheClipLengthScaledByPitch) {
  EXPECT_NEAR(audio().clip_length("beep"), 0.5f, 1e-4);
  // The 0.5 s clip lasts 0.5 / pitch: at pitch 2 it ends after 0.25 s, so it is checked at 0.2 s
  // and again at 0.3 s.
  struct Case {
    float pitch, still_at, over_at;
  } cases[] = {{1, 0.45f, 0.55f}, {2, 0.2f, 0.3f}};
  for (auto c : cases) {
    src->pitch = c.pitch;
    src->play();
    EXPECT_TRUE(src->is_playing());
    h.run_seconds(c.still_at);
    EXPECT_TRUE(src->is_playing()) << c.pitch;
    h.run_seconds(c.over_at - c.still_at);
    EXPECT_FALSE(src->is_playing()) << c.pitch;
  }
}

TEST_F(AudioTest, LoopUntilStoppedAndPlayRestarts) {
  src->loop = true;
  src->volume = 0.5f;
  src->play();
  h.run_seconds(2);
  EXPECT_TRUE(src->is_playing());
  // time() is the place within the current pass of the loop, so after 2 s it is still below the
  // clip's 0.5 s.
  EXPECT_LT(src->time(), 0.5f);
  src->play();  // from the start, not a second voice
  EXPECT_EQ(audio().voice_count(), 1u);
  src->stop();
  EXPECT_FALSE(src->is_playing());
  // Two requests come from the two play() calls; the passes of the loop ask the backend for
  // nothing new.
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
}

TEST_F(AudioTest, DelaysAndOneShots) {
  src->volume = 0.8f;
  src->play_delayed(0.5f);
  EXPECT_TRUE(src->is_playing());  // waiting counts as playing
  // The last argument is a delay: this one starts at 0.2 s, ahead of the source's own play at 0.5
  // s.
  src->play_one_shot("beep", 0.5f, 0.2f);
  EXPECT_TRUE(plays.empty());
  h.run_seconds(0.25f);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);  // source volume x scale
  // The source's own play is still waiting at 0.25 s, and the one-shot does not move its time.
  EXPECT_EQ(src->time(), 0);
  h.run_seconds(0.3f);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.8f);
  // Now at 1.15 s: the one-shot ended near 0.7 s and the delayed play near 1.0 s.
  h.run_seconds(0.6f);
  EXPECT_FALSE(src->is_playing());
  EXPECT_EQ(audio().voice_count(), 0u);
}

TEST_F(AudioTest, GlobalPauseFreezesVoicesAndDelays) {
  src->play();
  src->play_one_shot("beep", 1, 0.1f);
  audio().set_paused(true);
  EXPECT_TRUE(backend_paused);
  h.run_seconds(3);
  EXPECT_TRUE(src->is_playing());
  EXPECT_EQ(plays.size(), 1u);  // the delayed one waits too
  audio().set_paused(false);
  // The one-shot's 0.1 s delay only starts to count here, as the 3 s under pause did not use it
  // up.
  h.run_seconds(0.2f);
  EXPECT_EQ(plays.size(), 2u);
  // 0.6 s of unpaused time in all, past the 0.5 s clip.
  h.run_seconds(0.4f);
  EXPECT_FALSE(src->is_playing());
}

TEST_F(AudioTest, HidingStopsAndMissingClipsAreLoggedOnce) {
  src->loop = true;
  src->play();
  src->game_object().set_active(false);
  EXPECT_EQ(audio().voice_count(), 0u);
  src->game_object().set_active(true);
  src->clip = "no_such_sound";
  src->play();
  src->play();
  EXPECT_FALSE(src->is_playing());
  EXPECT_EQ(log::count("no clip \"no_such_sound\"", LogLevel::Error), 1u);
}

TEST_F(AudioTest, PlayOnAwakeFromScene) {
  ASSERT_NE(h.load_json(R"({"objects": [{"name": "music", "components": [
      {"type": "AudioSource", "clip": "beep", "loop": true, "play_on_awake": true, "volume": 0.3}]}]})"),
            nullptr);
  EXPECT_TRUE(h.world().find_object("music")->get_component<AudioSource>()->is_playing());
  // No frame has run since the load, so the play was started by the load itself.
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);
}

}  // namespace
}  // namespace er
