/*
 * Swaps the shown background when a control is pressed and released. The press claims
 * bgmove_enable, which the scene's controls share, and the release goes on only from that claim.
 * It resolves the target first, then closes input, hides the old background, activates the new one
 * and schedules clk_enab_fun to return the state to idle.
 */
#include "exploration/Bgmove.h"

#include <string>

#include "core/Global.h"
#include "exploration/room_calls.h"
#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/sprite_renderer.h"

namespace corv {

Bgmove::Shared& Bgmove::shared(Scene& scene) { return scene.store<Shared>(); }

void Bgmove::on_start() {
  (void)global_of(node());
  // The arrows draw above the backgrounds.
  if (node().name.find("arw") != std::string::npos && node().get_component<SpriteRenderer>()) node().sort_order = 10;
}

bool Bgmove::on_number_lock() const { return component_named(node().parent(), "NumberLock") != nullptr; }

int Bgmove::target_bg() const {
  const Global::Shared& s = Global::shared(scene());
  if (node().name == "left_arw") return s.left_bg_num;
  if (node().name == "right_arw") return s.right_bg_num;
  // Skips three characters: "jmp12" gives 12.
  return number_after(node().name, 3);
}

void Bgmove::on_pointer_down(const PointerEvent&) {
  Global::Shared& s = global_of(node()).S();
  if (s.menu_open) return;
  scene().log().debug(std::string("click_fun") + bool_text(s.mouse_enabled));
  Shared& b = shared(scene());
  // Refusing a second press until the state is idle also protects temp_bgscale, a single slot for
  // the scene: another press would overwrite the scale still to be restored.
  if (b.bgmove_enable != 0 || !s.mouse_enabled) return;
  b.temp_bgscale = node().local_scale;
  b.bgmove_enable = 1;
  if (!on_number_lock()) scene().tweens().scale(node(), pressed_scale(node().local_scale), 0.1);
}

void Bgmove::on_pointer_up(const PointerEvent&) {
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  Shared& b = shared(scene());
  if (b.bgmove_enable != 1 || !s.mouse_enabled) return;
  Node& canvas = g.Canvas ? *g.Canvas : node().root();

  // The target is worked out before anything changes: a bad one leaves the room as it is.
  Node* next = nullptr;
  int target = 0;
  try {
    target = target_bg();
    next = canvas.find("Bg" + std::to_string(target));
    if (!next) throw content_error("there is no background \"Bg" + std::to_string(target) + "\"");
  } catch (const content_error&) {
    // Without this reset, later presses would be refused, since no delayed clk_enab_fun has been
    // scheduled yet.
    b.bgmove_enable = 0;
    if (!on_number_lock()) scene().tweens().scale(node(), b.temp_bgscale, 0.1);
    throw;
  }

  s.mouse_enabled = false;
  b.bgmove_enable = 2;
  if (!on_number_lock()) scene().tweens().scale(node(), b.temp_bgscale, 0.1);
  // Must come before current_bg is overwritten, as it names the background to hide. A jump to the
  // shown one, such as "jmp4" on Bg4, turns the same node off and on again.
  if (Node* shown = canvas.find("Bg" + std::to_string(s.current_bg))) shown->set_active(false);
  s.current_bg = target;
  g.Play_Sound("Bgmove_snd");
  scene().log().debug("current_bg" + std::to_string(s.current_bg));
  next->set_active(true);
  g.invoke("mouse_enab_fun", kTurnTime);
  invoke("clk_enab_fun", kTurnTime);
}

void Bgmove::clk_enab_fun() { shared(scene()).bgmove_enable = 0; }

}  // namespace corv
