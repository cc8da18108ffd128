#pragma once
// SDL_mixer sound backend.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"

struct Mix_Chunk;

namespace er {

class SdlMixerBackend : public AudioBackend {
 public:
  // nullptr (logged) when no audio device opens; callers keep the silent backend.
  static std::unique_ptr<SdlMixerBackend> create();
  ~SdlMixerBackend() override;
  const char* name() const override { return "SDL_mixer"; }
  bool load(const std::string& clip, const std::string& path, float& length) override;
  int play(const std::string& clip, float volume, bool loop) override;
  void stop(int voice) override;
  void set_volume(int voice, float volume) override;
  void set_paused(bool paused) override;

 private:
  SdlMixerBackend() = default;
  int channel_of(int voice) const;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::vector<int> owner_;  // voice playing on each channel
  int next_voice_ = 1;
};

}  // namespace er
