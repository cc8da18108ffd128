#pragma once
// Sound: clips by name (WAV or OGG under content/), sources that play them
// once, looped, as one-shots or after a delay, and a global pause. The Audio
// service keeps the state of every voice on the frame loop; a backend makes
// the sound (silent for tests and machines without a device, SDL_mixer in
// platform/sdl/).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace er {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Loads a clip file; its length in seconds (< 0 when unknown).
  virtual bool load(const std::string& clip, const std::string& path, float& length) = 0;
  // Starts a loaded clip; a voice handle (>= 0) or -1.
  virtual int play(const std::string& clip, float volume, bool loop) = 0;
  virtual void stop(int voice) = 0;
  virtual void set_volume(int voice, float volume) = 0;
  virtual void set_paused(bool paused) = 0;
};

// Seconds of sound in a PCM WAV file; false when it is not one.
bool read_wav_length(const std::string& path, float& seconds);

// Makes no sound; lengths come from WAV headers (1 s when unknown).
class SilentAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  bool load(const std::string& clip, const std::string& path, float& length) override;
  int play(const std::string&, float, bool) override { return next_++; }
  void stop(int) override {}
  void set_volume(int, float) override {}
  void set_paused(bool) override {}

 private:
  int next_ = 0;
};

class AudioSource;

class Audio : public Service {
 public:
  explicit Audio(World& w);
  ~Audio() override;

  void set_backend(std::unique_ptr<AudioBackend> b);
  AudioBackend& backend() { return *backend_; }

  // Path of a clip under content/ (".wav", then ".ogg"); empty when none.
  static std::string clip_path(const std::string& clip);
  // Loads (once) and tells whether the clip exists; a missing clip is logged once.
  bool has_clip(const std::string& clip);
  float clip_length(const std::string& clip);

  // Starts a voice after `delay` seconds of unpaused real time; 0 when the clip is missing.
  std::uint64_t play(const std::string& clip, float volume, float pitch, bool loop, float delay,
                     const AudioSource* owner = nullptr);
  void stop(std::uint64_t voice);
  void stop_all_of(const AudioSource* owner);
  bool is_playing(std::uint64_t voice) const;
  // Seconds played (pitch-scaled), 0 before a delayed voice starts.
  float voice_time(std::uint64_t voice) const;
  void set_voice_volume(std::uint64_t voice, float volume);
  std::size_t voice_count() const { return voices_.size(); }

  // Pauses every sound (voices and their delays stand still).
  void set_paused(bool paused);
  bool paused() const { return paused_; }

  // Advances voices by real seconds (the frame loop calls it each frame).
  void advance(float seconds);

  void on_component_destroyed(Component& c) override;

 private:
  struct Voice {
    std::uint64_t id;
    const AudioSource* owner;
    std::string clip;
    float volume, pitch;
    bool loop;
    float delay;
    float elapsed = 0;
    float length;
    int backend_voice = -1;
  };
  struct Clip {
    bool ok = false;
    float length = -1;
  };
  void start(Voice& v);
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::unordered_map<std::string, Clip> clips_;
  std::vector<Voice> voices_;
  std::uint64_t next_id_ = 1;
  bool paused_ = false;
};

// Plays a clip by name at its object.
class AudioSource : public Component {
  ER_COMPONENT(AudioSource, Component)
 public:
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool play_on_awake = false;
  bool mute = false;

  static void describe(Describe<AudioSource>& d);
  void on_enable() override;
  void on_disable() override;

  // Plays `clip` from the start (replacing what this source's play started).
  void play();
  void play_delayed(float seconds);
  // A clip over what plays, at a volume scale, optionally after a delay.
  void play_one_shot(const std::string& one_shot_clip, float volume_scale = 1, float delay = 0);
  // Stops everything this source plays, one-shots included.
  void stop();
  bool is_playing() const;
  float time() const;
  // Applies a changed volume or mute to what plays.
  void set_volume(float v);
  void set_mute(bool m);

 private:
  void play_op() { play(); }
  void stop_op() { stop(); }
  void one_shot_op(const std::string& c) { play_one_shot(c); }
  float effective_volume(float scale) const { return mute ? 0.0f : volume * scale; }
  Audio* audio() const;
  std::uint64_t main_voice_ = 0;
};

}  // namespace er
