/*
 * A turn changes the stored value at once and lets the dial's rotation follow by tween, while
 * rot_clk refuses further turns until the delayed move_enab_fun sets it again. A confirmation
 * appends the value to clk_str, which is compared with the start of answer: a partial match lets
 * play go on, a full match solves the puzzle, and a mismatch clears the entry and sends the dial
 * back to 0. clock_rot holds the direction and flips at 135 and at 0. config_problems walks the
 * same steps to report answer values the dial cannot show.
 */
#include "puzzles/rot_puzzle.h"

#include <set>

#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

constexpr double kTurn = 0.2;

Puzzle::Lifecycle dial_lifecycle() {
  Puzzle::Lifecycle l;
  l.tap_check = false;  // the scene's controls call rot_fun and ok_fun
  l.skip_button = false;
  return l;
}

// The values the dial shows from its start, in order: -45, 270, 225, 180, 135, 180, 225, 270, 315, 0.
int next_value(int shown, bool up) {
  // The step is taken on the 0 to 360 angle: -45 counts as 315, so one step down gives 270, while
  // 315 plus 45 gives 360 and is stored as 0.
  int a = round_degrees(angle_360(static_cast<float>(shown)) + (up ? 45.0f : -45.0f));
  return a >= 360 ? 0 : a;
}

}  // namespace

rot_puzzle::rot_puzzle() : Puzzle(dial_lifecycle()) {
  Skip = false;
  seen_val = 1;  // confirmations count only once the clue is seen
}

Property& rot_puzzle::dial() const {
  if (!round_mc) throw content_error("rot_puzzle has no round_mc");
  return piece_property(*round_mc);
}

std::vector<ConfigProblem> rot_puzzle::config_problems() const {
  std::vector<ConfigProblem> out;
  if (!round_mc) out.push_back({"round_mc", "must refer to the dial"});
  std::set<int> shown;
  int a = 0;
  bool up = false;
  for (int i = 0; i < 10; ++i) {
    a = next_value(a, up);
    if (a == 135) up = true;
    if (a == 0) up = false;
    shown.insert(a);
  }
  if (answer.empty() || answer.back() != ',') {
    out.push_back({"answer", "\"" + answer + "\": not dial values each followed by \",\""});
    return out;
  }
  std::size_t start = 0;
  while (start < answer.size()) {
    // The check above guarantees a final comma, so find succeeds for each start inside the string.
    const std::size_t comma = answer.find(',', start);
    const std::string entry = answer.substr(start, comma - start);
    int v = 0;
    try {
      v = parse_int(entry);
    } catch (const content_error&) {
      out.push_back({"answer", "\"" + entry + "\" is not a decimal number"});
      return out;
    }
    if (!shown.count(v)) out.push_back({"answer", std::to_string(v) + " is never shown by the dial"});
    start = comma + 1;
  }
  return out;
}

void rot_puzzle::setup() { dial(); }

void rot_puzzle::turn(int value) {
  dial().val = value;
  // An earlier turn still running would compete with the new one for the rotation.
  scene().tweens().kill(*round_mc);
  turn_to(scene().tweens(), *round_mc, static_cast<float>(value), kTurn);
  invoke("move_enab_fun", kTurn);
}

void rot_puzzle::rot_fun() {
  if (!usable() || solved() || !rot_clk) return;
  rot_clk = false;
  const int a = next_value(dial().val, clock_rot);
  Log& log = scene().log();
  log.debug("rottt" + std::to_string(a));
  if (a == 135) {
    log.debug("111");
    clock_rot = true;
  } else if (a == 0) {
    log.debug("000");
    clock_rot = false;
  }
  play("Clk_snd");
  turn(a);
}

void rot_puzzle::ok_fun() {
  if (!usable() || solved()) return;
  rot_clk = false;
  clk_str += std::to_string(dial().val) + ",";
  // With the answer "270,135," a first 270 makes "270," and matches, but a first 135 makes "135,"
  // and starts the entry over.
  const std::string prefix = answer.substr(0, clk_str.size());
  scene().log().debug(clk_str + "..." + prefix);
  if (clk_str.size() <= answer.size() && prefix == clk_str && seen()) {
    if (clk_str.size() < answer.size()) {
      play("Clk_snd");
      rot_clk = true;
    } else {
      solve_path();
    }
    return;
  }
  clk_str.clear();
  // Steps from 0 must go down; if this stayed true, the next turn would give 45, which is outside
  // the cycle.
  clock_rot = false;
  wrong_feedback();
  turn(0);
}

void rot_puzzle::reset() {
  if (mclip && round_mc) {
    rot_clk = true;
    clk_str.clear();
    scene().tweens().kill(*round_mc);
    round_mc->local_rotation = {0, 0, 0};
    dial().val = 0;
  }
  clock_rot = false;
}

void rot_puzzle::take_state(const Puzzle& running) {
  Puzzle::take_state(running);
  const auto* lock = dynamic_cast<const rot_puzzle*>(&running);
  if (!lock) return;
  rot_clk = lock->rot_clk;
  clock_rot = lock->clock_rot;
  clk_str = lock->clk_str;
  if (round_mc && lock->round_mc) {
    dial().val = lock->dial().val;
    // A running tween would overwrite the rotation copied next.
    scene().tweens().kill(*round_mc);
    round_mc->local_rotation = lock->round_mc->local_rotation;
  }
}

void rot_puzzle::add_state(Json& j) const {
  j["move"] = rot_clk;
  j["values"] = Json::array({round_mc ? dial().val : 0});
  j["entry"] = clk_str;
}

}  // namespace corv
