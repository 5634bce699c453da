#pragma once
// Plays built-in animation clips on its node. The default clip plays each time the component
// becomes active when `play_automatically` is set. At the end of a clip that does not loop the
// completion callbacks run (with the clip's name).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/scene/component.h"

namespace corv {

class Animator : public Component {
 public:
  Animator() = default;
  // Copies keep the clips and settings, not the playback or callbacks.
  Animator(const Animator& o)
      : Component(o), clips(o.clips), default_clip(o.default_clip), play_automatically(o.play_automatically),
        speed(o.speed) {}

  std::vector<AnimationClip> clips;
  std::string default_clip;  // empty: the first clip
  bool play_automatically = true;
  float speed = 1;

  // Starts a clip from its beginning (its first frame is applied at once); false when there is none.
  bool play(std::string_view name);
  bool play();  // the default clip
  void stop();  // leaves the node as it is
  bool is_playing() const { return current() != nullptr; }
  bool at_rest() const override { return !is_playing(); }
  const AnimationClip* current() const;
  const AnimationClip* find(std::string_view name) const;
  float time() const { return time_; }
  // 0..1 through the current clip (of the current loop).
  float normalized_time() const;

  void add_on_complete(std::function<void(const std::string&)> fn) { on_complete_.push_back(std::move(fn)); }

  void on_enable() override;
  void on_update() override;

 private:
  std::size_t playing_ = npos;  // index into clips
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  float time_ = 0;
  std::vector<std::function<void(const std::string&)>> on_complete_;
};

}  // namespace corv
