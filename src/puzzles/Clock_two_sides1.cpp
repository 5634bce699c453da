/*
 * Moves two clock hands in eighth turns and opens the puzzle when both stand one step past their
 * start. A tap passes accepts and reaches on_clk, which raises one hand's step, hands both to
 * step_hand to be turned, and leaves the test to check_fun once the turn has had its time. The
 * test reads the steps rot_val and rot_val2, not the rotations on screen.
 */
#include "puzzles/Clock_two_sides1.h"

#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

constexpr double kHand = 0.5;

// The hand buttons below `root`.
void find_buttons(const Node& root, std::vector<Node*>& out) {
  // The root itself is not tested. The search goes on below a matching node, so nested buttons are
  // found too.
  for (const auto& child : root.children()) {
    const auto* p = child->get_component<Property>();
    if (p && p->id == "button" && child->name.find("btn") != std::string::npos) out.push_back(child.get());
    find_buttons(*child, out);
  }
}

}  // namespace

Clock_two_sides1::Clock_two_sides1() : Puzzle(Lifecycle{}) { seen_val = 3; }

std::vector<ConfigProblem> Clock_two_sides1::config_problems() const {
  std::vector<ConfigProblem> out;
  if (!rot_mc) out.push_back({"rot_mc", "must refer to the first hand"});
  if (!rot_mc2) out.push_back({"rot_mc2", "must refer to the second hand"});
  std::vector<Node*> buttons;
  find_buttons(node(), buttons);
  bool first = false, second = false;
  // The same split as in on_clk: 1 is the first hand, any other val the second.
  for (Node* b : buttons) (b->get_component<Property>()->val == 1 ? first : second) = true;
  if (!first || !second)
    out.push_back({"",
                   "needs a button for each hand: \"btn\" in its name, a Property with id \"button\" and val 1 "
                   "(first hand) or another val (second hand)"});
  return out;
}

void Clock_two_sides1::setup() {
  std::vector<Node*> buttons;
  find_buttons(node(), buttons);
  for (Node* b : buttons) piece_collider(*b);
}

bool Clock_two_sides1::accepts(Node& target) const {
  const auto* p = target.get_component<Property>();
  return p && p->id == "button";
}

void Clock_two_sides1::step_hand(Node& hand, int& step, const char* label) {
  // Between taps a step stays within 0 to 8 and a tap adds one, so the index is at most 9, the
  // last entry of rot_arr.
  const int angle = rot_arr.at(static_cast<std::size_t>(step));
  scene().log().debug(std::to_string(step) + label + std::to_string(angle));
  TweenManager& tweens = scene().tweens();
  tweens.kill(hand);
  // A step turns the hand clockwise on screen; with y up a positive z angle turns counter-clockwise.
  const float z = -static_cast<float>(angle);
  if (angle <= 360) {
    turn_to(tweens, hand, z, kHand);
  } else {
    // On past 360 the same way round, not back.
    tweens.sequence()
        .append(tweens.rotate(hand, {0, 0, -360}, kHand / 2))
        .append(tweens.rotate(hand, {0, 0, z}, kHand / 2))
        .target(hand);
  }
  // Step 9 (405 degrees) looks like step 1 (45) and is stored as 1, so a hand that has gone once
  // round can still solve. Step 8 stays 8 although it looks like 0, because its next step has to
  // go on past 360.
  if (step > 8) step -= 8;
}

void Clock_two_sides1::on_clk(Node& target) {
  if (target.name.find("btn") == std::string::npos) return;
  if (target.get_component<Property>()->val == 1)
    ++rot_val;
  else
    ++rot_val2;
  Log& log = scene().log();
  log.debug("...rotation..val...1..." + std::to_string(rot_val));
  log.debug("...rotation...val..2..." + std::to_string(rot_val2));
  play("clk_snd");
  // Both hands are passed on though one step changed; the other is sent to the angle it already
  // has. Both pointers are used unchecked and must be set.
  step_hand(*rot_mc, rot_val, "..b.....rotation");
  step_hand(*rot_mc2, rot_val2, "..b.....rotation");
  invoke("check_fun", kHand);
}

void Clock_two_sides1::check_fun() {
  if (!check_may_run("check_fun")) return;
  scene().log().debug("ans..." + std::to_string(rot_val) + "..." + std::to_string(rot_val2));
  if ((rot_val == 1 && rot_val2 == 1) || skip_val) {
    if (solve_path()) return;
  }
  move = true;
}

void Clock_two_sides1::reset() {
  rot_val = rot_val2 = 0;
  for (Node* hand : {rot_mc, rot_mc2}) {
    scene().tweens().kill(*hand);
    hand->local_rotation = {0, 0, 0};
  }
}

void Clock_two_sides1::take_state(const Puzzle& running) {
  Puzzle::take_state(running);
  const auto* clock = dynamic_cast<const Clock_two_sides1*>(&running);
  if (!clock) return;
  rot_val = clock->rot_val;
  rot_val2 = clock->rot_val2;
  for (auto [mine, theirs] : {std::pair{rot_mc, clock->rot_mc}, std::pair{rot_mc2, clock->rot_mc2}})
    if (mine && theirs) {
      // A tween left running would turn the hand away from the copied rotation.
      scene().tweens().kill(*mine);
      mine->local_rotation = theirs->local_rotation;
    }
}

void Clock_two_sides1::add_state(Json& j) const { j["values"] = Json::array({rot_val, rot_val2}); }

}  // namespace corv
