#pragma once
// SDL_mixer sound: one mixer channel per player, so a player never overlaps itself. SDL_mixer has no
// pitch, so a clip is resampled once per pitch value. Without an audio device every player is silent.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/audio.h"

struct Mix_Chunk;

namespace corv {

class SdlAudio : public Audio {
 public:
  // Opens the audio device; when that fails, logs a warning and plays nothing.
  SdlAudio(std::string content_dir, Log& log);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  std::unique_ptr<AudioPlayer> create_player() override;
  void set_paused(bool paused) override;
  bool paused() const override;
  bool device_open() const;
  // Forgets the sounds read so far (their files changed); what plays them stops.
  void forget_clips();
  // Applies the players' volumes to their channels; called once per frame.
  void sync();

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

class SdlAudioPlayer : public AudioPlayer {
 public:
  SdlAudioPlayer(std::shared_ptr<SdlAudio::Core> core, int channel);
  ~SdlAudioPlayer() override;
  void play() override;
  void stop() override;
  bool playing() const override;
  int channel() const { return channel_; }  // -1 when silent

 private:
  std::shared_ptr<SdlAudio::Core> core_;
  int channel_;
};

// A clip of interleaved signed 16-bit frames resampled by `pitch` (2: an octave up, half as long).
std::vector<std::uint8_t> resample_s16(const std::uint8_t* data, std::size_t bytes, int channels, float pitch);

}  // namespace corv
