#pragma once
// WebAudio behind the audio backend: clips decoded by the page's audio
// context from the packaged content, one buffer source per voice.
#include <string>

#include "platform/audio/audio.h"

namespace er {

class WebAudioBackend : public AudioBackend {
 public:
  // Makes the page's audio context (it waits for the player's first tap) and
  // starts decoding the content's sounds.
  WebAudioBackend();
  const char* name() const override { return "WebAudio"; }
  // The length of a WAV clip from its header; -1 for other kinds.
  bool load(const std::string& clip, const std::string& path, float& length) override;
  int play(const std::string& clip, float volume, bool loop) override;
  void stop(int voice) override;
  void set_volume(int voice, float volume) override;
  void set_paused(bool paused) override;
};

}  // namespace er
