/*
 * Checks a code entered on the child buttons of one node, in one of four ways: by the order of
 * presses, by counting presses, by turning dials or by cycling pictures. click_fun changes val_arr
 * or val_get_arr, switches G().mouse_enabled off and schedules check_fun, which compares the text
 * from code() with answer and switches it on again unless the lock opens. setup records the scales
 * and attaches the click controls, so it has to come before the first tap. config_problems tests
 * beforehand whether the buttons can produce the answer.
 */
#include "puzzles/NumberLock.h"

#include <optional>
#include <set>

#include "platform/content/content_error.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

// Equal to the 0.2 s turn of a dial, so the check falls at the end of the turn.
constexpr double kCheckDelay = 0.2;

Puzzle::Lifecycle lock_lifecycle() {
  Puzzle::Lifecycle l;
  l.tap_check = false;  // taps come through the click controls
  l.skip_check_delay = kCheckDelay;
  l.interstitial = true;
  return l;
}

// "3,1,4," as numbers; nullopt when it is not in that form.
std::optional<std::vector<int>> parse_code(const std::string& text) {
  // The closing comma is required because code() writes one after each entry. It also means that
  // the find in the loop always meets a comma.
  if (text.empty() || text.back() != ',') return std::nullopt;
  std::vector<int> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t comma = text.find(',', start);
    try {
      out.push_back(parse_int(std::string_view(text).substr(start, comma - start)));
    } catch (const content_error&) {
      return std::nullopt;
    }
    start = comma + 1;
  }
  return out;
}

std::optional<int> button_number(const Node& button) {
  try {
    // Everything after the first character has to be the number: "b12" gives 12.
    return number_after(button.name, 1);
  } catch (const content_error&) {
    return std::nullopt;
  }
}

// The values a dial button can show, from the start position on.
std::set<int> dial_values(float step, int limit) {
  // Follows the same steps as turn_dial, and the two must change together. With step 45 and no
  // limit the values are 0, 45 and so on to 315, then 360 becomes 0 and ends the loop. With step
  // 90 and limit 180 they are 0, 90 and 180; the next, 270, is over the limit and becomes 90, so
  // tapping does not bring 0 back.
  std::set<int> seen{0};
  int a = 0;
  for (int i = 0; i < 1000; ++i) {
    int next = round_degrees(angle_360(static_cast<float>(a)) + step);
    if (limit != 0 && next > limit) next = round_degrees(step);
    if (next >= 360) next = 0;
    // The next value depends on the current one alone, so the first repeat means nothing new can
    // follow.
    if (!seen.insert(next).second) break;
    a = next;
  }
  return seen;
}

}  // namespace

NumberLock::NumberLock() : Puzzle(lock_lifecycle()) {
  Skip = false;
  seen_val = 1;  // the gate is always on
}

// The order of the tests decides when several fields are set: order_click wins over click_count,
// and that over rot_angle. The kind is worked out anew on each call, not stored.
NumberLock::Mode NumberLock::mode() const {
  if (order_click) return Mode::order;
  if (click_count) return Mode::counter;
  if (rot_angle != 0) return Mode::dial;
  return Mode::cycling;
}

std::vector<Node*> NumberLock::buttons() const {
  std::vector<Node*> out;
  // With a background, child 0 is no button. Sibling indexes are not shifted for it, so the first
  // button then has index 1 and entry 0 of val_arr stays unused by the buttons.
  for (std::size_t i = background_available ? 1 : 0; i < node().child_count(); ++i) out.push_back(node().child(i));
  return out;
}

// Builds the text that is compared with answer. Pressed buttons "b3", "b1", "b4" give "3,1,4," in
// order mode; the other modes write one value per button in child order, and 0 for a button beyond
// val_arr.
std::string NumberLock::code() const {
  std::string out;
  if (mode() == Mode::order) {
    for (const std::string& v : val_get_arr) out += v + ",";
    return out;
  }
  for (const Node* b : buttons()) {
    const int i = b->sibling_index();
    out += std::to_string(i < kValues ? val_arr[static_cast<std::size_t>(i)] : 0) + ",";
  }
  return out;
}

// ---- configuration ----------------------------------------------------------------------------

