#pragma once
// The game maker's keys in the desktop window: F3 shows the developer overlay (every live collider
// outlined, the node and the reference point under the pointer, the open room and view, the input
// gates), F5 asks for the content to be reloaded. Wraps the backend's input; not in the web build.
#include <string>
#include <vector>

#include "platform/services/input.h"
#include "platform/services/overlay.h"

namespace corv {

class Scene;
class StateFields;

class DevTools final : public Input, public Overlay {
 public:
  explicit DevTools(Input& inner) : inner_(inner) {}
  // The game it shows (again after each reload); `fields` may be null.
  void bind(Scene& scene, const StateFields* fields);

  // The inner input's state; F3 toggles the overlay, F5 is kept for take_reload().
  InputState poll() override;
  bool overlay_on() const { return on_; }
  // True once after F5.
  bool take_reload();

  // The overlay's lines of text: keys, pointer and node, room and view, gates.
  std::vector<std::string> lines() const;
  void emit_draw(DrawItems& out) override;
  bool take_input(const InputState&, Vec2) override { return false; }

  // Fields shown as the input gates, those the game has.
  static constexpr const char* kGates[] = {"mouse_enabled", "menu_open", "i_box_move", "bgmove_enable",
                                           "clk_enable",    "clk_enab",  "puzzle_move"};

 private:
  std::string field_text(const char* name) const;

  Input& inner_;
  Scene* scene_ = nullptr;
  const StateFields* fields_ = nullptr;
  bool on_ = false;
  bool reload_ = false;
  Vec2 pointer_world_{};
};

}  // namespace corv
