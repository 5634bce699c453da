#pragma once
// One named entry of the sound table.
#include <memory>
#include <string>

#include "platform/content/assets.h"
#include "platform/services/audio.h"

namespace corv {

struct Sound {
  std::string name;   // matched exactly, case-sensitive
  SoundRef clip;
  float volume = 1;   // 0..1
  float pitch = 1;    // 0.1..3
  bool loop = false;
  std::shared_ptr<AudioPlayer> source;  // made at start-up, not set in the scene
};

}  // namespace corv