std::vector<ConfigProblem> NumberLock::config_problems() const {
  std::vector<ConfigProblem> out;
  const std::vector<Node*> bs = buttons();
  if (bs.empty()) return {{"", "the lock has no buttons"}};
  const Mode m = mode();
  // Order mode is exempt because it keeps its presses in val_get_arr, which grows as needed.
  if (m != Mode::order && node().child_count() > static_cast<std::size_t>(kValues))
    out.push_back({"", "more than " + std::to_string(kValues) + " children: val_arr has " + std::to_string(kValues) +
                           " entries"});
  std::set<int> numbers;
  for (const Node* b : bs) {
    if (m == Mode::order || m == Mode::counter) {
      const auto k = button_number(*b);
      if (!k) {
        out.push_back({"", "button \"" + b->name + "\": its name is not one character and a decimal number"});
        continue;
      }
      numbers.insert(*k);
      // The same index rule as in value_index: the number itself with a background, one less
      // without.
      const int index = background_available ? *k : *k - 1;
      if (m == Mode::counter && (index < 0 || index >= kValues))
        out.push_back({"", "button \"" + b->name + "\": its number has no entry in val_arr (0 to " +
                               std::to_string(kValues - 1) + ")"});
    }
    if (m == Mode::cycling && b->child_count() == 0)
      out.push_back({"", "button \"" + b->name + "\": a cycling button needs its state pictures as children"});
  }
  const auto entries = parse_code(answer);
  if (!entries) {
    out.push_back({"answer", "\"" + answer + "\": not a code of decimal numbers each followed by \",\""});
    return out;
  }
  if (m == Mode::order) {
    for (int e : *entries)
      if (!numbers.count(e)) out.push_back({"answer", "\"" + answer + "\": no button numbered " + std::to_string(e)});
    return out;
  }
  // Outside order mode code() writes exactly one entry per button, so an answer of another length
  // could not be matched.
  if (entries->size() != bs.size()) {
    out.push_back({"answer", "\"" + answer + "\": " + std::to_string(entries->size()) + " entries for " +
                                 std::to_string(bs.size()) + " buttons"});
    return out;
  }
  for (std::size_t i = 0; i < bs.size(); ++i) {
    const int e = (*entries)[i];
    const Node& b = *bs[i];
    // This alone decides for a counter, which goes up by one per tap and has no upper end.
    bool reachable = e >= 0;
    // A cycling value is the index of the shown picture: three children allow 0 to 2.
    if (m == Mode::cycling) reachable = e >= 0 && e < static_cast<int>(b.child_count());
    if (m == Mode::dial) {
      const auto* p = b.get_component<Property>();
      reachable = dial_values(rot_angle, p ? p->pos : 0).count(e) > 0;
    }
    if (!reachable)
      out.push_back({"answer", "\"" + answer + "\": entry " + std::to_string(i + 1) + " (" + std::to_string(e) +
                                   ") cannot be shown by button \"" + b.name + "\""});
  }
  return out;
}

// ---- set-up and activation ---------------------------------------------------------------------

void NumberLock::setup() {
  // Both lists are indexed by sibling index and so include the background. Buttons added or moved
  // after set-up would no longer fit their entries.
  base_scale_.assign(node().child_count(), Vec3{1, 1, 1});
  pulses_.assign(node().child_count(), Sequence());
  for (const Node* b : buttons()) base_scale_[static_cast<std::size_t>(b->sibling_index())] = b->local_scale;
  attach_click_controls();
}

void NumberLock::attach_click_controls() {
  const ComponentRegistry* registry = scene().registry();
  const ClassInfo* click = registry ? registry->find("Click_fun") : nullptr;
  if (!click || !click->create) {
    scene().log().error("NumberLock on \"" + node().path() + "\": no Click_fun class, the buttons take no taps");
    return;
  }
  for (Node* b : buttons()) {
    piece_collider(*b);
    bool has = false;
    // A button that already carries a live click control from the scene does not get a second one.
    for (const auto& c : b->components()) has = has || (!c->destroyed() && c->class_info() == click);
    if (!has) b->attach(click->create());
  }
}

void NumberLock::activate() {
  Node& skip = skip_node();
  skip.set_active(false);
  if (Skip && seen()) {
    scene().log().debug("show");
    skip.set_active(true);
    global().call_handler("skip_ad_alert_show");
  } else {
    scene().log().debug("hide");
    skip.set_active(false);
  }
  test_display();
}

// ---- taps ---------------------------------------------------------------------------------------

int NumberLock::value_index(const Node& button) const {
  // Wider than int so that taking one from the smallest possible number cannot overflow.
  long long index = button.sibling_index();
  // A counter uses the number in its name, while code() and reset go by sibling index. The two
  // agree as long as the names follow the child order: "b3" is entry 3 with a background and entry
  // 2 without.
  if (mode() == Mode::counter) {
    const auto k = button_number(button);
    index = !k ? -1 : (background_available ? *k : static_cast<long long>(*k) - 1);
  }
  if (index < 0 || index >= kValues) {
    scene().log().error("NumberLock on \"" + node().path() + "\": button \"" + button.name +
                        "\" has no entry in val_arr; the tap is ignored");
    return -1;
  }
  return static_cast<int>(index);
}

