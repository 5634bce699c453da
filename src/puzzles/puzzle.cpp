/*
 * Carries a puzzle from opening to solved. Enabling checks the configuration, sets the pieces up
 * once and offers the skip; each frame a press becomes either the skip or a tap for the kind. The
 * kind's delayed check is expected to ask check_may_run first and then end in solve_path, which
 * records the answer and schedules open_fun to close the view. Seen and solved flags live in
 * Global's shared arrays under the current zoom number, so that number must be right before a
 * puzzle is enabled. The move flag holds taps back while an answer is being judged.
 */
#include "puzzles/puzzle.h"

#include "core/condition_list.h"
#include "platform/content/content_error.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services/app_services.h"

namespace corv {

namespace {

constexpr double kSkipDelay = 10.0;
constexpr double kOpenDelay = 0.3;
constexpr double kRecheckDelay = 0.1;

}  // namespace

bool Puzzle::seen() const { return checked_at(G().seen_arr, zoom_number(), "seen_arr index"); }
bool Puzzle::solved() const { return checked_at(G().code_arr, zoom_number(), "code_arr index"); }

Node& Puzzle::skip_node() const {
  Global& g = global();
  if (!g.zoom_container) throw content_error("Global has no zoom_container for the skip button");
  return g.zoom_container->require("skip");
}

// ---- activation, set-up, deactivation ---------------------------------------------------------

void Puzzle::on_enable() {
  global();  // root lookup: a scene without Global is a content error here
  // The configuration is checked again at each activation while it still fits. Once it fails,
  // usable_ stays false, so the problems are logged a single time and setup is not reached from
  // then on.
  if (usable_) {
    const std::vector<ConfigProblem> problems = config_problems();
    for (const ConfigProblem& p : problems)
      scene().log().error(class_name() + " on \"" + node().path() + "\": " + (p.field.empty() ? "" : p.field + ": ") +
                          p.message + "; the puzzle takes no input");
    usable_ = problems.empty();
  }
  if (!usable_) {
    test_display();
    return;
  }
  // Set-up at the first opening, so that its pieces take taps from the first frame.
  if (!set_up_) {
    // Set before the call, so a setup that throws is not run a second time.
    set_up_ = true;
    setup();
  }
  activate();
}

void Puzzle::activate() {
  test_display();
  if (lifecycle_.skip_button) offer_skip();
}

void Puzzle::test_display() { global().test_fun(std::to_string(zoom_number()), seen(), iobj_remove, saw_another_hint); }

void Puzzle::offer_skip() {
  cancel_invoke("skip_visible");
  // A gated puzzle offers the skip only once its clue has been seen, because solve_path refuses a
  // skipped answer under the same condition.
  if (Skip && (!gate_on() || seen()))
    invoke("skip_visible", kSkipDelay);
  else
    skip_node().set_active(false);
}

void Puzzle::on_disable() {
  // A skip timer of this opening must not show the button at a later one.
  cancel_invoke("skip_visible");
  if (lifecycle_.skip_button) skip_node().set_active(false);
  // Leaving before reset keeps the player's progress while an inner view covers the puzzle; the
  // skip button is hidden in either case.
  if (G().inner_open) return;
  if (usable_) reset();
}

// ---- the tap check and the skip ---------------------------------------------------------------

void Puzzle::on_update() {
  if (!lifecycle_.tap_check || !usable_) return;
  const PointerState& pointer = scene().pointer();
  if (!pointer.pressed || !move || !G().zoom || solved()) return;
  BoxCollider* hit = scene().point_query(pointer.world);
  if (!hit) return;
  // Recorded before accepts is asked, so it can name a node whose tap was turned down.
  current_target = &hit->node();
  if (lifecycle_.skip_button && current_target->name == "skip") {
    // Blocks further taps until the scheduled check either solves the puzzle or gives them back.
    move = false;
    skip_val = true;
    skip_fun();
    return;
  }
  if (accepts(*current_target)) tap(*current_target);
}

void Puzzle::skip_fun() {
  // Set here as well because skip_fun is also a registered handler and can run without the tap
  // check.
  skip_val = true;
  global().call_handler("skip_adfun");
  // The check is started by name, so the lifecycle's check must match a handler the kind
  // registers.
  invoke(lifecycle_.check, lifecycle_.skip_check_delay);
}

void Puzzle::skip_visible() {
  if (!node().active_in_hierarchy()) return;
  skip_node().set_active(true);
  global().call_handler("skip_ad_alert_show");
}

// ---- checks and the solve path ----------------------------------------------------------------

bool Puzzle::check_may_run(const char* handler) {
  if (solved()) return false;
  if (node().active_in_hierarchy()) return true;
  if (G().inner_open) {
    // The handler comes back here every 0.1 s for as long as the inner view stays open.
    invoke(handler, kRecheckDelay);  // the view is only covered: check once it shows again
    return false;
  }
  give_taps_back();  // closed: reset already put the pieces back; nothing is left to check
  return false;
}

bool Puzzle::solve_path() {
  Global::Shared& s = G();
  const int n = zoom_number();
  // A refusal returns before anything is written, so nothing of the answer is saved. This applies
  // to a skip too, as skip_val is not consulted.
  if (gate_on() && !seen()) {
    report_refusal();
    give_taps_back();
    return false;
  }
  report_success();
  move = false;
  // Set before SaveGame so that the save includes it; from here on solved() stops taps and checks.
  checked_at(s.code_arr, n, "code_arr index") = true;
  global().SaveGame();
  // Zero means no extra clue, so index 0 cannot be named as one.
  if (saw_another_hint != 0) checked_at(s.seen_arr, saw_another_hint, "seen_arr index") = true;
  if (!iobj_remove.empty()) global().iobj_remove_conditions(iobj_conditions, iobj_remove);
  // report_success has switched the mouse off by default, and open_fun is what switches it on
  // again.
  invoke("open_fun", kOpenDelay);
  return true;
}

void Puzzle::report_refusal() { scene().log().debug(lifecycle_.refusal); }

void Puzzle::report_success() {
  scene().log().debug("sucesss");
  G().mouse_enabled = false;
}

void Puzzle::give_taps_back() { move = true; }

void Puzzle::open_fun() {
  Global& g = global();
  g.Play_Sound("Dooropen_snd");
  // A missing handler is only logged, and the lines below still run, so the player gets input
  // back.
  if (!g.Zoom_Touch || !g.Zoom_Touch->call_handler("hide_show_fun"))
    scene().log().error("Global.Zoom_Touch has no hide_show_fun: the solved view " + std::to_string(zoom_number()) +
                        " cannot close");
  Global::Shared& s = G();
  s.mouse_enabled = true;
  s.zoom = false;
  AppServices* app = scene().services().app;
  if (lifecycle_.interstitial && app && app->platform() == PlatformKind::android && g.EMP_Script)
    g.EMP_Script->call_handler("ita_mid_call");
}

void Puzzle::wrong_feedback() const {
  play("wrong_clk_snd");
  global().shake_effect();
}

// ---- state for the driver ---------------------------------------------------------------------

Json Puzzle::state() const {
  Json j = Json::object();
  j["class"] = class_name();
  j["move"] = move;
  j["skip_val"] = skip_val;
  j["selected"] = mclip1 ? mclip1->name : "";
  if (usable_) add_state(j);  // an unfit puzzle may lack the pieces its state reads
  return j;
}

void Puzzle::take_state(const Puzzle& running) {
  move = running.move;
  skip_val = running.skip_val;
}

Puzzle* open_puzzle(Scene& scene) {
  // The lambda receives itself in order to recurse. It goes depth first, a node's own components
  // before its children, and skips an inactive child with everything below it; the first enabled
  // puzzle wins.
  auto walk = [](auto& self, Node& n) -> Puzzle* {
    for (const auto& c : n.components())
      if (auto* p = dynamic_cast<Puzzle*>(c.get()); p && p->active_and_enabled()) return p;
    for (const auto& child : n.children())
      if (child->active_self())
        if (Puzzle* p = self(self, *child)) return p;
    return nullptr;
  };
  return walk(walk, scene.root());
}

}  // namespace corv
