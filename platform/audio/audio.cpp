/*
 * Keeps a list of voices and moves them forward with real time, while a replaceable backend makes
 * the sound. AudioSource asks the Audio service for a voice and keeps the id of its main one;
 * Audio loads the clip on first use, starts the backend voice at once or after the delay, and
 * drops the voice when its length has passed. Ids belong to Audio and start at 1, so 0 means no
 * voice; backend handles are separate and are -1 until a voice has started.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "platform/core/log.h"
#include "platform/files/content_files.h"

namespace er {
namespace {

// WAV numbers are little-endian whatever the machine. Widening each byte before the shift keeps
// the top one from overflowing a signed int: 44 AC 00 00 gives 44100.
std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

}  // namespace

bool read_wav_length(const std::string& path, float& seconds) {
  std::ifstream in(path, std::ios::binary);
  unsigned char hdr[12];
  if (!in.read(reinterpret_cast<char*>(hdr), 12)) return false;
  if (std::string(reinterpret_cast<char*>(hdr), 4) != "RIFF" || std::string(reinterpret_cast<char*>(hdr + 8), 4) != "WAVE")
    return false;
  std::uint32_t byte_rate = 0;
  unsigned char ch[8];
  while (in.read(reinterpret_cast<char*>(ch), 8)) {
    std::string id(reinterpret_cast<char*>(ch), 4);
    std::uint32_t size = le32(ch + 4);
    if (id == "fmt " && size >= 16) {
      unsigned char f[16];
      if (!in.read(reinterpret_cast<char*>(f), 16)) return false;
      byte_rate = le32(f + 8);
      // Skips what is left of the chunk, plus the padding byte that follows an odd size. A format
      // chunk of 18 bytes leaves 2 to skip.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (id == "data") {
      // The byte rate comes from the format chunk, so sound data found before it cannot be
      // measured.
      if (byte_rate == 0) return false;
      // For example, 352800 bytes at 176400 bytes per second last 2 seconds.
      seconds = static_cast<float>(size) / static_cast<float>(byte_rate);
      return true;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return false;
}

bool SilentAudioBackend::load(const std::string&, const std::string& path, float& length) {
  // Files that are not readable WAV, such as OGG, count as one second, so voices playing them
  // still come to an end.
  if (!read_wav_length(path, length)) length = 1.0f;
  return true;
}

Audio::Audio(World& w) : world_(w), backend_(std::make_unique<SilentAudioBackend>()) {
  // Unscaled time keeps sound running when the game's time scale changes; only set_paused stops
  // the voices.
  w.add_phase_hook(Phase::EndOfFrame, [this] { advance(world_.time().unscaled_delta_time); });
}

Audio::~Audio() = default;

void Audio::set_backend(std::unique_ptr<AudioBackend> b) {
  for (auto& v : voices_)
    if (v.backend_voice >= 0) backend_->stop(v.backend_voice);
  backend_ = b ? std::move(b) : std::make_unique<SilentAudioBackend>();
  // Forgetting the clips makes has_clip load each one again into the new backend. Voices still in
  // their delay are left for advance() to start.
  clips_.clear();
  for (auto& v : voices_) {
    v.backend_voice = -1;
    if (v.delay <= 0 && has_clip(v.clip)) start(v);
  }
  backend_->set_paused(paused_);
}

std::string Audio::clip_path(const std::string& clip) { return find_content_file(clip, {".wav", ".ogg", ".WAV", ".OGG"}); }

bool Audio::has_clip(const std::string& clip) {
  // Failures are remembered as well, so a missing clip is searched for and logged once until the
  // backend changes.
  auto it = clips_.find(clip);
  if (it != clips_.end()) return it->second.ok;
  Clip c;
  std::string path = clip_path(clip);
  if (clip.empty()) {
    log_error("audio: a sound was played without a clip name");
  } else if (path.empty()) {
    log_error("audio: no clip \"" + clip + "\" (.wav or .ogg) under " + content_root());
  } else {
    c.ok = backend_->load(clip, path, c.length);
    if (!c.ok) log_error("audio: cannot load " + path);
  }
  clips_[clip] = c;
  return c.ok;
}

// has_clip has to run first, as it fills the entry that is read here.
float Audio::clip_length(const std::string& clip) { return has_clip(clip) ? clips_[clip].length : 0.0f; }

std::uint64_t Audio::play(const std::string& clip, float volume, float pitch, bool loop, float delay,
                          const AudioSource* owner) {
  if (!has_clip(clip)) return 0;
  Voice v{next_id_++, owner, clip, std::clamp(volume, 0.0f, 1.0f), pitch > 0 ? pitch : 1.0f, loop,
          std::max(0.0f, delay), 0, clips_[clip].length};
  // Started before it is copied into the list, so the stored voice carries its backend handle.
  if (v.delay <= 0) start(v);
  voices_.push_back(v);
  return v.id;
}

void Audio::start(Voice& v) {
  v.backend_voice = backend_->play(v.clip, v.volume, v.loop);
  // Repeats the pause so that a voice started while everything is paused also stands still.
  if (paused_) backend_->set_paused(true);
}

void Audio::stop(std::uint64_t id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
  if (it == voices_.end()) return;
  if (it->backend_voice >= 0) backend_->stop(it->backend_voice);
  voices_.erase(it);
}

void Audio::stop_all_of(const AudioSource* owner) {
  // Ids are collected first because stop() erases from voices_, which would break a loop over it.
  std::vector<std::uint64_t> ids;
  for (auto& v : voices_)
    if (v.owner == owner) ids.push_back(v.id);
  for (auto id : ids) stop(id);
}

bool Audio::is_playing(std::uint64_t id) const {
  // A voice still waiting out its delay counts as playing.
  return id && std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
}

float Audio::voice_time(std::uint64_t id) const {
  for (auto& v : voices_)
    if (v.id == id) return v.elapsed;
  return 0;
}

void Audio::set_voice_volume(std::uint64_t id, float volume) {
  for (auto& v : voices_)
    if (v.id == id) {
      v.volume = std::clamp(volume, 0.0f, 1.0f);
      // A delayed voice has no backend handle yet; it takes the stored volume when it starts.
      if (v.backend_voice >= 0) backend_->set_volume(v.backend_voice, v.volume);
    }
}

void Audio::set_paused(bool p) {
  if (p == paused_) return;
  paused_ = p;
  backend_->set_paused(p);
}

void Audio::advance(float dt) {
  if (paused_ || dt <= 0) return;
  for (std::size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    if (v.delay > 0) {
      v.delay -= dt;
      if (v.delay > 0) {
        ++i;
        continue;
      }
      // The part of the frame beyond the delay is already playing time. With a delay of 0.1, a
      // frame of 0.25 and pitch 2, elapsed starts at 0.3.
      float over = -v.delay;
      v.delay = 0;
      start(v);
      v.elapsed = over * v.pitch;
    } else {
      v.elapsed += dt * v.pitch;
    }
    // A voice of unknown length (zero or less) does not end here; it stays until it is stopped.
    if (v.length > 0 && v.elapsed >= v.length) {
      if (v.loop) {
        // Keeps the remainder, so a 2 s loop at 2.1 continues from 0.1, even if a long frame spans
        // several rounds.
        v.elapsed = std::fmod(v.elapsed, v.length);
      } else {
        if (v.backend_voice >= 0) backend_->stop(v.backend_voice);
        voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
        // The next voice has moved into this index, so i must not advance.
        continue;
      }
    }
    ++i;
  }
}

void Audio::on_component_destroyed(Component& c) {
  // Voices keep a plain pointer to their source, so they are removed along with it.
  if (auto* s = dynamic_cast<AudioSource*>(&c)) stop_all_of(s);
}

// ---------------------------------------------------------------- source

void AudioSource::describe(Describe<AudioSource>& d) {
  d.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("play_on_awake", &AudioSource::play_on_awake)
      .field("mute", &AudioSource::mute)
      .op("play", &AudioSource::play_op)
      .op("stop", &AudioSource::stop_op)
      .op("play_one_shot", &AudioSource::one_shot_op);
}

Audio* AudioSource::audio() const { return &world().service<Audio>(); }

void AudioSource::on_enable() {
  if (play_on_awake && !clip.empty()) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::play() { play_delayed(0); }

void AudioSource::play_delayed(float seconds) {
  Audio* a = audio();
  // Replaces only the main voice; one-shots from this source play on.
  if (main_voice_) a->stop(main_voice_);
  main_voice_ = a->play(clip, effective_volume(1), pitch, loop, seconds, this);
}

void AudioSource::play_one_shot(const std::string& one_shot_clip, float volume_scale, float delay) {
  // The id is not kept, so is_playing(), time() and set_volume() do not follow one-shots, though
  // stop() ends them.
  audio()->play(one_shot_clip, effective_volume(volume_scale), pitch, false, delay, this);
}

void AudioSource::stop() {
  // on_disable also leads here, possibly when no world is current and there is no service to ask.
  if (!World::has_current()) return;
  if (Audio* a = world().find_service<Audio>()) a->stop_all_of(this);
  main_voice_ = 0;
}

bool AudioSource::is_playing() const {
  Audio* a = world().find_service<Audio>();
  return a && a->is_playing(main_voice_);
}

float AudioSource::time() const {
  Audio* a = world().find_service<Audio>();
  return a ? a->voice_time(main_voice_) : 0.0f;
}

void AudioSource::set_volume(float v) {
  volume = v;
  if (Audio* a = world().find_service<Audio>()) a->set_voice_volume(main_voice_, effective_volume(1));
}

void AudioSource::set_mute(bool m) {
  mute = m;
  // Passing the unchanged volume makes set_volume apply the new mute state; the field itself keeps
  // its value for unmuting.
  set_volume(volume);
}

}  // namespace er