void NumberLock::press_looks(Node& button, bool pressed) const {
  // Both pictures are optional; a button without them simply shows no press.
  if (Node* top = button.find_child("top")) top->set_active(!pressed);
  if (Node* bot = button.find_child("bot")) bot->set_active(pressed);
}

void NumberLock::turn_dial(Node& button, int index) {
  // The new angle starts from the rotation on screen, not from val_arr, so the previous turn must
  // have ended. click_fun ensures the wait by switching the mouse off until check_fun.
  int a = round_degrees(angle_360(button.local_rotation.z) + rot_angle);
  const auto* p = button.get_component<Property>();
  // Past its limit the dial jumps to 0 and turns one step from there. With rot_angle 90 and pos
  // 180, a tap at 180 gives 270, so the dial snaps to 0 and turns to 90. A pos of 0 means no
  // limit.
  if (p && p->pos != 0 && a > p->pos) {
    scene().tweens().kill(button);
    button.local_rotation = {0, 0, 0};
    button.local_scale = base_scale_[static_cast<std::size_t>(button.sibling_index())];
    a = round_degrees(rot_angle);
  }
  // A full turn is stored as 0, the form an answer uses: 270 + 90 = 360 becomes 0.
  if (a >= 360) a = 0;
  val_arr[static_cast<std::size_t>(index)] = a;
  turn_to(scene().tweens(), button, static_cast<float>(a), 0.2);
}

// The value is the index of the picture now shown, so the old one can be hidden before the next
// appears. With three pictures it runs 0, 1, 2, 0. The button must have at least one child, which
// click_fun has tested.
void NumberLock::cycle(Node& button, int index) {
  int& v = val_arr[static_cast<std::size_t>(index)];
  const int last = static_cast<int>(button.child_count()) - 1;
  if (Node* now = button.child(static_cast<std::size_t>(v))) now->set_active(false);
  v = v + 1 > last ? 0 : v + 1;
  button.child_at(v).set_active(true);
}

void NumberLock::click_fun(Node* clk_node) {
  if (!usable() || !clk_node || clk_node->parent() != &node() || solved()) return;
  if (static_cast<std::size_t>(clk_node->sibling_index()) < (background_available ? 1u : 0u)) return;
  Node& button = *clk_node;
  const Mode m = mode();
  int index = -1;
  // Everything that can refuse the tap comes before the mouse is switched off. A return after that
  // point would skip the scheduled check_fun, which switches it on again.
  if (m != Mode::order) {
    index = value_index(button);
    if (index < 0) return;
    if (m == Mode::cycling && button.child_count() == 0) {
      scene().log().error("NumberLock on \"" + node().path() + "\": button \"" + button.name +
                          "\" has no state pictures; the tap is ignored");
      return;
    }
  }
  G().mouse_enabled = false;
  play("Clk_snd");
  switch (m) {
    case Mode::order:
      if (zoom_number() == 0) {
        scene().tweens().kill(button);
        scene()
            .tweens()
            .sequence()
            .append(scene().tweens().fade(button, 1, 0.1))
            .append_interval(0.1)
            .append(scene().tweens().fade(button, 0, 0.1))
            .target(button);
      }
      press_looks(button, true);
      // Kept as text without the first character, so "b12" adds "12" and code() can join the parts
      // unchanged.
      val_get_arr.push_back(button.name.substr(1));
      break;
    case Mode::counter: ++val_arr[static_cast<std::size_t>(index)]; break;
    case Mode::dial: turn_dial(button, index); break;
    case Mode::cycling: cycle(button, index); break;
  }
  if (click_eff) {
    const auto i = static_cast<std::size_t>(button.sibling_index());
    pulses_[i].kill();
    // Back to the recorded size before the new pulse, so quick taps cannot build up a growing or
    // shrinking button.
    button.local_scale = base_scale_[i];
    pulses_[i] = press_pulse(scene().tweens(), button, base_scale_[i]);
  }
  invoke("check_fun", kCheckDelay);
}

// ---- the check ----------------------------------------------------------------------------------

bool NumberLock::zoom101_rule() const {
  // Seven sums over entries 1 to 12; each of 1 to 9 takes part in two of them, 10 to 12 in one
  // each. Different sets of values can meet them all, which is why check_fun accepts this rule
  // beside the fixed answer.
  auto e = [this](int i) { return val_arr[static_cast<std::size_t>(i)]; };
  return e(1) + e(2) + e(3) == 6 && e(4) + e(5) + e(6) == 7 && e(7) + e(8) + e(9) == 8 && e(1) + e(4) + e(10) == 8 &&
         e(2) + e(5) + e(7) == 9 && e(3) + e(8) + e(11) == 7 && e(6) + e(9) + e(12) == 6;
}

