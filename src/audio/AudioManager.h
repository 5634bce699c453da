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

  // What was played, in order (the latest kKept), for tools and tests.
  struct Played {
    std::string name;
    float volume, pitch;
    bool loop;
  };
  struct Shared {
    static constexpr std::size_t kKept = 10000;
    std::vector<Played> played;
  };

  void on_create() override;
  void Play_Sound(const std::string& name);
  void Stop_Sound(const std::string& name);

 private:
  Sound* find(const std::string& name);
};

}  // namespace corv
