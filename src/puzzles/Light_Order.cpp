/*
 * Plays one of two glow sequences and compares the player's taps with it one by one. tap sends a
 * start control to light_fun, which picks the row of glow_Arr through current_num and clears move
 * while the glows run; other taps go to Click_fun, which fills the list for that row. Progress is
 * held by the lamps themselves: a green lamp is a finished sequence, and the solve test reads
 * both.
 */
#include "puzzles/Light_Order.h"

#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

constexpr double kGlow = 0.5;
// Five glows, each 0.5 s up and 0.5 s down, take 5.0 s; a change to kGlow or to the row length has
// to be matched here.
constexpr double kSequence = 5.0;

std::string button_name(int i) { return "b" + std::to_string(i); }
std::string lamp(int n, const char* look) { return "light" + std::to_string(n) + "/" + look; }

}  // namespace

Light_Order::Light_Order() : Puzzle(Lifecycle{}) { seen_val = 1; }

std::vector<ConfigProblem> Light_Order::config_problems() const {
  std::vector<ConfigProblem> out;
  for (int i = 1; i <= total_objects; ++i)
    if (!node().find(button_name(i) + "/glow")) out.push_back({"", "no button \"" + button_name(i) + "/glow\""});
  for (int n = 1; n <= 2; ++n) {
    if (!node().find_child("on" + std::to_string(n)))
      out.push_back({"", "no start control \"on" + std::to_string(n) + "\""});
    for (const char* look : {"red", "green"})
      if (!node().find(lamp(n, look))) out.push_back({"", "no lamp \"" + lamp(n, look) + "\""});
  }
  return out;
}

void Light_Order::setup() {
  for (int i = 1; i <= total_objects; ++i) {
    Node& b = node().require(button_name(i));
    Property& p = piece_property(b);
    piece_collider(b);
    p.val = i;
    p.id = "button";
    Node& glow = b.require("glow");
    glow.color.a = 0;
    glow.set_active(true);
  }
  for (int n = 1; n <= 2; ++n) piece_collider(node().require("on" + std::to_string(n)));
}

bool Light_Order::accepts(Node& target) const {
  // Start controls are told by name alone and need no Property, so they are tested first. Any name
  // containing "on" counts as one.
  if (target.name.find("on") != std::string::npos) return true;
  const auto* p = target.get_component<Property>();
  return p && p->id == "button";
}

void Light_Order::tap(Node& target) {
  if (target.name.find("on") != std::string::npos) {
    // "on2" gives 2. A bare "on" or a tail that is no number leaves 0, which is reported below.
    int n = 0;
    try {
      n = target.name.size() > 2 ? parse_int(std::string_view(target.name).substr(2)) : 0;
    } catch (const content_error&) {
    }
    if (n == 1 || n == 2)
      light_fun(n);
    else
      scene().log().error("Light_Order: \"" + target.name + "\" names no sequence 1 or 2; the tap is ignored");
    return;
  }
  Click_fun(target);
}

bool Light_Order::lamp_green(int n) const { return node().require(lamp(n, "green")).active_self(); }

void Light_Order::set_lamp(int n, bool green) {
  node().require(lamp(n, "green")).set_active(green);
  node().require(lamp(n, "red")).set_active(!green);
}

void Light_Order::glows_off() {
  for (int i = 1; i <= total_objects; ++i) {
    Node& glow = node().require(button_name(i) + "/glow");
    scene().tweens().kill(glow);
    glow.color.a = 0;
  }
}

void Light_Order::light_fun(int light_num) {
  // A finished sequence is not played again.
  if (lamp_green(light_num)) return;
  // Both entries start over, but the lamps stay, so sequence 1 remains solved while sequence 2 is
  // played.
  click_arr1.clear();
  click_arr2.clear();
  tween_Sequence.kill();
  glows_off();
  move = false;
  current_num = light_num;
  TweenManager& tweens = scene().tweens();
  tween_Sequence = tweens.sequence().kept();
  for (int b : glow_Arr[static_cast<std::size_t>(light_num)]) {
    Node& glow = node().require(button_name(b) + "/glow");
    tween_Sequence.append(tweens.fade(glow, 1, kGlow)).append(tweens.fade(glow, 0, kGlow));
  }
  invoke("move_enab_fun", kSequence);
}

void Light_Order::Click_fun(Node& button) {
  // Until a start control has been used there is no row to compare with.
  if (current_num == 0) return;
  Node& glow = button.require("glow");
  scene().tweens().kill(glow);
  glow.color.a = 1;
  play("clk_snd");
  std::vector<int>& list = entered();
  // Once a repetition is complete, further taps only light their button.
  if (list.size() < glow_Arr[0].size()) {
    list.push_back(button.get_component<Property>()->val);
    const auto& row = glow_Arr[static_cast<std::size_t>(current_num)];
    // The whole entry is compared after each tap, so a mistake shows at once. For sequence 1 (5,
    // 3, 2, 1, 4) the taps 5, 3 pass; a third tap on 1 differs from 2, empties the list, and the
    // player begins again at 5.
    bool same = true;
    for (std::size_t i = 0; i < list.size(); ++i) same = same && list[i] == row[i];
    if (!same) {
      // This also puts out the button just lit above.
      glows_off();
      list.clear();
      wrong_feedback();
    } else if (list.size() == row.size()) {
      set_lamp(current_num, true);
      glows_off();
    }
  }
  // The lamps are tested on each tap, so a solve that did not go through is tried again on the
  // next one.
  if ((lamp_green(1) && lamp_green(2)) || skip_val)
    if (solve_path()) return;
  move = true;
}

void Light_Order::skip_fun() {
  skip_val = true;
  global().call_handler("skip_adfun");
  solve_path();
}

void Light_Order::reset() {
  // current_num is kept, so after a reset taps are still compared with the sequence shown last.
  glows_off();
  set_lamp(1, false);
  set_lamp(2, false);
  tween_Sequence.kill();
  click_arr1.clear();
  click_arr2.clear();
  // The glow sequence stopped with the view: taps need not wait for its end.
  cancel_invoke("move_enab_fun");
  move = true;
}

void Light_Order::take_state(const Puzzle& running) {
  Puzzle::take_state(running);
  const auto* lights = dynamic_cast<const Light_Order*>(&running);
  if (!lights) return;
  current_num = lights->current_num;
  click_arr1 = lights->click_arr1;
  click_arr2 = lights->click_arr2;
  for (int i = 1; i <= total_objects; ++i) {
    Node& glow = node().require(button_name(i) + "/glow");
    scene().tweens().kill(glow);
    // The brightness is copied as it stands; a sequence still playing on the other board is not
    // carried on here.
    glow.color.a = lights->node().require(button_name(i) + "/glow").color.a;
  }
  for (int n = 1; n <= 2; ++n) set_lamp(n, lights->lamp_green(n));
}

void Light_Order::add_state(Json& j) const {
  j["lamps"] = Json::array({lamp_green(1), lamp_green(2)});
  // Before any sequence has been started current_num is 0, and the second list is reported.
  const std::vector<int>& list = current_num == 1 ? click_arr1 : click_arr2;
  j["values"] = list;
  std::string entry;
  for (int v : list) entry += std::to_string(v) + ",";
  j["entry"] = entry;
}

}  // namespace corv
