/*
 * Hands the audio backend's calls on to C functions of the page, turning C++ strings into C
 * strings and bools into 0 or 1. Voice numbers come from play() and go back unchanged into stop()
 * and set_volume(); no record of clips or voices is kept on this side.
 */
#include "platform/backends/web/web_audio.h"

#include "platform/core/log.h"
#include "platform/files/content_files.h"

extern "C" {
int er_audio_init(const char* content_root);
int er_audio_load(const char* clip, const char* path);
int er_audio_play(const char* clip, float volume, int loop);
void er_audio_stop(int voice);
void er_audio_volume(int voice, float volume);
void er_audio_pause(int paused);
}

namespace er {

WebAudioBackend::WebAudioBackend() {
  if (!er_audio_init(content_root().c_str())) log_warning("no WebAudio in this browser: the game is silent");
}

bool WebAudioBackend::load(const std::string& clip, const std::string& path, float& length) {
  // The length is separate from the loading: a file whose header yields none can still load, with
  // length -1.
  if (!read_wav_length(path, length)) length = -1;
  if (!er_audio_load(clip.c_str(), path.c_str())) {
    log_error("sound " + path + " could not be read");
    return false;
  }
  return true;
}

int WebAudioBackend::play(const std::string& clip, float volume, bool loop) {
  return er_audio_play(clip.c_str(), volume, loop ? 1 : 0);
}
void WebAudioBackend::stop(int voice) { er_audio_stop(voice); }
void WebAudioBackend::set_volume(int voice, float volume) { er_audio_volume(voice, volume); }
void WebAudioBackend::set_paused(bool paused) { er_audio_pause(paused ? 1 : 0); }

}  // namespace er
