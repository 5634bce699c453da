/*
 * Runs a pair-matching game whose state sits on the cards: Property pos is the pair number, and
 * pro becomes non-zero once a card is found. click_fun keeps the first card in mclip1 and the
 * second in mclip2, then clears move and schedules cond_chk. That method marks a pair and goes on
 * to check_fun, or turns both cards back and has enable_fun set move again after a pause.
 */
#include "puzzles/FindSame.h"

#include <map>

#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "platform/services/app_services.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

constexpr double kHalfFlip = 0.5;
// As long as a whole flip (two halves of 0.5 s), so the second card has its time to turn before
// the two are compared.
constexpr double kPairTest = 1.0;
// Slightly longer than the 1.0 s flip back, so the next tap waits until both cards are down.
constexpr double kWrongPause = 1.1;

}  // namespace

FindSame::FindSame() : Puzzle(Lifecycle{}) { seen_val = 0; }

std::vector<ConfigProblem> FindSame::config_problems() const {
  std::vector<ConfigProblem> out;
  for (const std::string& name : missing_pieces(node(), total_objects)) out.push_back({"", "no card \"" + name + "\""});
  // With cards missing the pair counts would be wrong as well, so the missing names are reported
  // alone.
  if (!out.empty()) return out;
  std::map<int, int> pairs;
  for (const Node* c : numbered_pieces(node(), total_objects)) {
    if (!c->find_child("ans")) out.push_back({"", "card \"" + c->name + "\" has no face \"ans\""});
    const auto* p = c->get_component<Property>();
    // A card without a Property is counted under pair number 0.
    ++pairs[p ? p->pos : 0];
  }
  for (const auto& [pos, count] : pairs)
    if (count != 2)
      out.push_back({"", "pair number (Property pos) " + std::to_string(pos) + " is on " + std::to_string(count) +
                             " cards; each must be on two"});
  return out;
}

void FindSame::setup() {
  int i = 1;
  for (Node* c : numbered_pieces(node(), total_objects)) {
    piece_collider(*c);
    piece_property(*c).val = i++;
    c->require("ans").local_scale = {0, 0, 0};
  }
  if (shuffle) deal();
}

void FindSame::deal() {
  AppServices* app = scene().services().app;
  if (!app) return;
  const std::vector<Node*> cards = numbered_pieces(node(), total_objects);
  // The list of places is shuffled by swaps, so each place is used once and no two cards share
  // one. Without app services the cards stay where the scene put them.
  std::vector<Vec3> places;
  for (const Node* c : cards) places.push_back(c->local_position);
  for (int k = total_objects - 1; k > 0; --k)
    std::swap(places[static_cast<std::size_t>(k)], places[static_cast<std::size_t>(app->random_range(0, k + 1))]);
  for (std::size_t k = 0; k < cards.size(); ++k) {
    cards[k]->local_position = places[k];
    piece_property(*cards[k]).position = places[k];  // the dealt place is the start position
  }
}

bool FindSame::accepts(Node& target) const {
  return target.parent() == &node() && target.get_component<Property>() != nullptr;
}

Sequence FindSame::flip(Node& card, bool face_up) {
  TweenManager& tweens = scene().tweens();
  Node* face = &card.require("ans");
  // The face is switched at 90 degrees, while the card is edge-on, and the card then turns back to
  // 0 instead of on to 180. Up or down is therefore told by the scale of "ans", not by the
  // rotation.
  return tweens.sequence()
      .append(tweens.rotate(card, {0, 90, 0}, kHalfFlip))
      .append_callback([face, face_up] {
        const float s = face_up ? 1.0f : 0.0f;
        face->local_scale = {s, s, s};
      })
      .append(tweens.rotate(card, {0, 0, 0}, kHalfFlip))
      .target(card);
}

void FindSame::click_fun() {
  Node* card = current_target;
  if (!card) return;
  if (card->get_component<Property>()->pro != 0) return;
  if (!mclip1) {
    play("clk_snd");
    mclip1 = card;
    scale_Sequence = flip(*card, true);
    return;
  }
  // Without this a second tap on the first card would match it with itself.
  if (card == mclip1) return;
  mclip2 = card;
  move = false;
  play("clk_snd");
  scale_Sequence2 = flip(*card, true);
  invoke("cond_chk", kPairTest);
}

void FindSame::cond_chk() {
  if (!check_may_run("cond_chk")) return;
  if (!mclip1 || !mclip2) {  // the view was closed and opened again since the second card
    move = true;
    return;
  }
  mclip2->require("ans").set_active(true);
  Property& p1 = *mclip1->get_component<Property>();
  Property& p2 = *mclip2->get_component<Property>();
  if (p1.pos == p2.pos) {
    scene().log().debug("correct...");
    // Both marks must be set before check_fun, which counts them.
    p1.pro = p2.pro = 1;
    mclip1 = mclip2 = nullptr;
    check_fun();
    return;
  }
  scene().log().debug("wrongg...");
  play("wrong_clk_snd");
  scale_Sequence = flip(*mclip1, false);
  scale_Sequence2 = flip(*mclip2, false);
  invoke("enable_fun", kWrongPause);
  mclip1 = mclip2 = nullptr;
}

void FindSame::check_fun() {
  if (!check_may_run("check_fun")) return;
  int found = 0;
  // Counts cards, not pairs: the fifth pair takes it from 8 to 10.
  for (const Node* c : numbered_pieces(node(), total_objects)) found += c->get_component<Property>()->pro != 0;
  scene().log().debug("cnt..." + std::to_string(found));
  if (found >= total_objects || skip_val) {
    solve_path();
    return;
  }
  move = true;
}

void FindSame::reset() {
  scale_Sequence.kill();
  scale_Sequence2.kill();
  int i = 1;
  for (Node* c : numbered_pieces(node(), total_objects)) {
    Property& p = piece_property(*c);
    scene().tweens().kill(*c);
    // Scale and rotation go back, but the position is not touched, so the places dealt at set-up
    // outlast a reset.
    c->local_scale = p.scale;
    c->local_rotation = {0, 0, 0};
    p.val = i++;
    p.pro = 0;
    c->require("ans").local_scale = {0, 0, 0};
  }
  cancel_invoke("enable_fun");
  move = true;
  mclip1 = mclip2 = nullptr;
}

void FindSame::take_state(const Puzzle& running) {
  Puzzle::take_state(running);
  const auto* cards = dynamic_cast<const FindSame*>(&running);
  if (!cards) return;
  const std::vector<Node*> mine = numbered_pieces(node(), total_objects);
  const std::vector<Node*> theirs = numbered_pieces(cards->node(), total_objects);
  for (std::size_t i = 0; i < mine.size(); ++i) {
    take_piece(scene().tweens(), *mine[i], *theirs[i]);
    Node& face = mine[i]->require("ans");
    const Node& was = theirs[i]->require("ans");
    face.local_scale = was.local_scale;
    face.set_active(was.active_self());
  }
  // The other puzzle's pointers lead to its own cards, so they are exchanged for the nodes at the
  // same place in this tree.
  mclip1 = same_place(node().root(), cards->mclip1);
  mclip2 = same_place(node().root(), cards->mclip2);
}

void FindSame::add_state(Json& j) const {
  // Per card b1..b10: 0 face down, 1 face up (turned or found).
  Json values = Json::array();
  // The face changes halfway through a flip, so a card being turned reports its old side until
  // then.
  for (const Node* c : numbered_pieces(node(), total_objects))
    values.push_back(c->require("ans").local_scale.x > 0 ? 1 : 0);
  j["values"] = values;
}

}  // namespace corv
