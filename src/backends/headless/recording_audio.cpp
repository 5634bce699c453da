/*
 * Hands out players that make no sound but append each play or stop call to one shared event list,
 * which count then tallies by action and clip name.
 */
#include "backends/headless/recording_audio.h"

#include <algorithm>

namespace corv {

namespace {
class RecordingPlayer : public AudioPlayer {
 public:
  explicit RecordingPlayer(std::shared_ptr<std::vector<AudioEvent>> events) : events_(std::move(events)) {}
  void play() override {
    playing_ = true;
    // The settings are copied as they stand at this call, so later changes to the player leave the
    // recorded event alone.
    events_->push_back({"play", clip, volume, pitch, loop});
  }
  void stop() override {
    playing_ = false;
    events_->push_back({"stop", clip, volume, pitch, loop});
  }
  bool playing() const override { return playing_; }

 private:
  std::shared_ptr<std::vector<AudioEvent>> events_;
  bool playing_ = false;
};
}  // namespace

std::unique_ptr<AudioPlayer> RecordingAudio::create_player() { return std::make_unique<RecordingPlayer>(events_); }

int RecordingAudio::count(const std::string& action, const std::string& clip) const {
  return static_cast<int>(std::count_if(events_->begin(), events_->end(),
                                        [&](const AudioEvent& e) { return e.action == action && e.clip == clip; }));
}

}  // namespace corv
