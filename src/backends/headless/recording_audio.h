#pragma once
// Audio that plays nothing and records what was asked of it.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/audio.h"

namespace corv {

struct AudioEvent {
  std::string action;  // "play" or "stop"
  std::string clip;
  float volume, pitch;
  bool loop;
};

class RecordingAudio : public Audio {
 public:
  std::unique_ptr<AudioPlayer> create_player() override;
  void set_paused(bool paused) override { paused_ = paused; }
  bool paused() const override { return paused_; }
  const std::vector<AudioEvent>& events() const { return *events_; }
  int count(const std::string& action, const std::string& clip) const;

 private:
  std::shared_ptr<std::vector<AudioEvent>> events_ = std::make_shared<std::vector<AudioEvent>>();
  bool paused_ = false;
};

}  // namespace corv