void NumberLock::check_fun() {
  if (!check_may_run("check_fun")) return;
  Log& log = scene().log();
  const std::string entered = code();
  if (mode() == Mode::order) {
    // Order mode is judged while it is being entered. For the answer "3,1,4," the entry "3,1,"
    // equals the first four characters and stands; "3,4," does not and is cleared. The comma after
    // each number keeps "1," from passing as the start of "12,".
    const std::string prefix = answer.substr(0, entered.size());
    log.debug(prefix + "..." + entered);
    if (entered.size() > answer.size() || prefix != entered) {
      val_get_arr.clear();
      for (Node* b : buttons()) press_looks(*b, false);
      wrong_feedback();
      G().mouse_enabled = true;
      return;
    }
  }
  // The other modes give no wrong signal here, since a code being set passes through values that
  // do not match yet.
  log.debug(entered);
  if (zoom_number() == 101) {
    auto e = [this](int i) { return val_arr[static_cast<std::size_t>(i)]; };
    log.debug(std::to_string(e(1) + e(2) + e(3)));
    log.debug(std::to_string(e(4) + e(5) + e(6)));
    log.debug(std::to_string(e(7) + e(8) + e(9)));
    // Sets skip_val so that the test below passes whatever answer holds.
    if (zoom101_rule()) skip_val = true;
  }
  if (entered == answer || skip_val) {
    if (solve_path()) return;
    // The solve did not go through: the presses are dropped so that the order can be entered
    // again.
    val_get_arr.clear();
  }
  G().mouse_enabled = true;
}

void NumberLock::skip_fun() {
  // The skip takes the same way as a tap: check_fun runs after the delay and accepts any code
  // because of this flag.
  skip_val = true;
  invoke("check_fun", kCheckDelay);
}

void NumberLock::report_refusal() { scene().log().error("Please Watch Hint...." + std::to_string(zoom_number())); }

void NumberLock::report_success() { scene().log().debug("sucessss...zoom..." + std::to_string(zoom_number())); }

// This lock holds taps back with the shared mouse flag, so that is what has to be restored, not
// move.
void NumberLock::give_taps_back() { G().mouse_enabled = true; }

// ---- deactivation -------------------------------------------------------------------------------

void NumberLock::take_state(const Puzzle& running) {
  Puzzle::take_state(running);
  const auto* lock = dynamic_cast<const NumberLock*>(&running);
  if (!lock) return;
  val_arr = lock->val_arr;
  val_get_arr = lock->val_get_arr;
  if (mode() != Mode::dial) return;  // the other kinds show their code by the pictures shown
  for (Node* b : buttons()) {
    const auto i = static_cast<std::size_t>(b->sibling_index());
    // The angle is set from the stored value and not from the other dial's rotation, which may
    // still be turning.
    if (i < val_arr.size()) b->local_rotation = {0, 0, static_cast<float>(val_arr[i])};
  }
}

void NumberLock::reset() {
  val_get_arr.clear();
  const Mode m = mode();
  for (Node* b : buttons()) {
    const auto i = static_cast<std::size_t>(b->sibling_index());
    scene().tweens().kill(*b);
    if (i < base_scale_.size()) b->local_scale = base_scale_[i];
    switch (m) {
      case Mode::order: press_looks(*b, false); break;
      case Mode::counter: break;
      case Mode::dial: b->local_rotation = {0, 0, 0}; break;
      case Mode::cycling:
        // val_arr still tells which picture is showing, so it must not be cleared until the loop
        // has ended.
        if (i < static_cast<std::size_t>(kValues))
          if (Node* now = b->child(static_cast<std::size_t>(val_arr[i]))) now->set_active(false);
        // Picture 0 belongs to the value 0 that each entry is given below.
        if (Node* first = b->child(0)) first->set_active(true);
        break;
    }
  }
  val_get_arr.clear();
  val_arr.assign(kValues, 0);
}

void NumberLock::add_state(Json& j) const {
  Json values = Json::array();
  if (mode() == Mode::order) {
    // The presses are stored as text and reported as numbers, so the part of the name after the
    // first character has to be a decimal number, as config_problems demands.
    for (const std::string& v : val_get_arr) values.push_back(parse_int(v, "pressed button"));
  } else {
    for (const Node* b : buttons()) {
      const auto i = static_cast<std::size_t>(b->sibling_index());
      // The same fallback as in code(), which keeps "values" and "entry" in step.
      values.push_back(i < static_cast<std::size_t>(kValues) ? val_arr[i] : 0);
    }
  }
  j["values"] = std::move(values);
  j["entry"] = code();
}

}  // namespace corv
