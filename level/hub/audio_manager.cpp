/*
 * Turns sound names into playback. A bank gives its sounds an AudioSource each at start, and the
 * hub's static Play_Sound and Stop_Sound pick one active bank and pass the name to it. Room
 * sounds, the door sound and the background sound go through these hub calls, so Play_Sound can
 * test the pause and mute switches for them. Special clips bypass the bank: the hub stores clip
 * and volume, then plays them as a one-shot after a delay.
 */
#include "level/hub/audio_manager.h"

#include "level/hub/bridge.h"
#include "platform/audio/audio.h"
#include "level/hub/global.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace er {

// ----------------------------------------------------------------- codecs

bool FieldCodec<Sound>::load(Sound& v, const Json& j, LoadContext&) {
  if (!j.is_object()) return false;
  // Built in a local, so a rejected entry leaves v as it was. Missing keys keep their defaults:
  // {"name": "a"} loads with volume 1, pitch 1 and no loop, while an unknown key or a wrong type
  // fails the whole entry.
  Sound s;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json& e = *it;
    if (k == "name" && e.is_string()) s.name = e.get<std::string>();
    else if (k == "clip" && e.is_string()) s.clip = e.get<std::string>();
    else if (k == "volume" && e.is_number()) s.volume = e.get<float>();
    else if (k == "pitch" && e.is_number()) s.pitch = e.get<float>();
    else if (k == "loop" && e.is_boolean()) s.loop = e.get<bool>();
    else return false;
  }
  v = std::move(s);
  return true;
}

Json FieldCodec<Sound>::save(const Sound& v) {
  return Json{{"name", v.name}, {"clip", v.clip}, {"volume", v.volume}, {"pitch", v.pitch}, {"loop", v.loop}};
}

bool FieldCodec<std::optional<std::string>>::load(std::optional<std::string>& v, const Json& j, LoadContext&) {
  if (j.is_null()) v.reset();
  else if (j.is_string()) v = j.get<std::string>();
  else return false;
  return true;
}

// ------------------------------------------------------------ sound bank

Ref<er::Global> AudioManager::Global;
bool AudioManager::sound_initialized = false;

void AudioManager::set_program_start_values() {
  Global = nullptr;
  sound_initialized = false;
}

void AudioManager::describe(Describe<AudioManager>& d) {
  d.field("sounds", &AudioManager::sounds)
      .op("Play_Sound", &AudioManager::Play_Sound)
      .op("Stop_Sound", &AudioManager::Stop_Sound)
      .op("play_bg_snd", &AudioManager::play_bg_snd);
}

void AudioManager::start() {
  // Taken by reference so that the source is kept in the bank's own entry; while that source is
  // null, playing or stopping the name does nothing.
  for (Sound& s : sounds) {
    auto* src = game_object().add_component<AudioSource>();
    src->clip = s.clip;
    src->volume = s.volume;
    src->pitch = s.pitch;
    src->loop = s.loop;
    src->play_on_awake = false;
    s.source = src;
  }
  sound_initialized = true;
  Global = er::Global::of(game_object());
}

void AudioManager::on_enable() {
  // The flag is shared by all banks, so an enable before any bank has started schedules nothing;
  // later ones ask for the background sound after one second.
  if (sound_initialized) invoke("play_bg_snd", 1.0f);
}

Sound* AudioManager::find(const std::string& name) {
  // The first match wins, so a duplicate name further down is not reached.
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  log_warning("Sound:" + name + "not found!");
  return nullptr;
}

void AudioManager::Play_Sound(const std::string& name) {
  if (Sound* s = find(name))
    if (s->source) s->source->play();
}

void AudioManager::Stop_Sound(const std::string& name) {
  if (Sound* s = find(name))
    if (s->source) s->source->stop();
}

// Takes the hub's route instead of this bank's own list, so the music switch and the audio pause
// still apply.
void AudioManager::play_bg_snd() { er::Global::Play_Sound("Bg_snd"); }

bool AudioManager::is_playing(const std::string& name) const {
  for (const Sound& s : sounds)
    if (s.name == name) return s.source && s.source->is_playing();
  return false;
}

