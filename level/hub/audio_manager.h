#pragma once
// The sound bank: named sounds played and stopped by name, and two small
// components that play bank sounds from scenes and animation events.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace er {

class AudioSource;
class Global;

// One named sound of a bank (set in the scene).
struct Sound {
  std::string name;  // compared exactly, case included
  std::string clip;  // audio clip name
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  // The player made for it when the bank starts.
  Ref<AudioSource> source;
};

template <>
struct FieldCodec<Sound> {
  static constexpr const char* type_name = "sound";
  // {"name": .., "clip": .., "volume": .., "pitch": .., "loop": ..}
  static bool load(Sound& v, const Json& j, LoadContext& ctx);
  static void copy(Sound& d, const Sound& s, const CloneContext&) {
    d = s;
    d.source = nullptr;
  }
  static Json save(const Sound& v);
};

// A text that may be missing (null in the scene).
template <>
struct FieldCodec<std::optional<std::string>> {
  static constexpr const char* type_name = "string or null";
  static bool load(std::optional<std::string>& v, const Json& j, LoadContext&);
  static void copy(std::optional<std::string>& d, const std::optional<std::string>& s, const CloneContext&) { d = s; }
  static Json save(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }
};

class AudioManager : public Component {
  ER_COMPONENT(AudioManager, Component)
 public:
  std::vector<Sound> sounds;

  // The hub of the level that holds the bank.
  static Ref<er::Global> Global;
  // Set once any bank has started in this run.
  static bool sound_initialized;
  static void set_program_start_values();

  static void describe(Describe<AudioManager>& d);
  void start() override;
  void on_enable() override;

  void Play_Sound(const std::string& name);
  void Stop_Sound(const std::string& name);
  void play_bg_snd();

  // Whether the named sound is playing (false for an unknown name).
  bool is_playing(const std::string& name) const;

 private:
  Sound* find(const std::string& name);
};

// A room sound that plays while its object is active.
class GlobalSound : public Component {
  ER_COMPONENT(GlobalSound, Component)
 public:
  std::optional<std::string> bg_Sound;
  Ref<er::Global> Global;

  static void describe(Describe<GlobalSound>& d);
  void on_enable() override;
  void on_disable() override;
  void play_Sound(const std::string& name);
  void Stop_Sound(const std::string& name);
};

// An opening sound and input switches for animation events.
class AudioPlay : public Component {
  ER_COMPONENT(AudioPlay, Component)
 public:
  std::string spcl_open_snd;  // clip name; empty: none
  float volume = 1;
  float sound_delay_time = 0;
  Ref<er::Global> Global;

  static void describe(Describe<AudioPlay>& d);
  void start() override;
  void play_sound();
  void mouse_disable_fun();
  void mouse_enable_fun();
};

}  // namespace er
