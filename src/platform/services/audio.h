#pragma once
// Sound output: one player per sound, each with its clip, volume, pitch and loop flag.
#include <memory>
#include <string>

namespace corv {

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  std::string clip;   // content-relative path of the sound file
  float volume = 1;   // 0..1
  float pitch = 1;    // 0.1..3
  bool loop = false;
  // Starts from the beginning; a player that is playing restarts (a player never overlaps itself).
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual bool playing() const = 0;
};

class Audio {
 public:
  virtual ~Audio() = default;
  virtual std::unique_ptr<AudioPlayer> create_player() = 0;
  // Pauses or resumes every player at once.
  virtual void set_paused(bool paused) = 0;
  virtual bool paused() const = 0;
};

}  // namespace corv