namespace {
// The open level's own bank when it has an active one, else the first active
// bank of the loaded scenes (the main scene's, outside a level).
AudioManager* active_bank() {
  if (!World::has_current()) return nullptr;
  const Scene* level = er::Global::Current_Canvas ? er::Global::Current_Canvas->scene() : nullptr;
  AudioManager* first = nullptr;
  for (AudioManager* a : World::current().find_all_components<AudioManager>()) {
    if (!a->is_active_and_enabled()) continue;
    if (level && a->game_object().scene() == level) return a;
    // Kept only as a fallback; the search goes on because the level's own bank may come later.
    if (!first) first = a;
  }
  return first;
}
}  // namespace

// ------------------------------------------------------ hub sound calls

void Global::Play_Sound(const std::string& name) {
  if (!World::has_current() || bridge::audio_paused(World::current())) return;
  // Only Bg_snd follows bg_music; other names follow vfx_sound. With bg_music off and vfx_sound
  // on, Bg_snd is dropped and Dooropen_snd still plays.
  if (name == "Bg_snd" ? !bg_music : !vfx_sound) return;
  if (AudioManager* bank = active_bank()) bank->Play_Sound(name);
}

// Tests no switch, so a sound already playing can be stopped after its switch is turned off.
void Global::Stop_Sound(const std::string& name) {
  if (AudioManager* bank = active_bank()) bank->Stop_Sound(name);
}

void Global::Spcl_Sound_advanced(const std::string& clip, float volume, float delay) {
  if (!vfx_sound) return;
  // The delayed call carries no arguments, so clip and volume wait in these fields; a new request
  // before it fires replaces them.
  current_spcl_snd = clip;
  current_spcl_snd_vol = volume;
  invoke("Spcl_Sound_play", delay);
}

void Global::Spcl_Sound_play() {
  // Tested again because the switch may have changed during the delay.
  if (!vfx_sound) return;
  bridge::play_one_shot(&game_object(), current_spcl_snd, current_spcl_snd_vol);
}

// ------------------------------------------------------- scene players

void GlobalSound::describe(Describe<GlobalSound>& d) {
  d.field("bg_Sound", &GlobalSound::bg_Sound)
      .op("play_Sound", &GlobalSound::play_Sound)
      .op("Stop_Sound", &GlobalSound::Stop_Sound);
}

void GlobalSound::on_enable() {
  Global = er::Global::of(game_object());
  if (bg_Sound) er::Global::Play_Sound(*bg_Sound);
}

void GlobalSound::on_disable() {
  if (bg_Sound) er::Global::Stop_Sound(*bg_Sound);
}

void GlobalSound::play_Sound(const std::string& name) { er::Global::Play_Sound(name); }
void GlobalSound::Stop_Sound(const std::string& name) { er::Global::Stop_Sound(name); }

void AudioPlay::describe(Describe<AudioPlay>& d) {
  d.field("spcl_open_snd", &AudioPlay::spcl_open_snd)
      .field("volume", &AudioPlay::volume)
      .field("sound_delay_time", &AudioPlay::sound_delay_time)
      .op("play_sound", &AudioPlay::play_sound)
      .op("mouse_disable_fun", &AudioPlay::mouse_disable_fun)
      .op("mouse_enable_fun", &AudioPlay::mouse_enable_fun);
}

void AudioPlay::start() { Global = er::Global::of(game_object()); }

void AudioPlay::play_sound() {
  if (spcl_open_snd.empty()) {
    // The bank sound is reached through a static call, so this path needs no hub and uses neither
    // volume nor delay.
    er::Global::Play_Sound("Dooropen_snd");
    return;
  }
  if (Global) Global->Spcl_Sound_advanced(spcl_open_snd, volume, sound_delay_time);
  else log_error("AudioPlay on " + game_object().path() + ": no level hub");
}

void AudioPlay::mouse_disable_fun() {
  // The flag is static, so it stays off until something sets it back, even if this component goes
  // away.
  er::Global::mouse_enabled = false;
  log_info("Global.mouse_enabled=falseFalse");
}

void AudioPlay::mouse_enable_fun() {
  er::Global::mouse_enabled = true;
  log_info("Global.mouse_enabled=trueTrue");
}

}  // namespace er
