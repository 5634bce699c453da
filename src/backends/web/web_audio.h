#pragma once
// Web Audio players for the sound table; the page starts the audio context on the first user gesture.
#include <memory>

#include "platform/services/audio.h"

namespace corv {

class WebAudio : public Audio {
 public:
  std::unique_ptr<AudioPlayer> create_player() override;
  void set_paused(bool paused) override;
  bool paused() const override { return paused_; }

 private:
  int next_id_ = 1;
  bool paused_ = false;
};

}  // namespace corv
