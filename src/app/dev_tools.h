#pragma once
// The game maker's keys in the desktop window: F3 shows the developer overlay (every live collider
// outlined, the node and the reference point under the pointer, the open room and view, the input
// gates), F5 asks for the content to be reloaded. Wraps the backend's input; not in the web build.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/input.h"
#include "platform/services/overlay.h"

namespace corv {

class Scene;
class StateFields;
struct ProgressModel;
class ProgressSearch;

class DevTools final : public Input, public Overlay {
 public:
  explicit DevTools(Input& inner);
  ~DevTools() override;
  // The game it shows (again after each reload); `fields` may be null.
  void bind(Scene& scene, const StateFields* fields);

  // The inner input's state; F3 toggles the overlay, F5 is kept for take_reload().
  InputState poll() override;
  bool overlay_on() const { return on_; }
  // True once after F5.
  bool take_reload();

  // The overlay's lines of text: keys, pointer and node, room and view, gates, the next useful step.
  std::vector<std::string> lines() const;
  void emit_draw(DrawItems& out) override;
  bool take_input(const InputState&, Vec2) override { return false; }

  // Fields shown as the input gates, those the game has.
  static constexpr const char* kGates[] = {"mouse_enabled", "menu_open", "i_box_move", "bgmove_enable",
                                           "clk_enable",    "clk_enab",  "puzzle_move"};

 private:
  std::string field_text(const char* name) const;
  // The first step of a play from the game's progress to the end (worked out again when it changes).
  std::string next_step() const;

  Input& inner_;
  Scene* scene_ = nullptr;
  const StateFields* fields_ = nullptr;
  bool on_ = false;
  bool reload_ = false;
  Vec2 pointer_world_{};
  std::unique_ptr<ProgressModel> model_;  // the bound game's progress, built at bind()
  std::unique_ptr<ProgressSearch> search_;
  mutable std::string step_key_, step_;
};

}  // namespace corv
