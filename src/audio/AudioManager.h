#pragma once
// The named sound table: one player per entry, built when the component is created.
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "platform/scene/component.h"

namespace corv {

class AudioManager : public Component {
 public:
  std::vector<Sound> sounds;

  void on_create() override;
  void Play_Sound(const std::string& name);
  void Stop_Sound(const std::string& name);

 private:
  Sound* find(const std::string& name);
};

}  // namespace corv
