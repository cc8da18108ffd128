#include "platform/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/core/log.h"

namespace er {

namespace {

// The sound libraries below SDL (ALSA above all) print their own messages to
// stderr while a device opens. For that while stderr goes to a file of its
// own; what came is then logged line by line, in the log's format, as info
// (the outcome is logged as usual). At most this much of it is read.
constexpr std::size_t kMaxCapturedBytes = std::size_t{64} << 10;

// Logs what a capture file holds, line by line.
void log_captured(std::FILE* capture) {
  std::rewind(capture);
  std::string text(kMaxCapturedBytes, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), capture));
  const bool cut = std::fgetc(capture) != EOF;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) log_info("sound library: " + text.substr(at, end - at));
    at = end + 1;
  }
  if (cut) log_info("sound library: more than " + std::to_string(kMaxCapturedBytes) + " bytes; the rest is not logged");
}

template <class F>
void with_stderr_logged(F&& fn) {
  std::fflush(stderr);
  std::FILE* capture = std::tmpfile();  // made with O_EXCL and unlinked
  const int saved = capture ? ::dup(STDERR_FILENO) : -1;
  const bool redirected = saved >= 0 && ::dup2(::fileno(capture), STDERR_FILENO) >= 0;
  fn();
  if (redirected) {
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
  }
  if (saved >= 0) ::close(saved);
  if (!capture) return;
  if (redirected) log_captured(capture);
  std::fclose(capture);
}

// SDL's ALSA driver watches for devices on a thread that sleeps 100 ms at a
// time, and shutting the audio subsystem down waits for that thread to wake.
// After a failed open the shutdown runs on a thread of its own, so that the
// program goes on meanwhile; the next create() and the end of the program
// wait for it.
class AudioShutdown {
 public:
  ~AudioShutdown() { wait(); }
  void start() { thread_ = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); }); }
  void wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

AudioShutdown& audio_shutdown() {
  static AudioShutdown s;
  return s;
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::create() {
  audio_shutdown().wait();
  std::string failure;
  bool opened_subsystem = false;
  with_stderr_logged([&] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = SDL_GetError();
      return;
    }
    opened_subsystem = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) failure = Mix_GetError();
  });
  if (!failure.empty() && opened_subsystem) audio_shutdown().start();
  if (!failure.empty()) {
    log_warning("no audio device, sound is off: " + failure);
    return nullptr;
  }
  std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
  b->owner_.assign(static_cast<std::size_t>(Mix_AllocateChannels(32)), 0);
  return b;
}

SdlMixerBackend::~SdlMixerBackend() {
  Mix_HaltChannel(-1);
  for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::load(const std::string& clip, const std::string& path, float& length) {
  Mix_Chunk* c = Mix_LoadWAV(path.c_str());
  if (!c) {
    log_error("sound " + path + ": " + Mix_GetError());
    return false;
  }
  chunks_[clip] = c;
  int freq = 0, channels = 0;
  Uint16 fmt = 0;
  length = -1;
  if (Mix_QuerySpec(&freq, &fmt, &channels) && freq > 0 && channels > 0)
    length = static_cast<float>(c->alen) / static_cast<float>(freq * channels * (SDL_AUDIO_BITSIZE(fmt) / 8));
  return true;
}

int SdlMixerBackend::play(const std::string& clip, float volume, bool loop) {
  auto it = chunks_.find(clip);
  if (it == chunks_.end()) return -1;
  int ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
  if (ch < 0 || ch >= static_cast<int>(owner_.size())) return -1;
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  int v = next_voice_++;
  owner_[static_cast<std::size_t>(ch)] = v;
  return v;
}

int SdlMixerBackend::channel_of(int voice) const {
  auto it = std::find(owner_.begin(), owner_.end(), voice);
  return it == owner_.end() ? -1 : static_cast<int>(it - owner_.begin());
}

void SdlMixerBackend::stop(int voice) {
  int ch = channel_of(voice);
  if (ch < 0) return;
  owner_[static_cast<std::size_t>(ch)] = 0;
  Mix_HaltChannel(ch);
}

void SdlMixerBackend::set_volume(int voice, float volume) {
  int ch = channel_of(voice);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::set_paused(bool paused) {
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

}  // namespace er
