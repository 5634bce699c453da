/*
 * Runs a board on which two pieces trade places, with `how_many_empty` choosing one of three tap
 * handlers. A handler settles the pair in `mclip1` and `mclip2` and starts a glide, and the slots
 * themselves change hands only in `check_fun`, which is timed to run after the glide and then
 * counts the matches. `parse` turns the scene's texts into the neighbour table and the answer for
 * set-up, for the problem report and for the search, and the check and the search count with the
 * same two helpers. A started swap or slide leaves `move` false and input off until the check or a
 * reset gives them back.
 */
#include "puzzles/Swap_All_in_One.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "platform/widgets/sprite_renderer.h"
#include "puzzles/pieces.h"

namespace corv {

namespace {

// Added to the glide's length so that the check comes after the pieces arrive: a move of 0.3 is
// checked at 0.4.
constexpr double kCheckAfter = 0.1;
constexpr double kRefusedPause = 0.2;

Puzzle::Lifecycle lifecycle() {
  Puzzle::Lifecycle l;
  l.interstitial = true;
  return l;
}

// "2,4" -> {2, 4}; a part that is not a decimal number is reported through `bad`.
std::vector<int> parse_list(const std::string& text, const std::function<void(const std::string&)>& bad) {
  // Empty parts are handed to the parser too, so "2,4," has three parts, the last one empty. A
  // reported part is left out and the later ones move up: "2,x,4" gives {2, 4}.
  std::vector<int> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    const std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    try {
      out.push_back(parse_int(part));
    } catch (const content_error&) {
      bad(part);
    }
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

// Pieces 1 to `compared` on their answer slots, or with a piece of their group there.
int answer_count(const std::vector<int>& answer, int compared, const std::vector<int>& vals,
                 const std::vector<std::string>& ids) {
  if (answer.empty()) return 0;
  // Keeps both loops inside `vals` and `ids`; a negative `compared`, from more empties than
  // pieces, counts nothing.
  const auto l = static_cast<std::size_t>(std::clamp(compared, 0, static_cast<int>(std::min(vals.size(), ids.size()))));
  int count = 0;
  for (std::size_t i = 0; i < l && i < answer.size(); ++i) {
    const int target = answer[i];
    if (vals[i] == target) {
      ++count;
      continue;
    }
    const std::string& id = ids[i];
    if (id.empty() || id == "0") continue;
    for (std::size_t k = 0; k < l; ++k)
      if (ids[k] == id && vals[k] == target) {
        ++count;
        break;
      }
  }
  return count;
}

// Either limit is enough. With 9 pieces and 1 empty, 8 matches solve the board; a
// `check_value_only` of 3 makes 3 enough.
bool board_solved(int pieces, int empty, int check_value_only, int count) {
  return count >= pieces - empty || (check_value_only != 0 && count >= check_value_only);
}

bool lists(const std::vector<int>& entry, int slot) { return std::find(entry.begin(), entry.end(), slot) != entry.end(); }

}  // namespace

// One entry more than the most pieces, so that slot numbers index the table directly and entry 0
// stays unused.
Swap_All_in_One::Swap_All_in_One() : BoardPuzzle(lifecycle(), SlotTable(kMaxPieces + 1), 0, {}) { seen_val = 1; }

int Swap_All_in_One::compared() const {
  return check_value_only != 0 ? check_value_only : pieces_count() - how_many_empty;
}

// Gathers every problem it meets instead of stopping at the first, and still returns what it could
// read. Entry a of the table comes from `path_arr[a - 1]`, as slots count from 1.
Swap_All_in_One::Parsed Swap_All_in_One::parse() const {
  Parsed p;
  p.table.assign(kMaxPieces + 1, {});
  const int n = pieces_count();
  if (n == 0)
    p.problems.push_back({"path_arr", "no entries: the board has one entry a piece (its neighbour slots, \"2,4\"), "
                                      "for b1 to bN"});
  if (n > kMaxPieces)
    p.problems.push_back({"path_arr", std::to_string(n) + " entries: a board has at most " +
                                          std::to_string(kMaxPieces) + " pieces"});
  for (const std::string& name : missing_pieces(node(), std::min(n, kMaxPieces)))
    p.problems.push_back({"", "no piece \"" + name + "\" for its entry of path_arr"});
  // Without `path_available` the texts are not read and the table stays empty, as moves are then
  // free. The upper bound keeps writes inside the table when there are too many entries.
  if (path_available)
    for (int a = 1; a <= std::min(n, kMaxPieces); ++a) {
      const std::string where = "path_arr[" + std::to_string(a - 1) + "]";
      const std::string& text = path_arr[static_cast<std::size_t>(a - 1)];
      std::vector<int>& entry = p.table[static_cast<std::size_t>(a)];
      entry = parse_list(text, [&](const std::string& part) {
        p.problems.push_back({where, "\"" + text + "\": \"" + part + "\" is not a decimal slot number"});
      });
      for (int s : entry)
        if (s < 1 || s > n)
          p.problems.push_back({where, "\"" + text + "\" names slot " + std::to_string(s) + ", which is not on the board (1 to " +
                                           std::to_string(n) + ")"});
    }
  if (how_many_empty < 0 || how_many_empty > n)
    p.problems.push_back({"how_many_empty", std::to_string(how_many_empty) + " is not 0 to the " +
                                                std::to_string(n) + " pieces"});
  if (check_value_only < 0 || check_value_only > n)
    p.problems.push_back({"check_value_only", std::to_string(check_value_only) + " is not 0 to the " +
                                                  std::to_string(n) + " pieces"});
  if (!answer.empty()) {
    std::string text = answer;
    // A closing comma is allowed in the answer: "3,1,2," reads as three numbers, where the list
    // parser would report an empty fourth.
    if (text.back() == ',') text.pop_back();
    p.answer = parse_list(text, [&](const std::string& part) {
      p.problems.push_back({"answer", "\"" + answer + "\": \"" + part + "\" is not a decimal slot number"});
    });
    // Only a shortage is reported; entries beyond the compared pieces are accepted and not looked
    // at by the count.
    if (static_cast<int>(p.answer.size()) < compared())
      p.problems.push_back({"answer", "\"" + answer + "\": " + std::to_string(p.answer.size()) + " entries for " +
                                          std::to_string(compared()) + " compared pieces"});
  }
  return p;
}

std::vector<ConfigProblem> Swap_All_in_One::config_problems() const { return parse().problems; }

std::vector<std::string> Swap_All_in_One::group_ids() const {
  std::vector<std::string> ids;
  for (int i = 1; i <= pieces_count(); ++i) {
    const Node* p = node().find_child(piece_name(i));
    const auto* r = p ? p->get_component<Property>() : nullptr;
    // A missing piece or one without a `Property` still gets an entry, so that entry i keeps
    // belonging to piece i + 1.
    ids.push_back(r ? r->id : "");
  }
  return ids;
}

// ---- set-up, activation, deactivation ----------------------------------------------------------

void Swap_All_in_One::setup() {
  Parsed p = parse();
  main_arr = std::move(p.table);
  answer_arr = std::move(p.answer);
  ans_arr = answer_arr;
  total_objects = pieces_count();
  move_condition = path_available;
  attach_pieces();
  const int n = total_objects;
  // Tokens are marked, empty spots are not: with 9 pieces and 3 empties, b1 to b6 get `pro` 1 and
  // b7 to b9 are left alone.
  if (how_many_empty > 1)
    for (int a = 1; a <= n - how_many_empty; ++a) record(node().require(piece_name(a))).pro = 1;
  // With one empty place the second partner of each slide is fixed, so it is set here and not by a
  // tap.
  if (how_many_empty == 1) mclip2 = &node().require(piece_name(n));
  if (move_effect && !global().Prefab_Move_effect)
    scene().log().warning(class_name() + " on \"" + node().path() +
                          "\": move_effect is set but Global has no Prefab_Move_effect; no trail");
}

void Swap_All_in_One::activate() {
  seen_val = self_puzzle ? 0 : 1;
  BoardPuzzle::activate();
}

void Swap_All_in_One::reset() {
  // Spins must end before the rotations are put back below, or a running one would go on turning
  // its piece.
  for (Sequence& s : spins_) s.kill();
  spins_.clear();
  swap_Sequence.kill();
  reset_board("check_fun");
  for (Node* p : pieces()) p->local_rotation = record(*p).rotation;
  // The sliding mode ignores taps on pieces while `mclip2` is null, so the empty place has to be
  // set again for the next round.
  if (how_many_empty == 1 && total_objects > 0) mclip2 = &node().require(piece_name(total_objects));
  // `mouse_enabled` is shared state, so it is switched on only if this board switched it off.
  if (holds_input_) {
    // The move's check, which would have given input back, was dropped with the board.
    G().mouse_enabled = true;
    holds_input_ = false;
  }
}

void Swap_All_in_One::report_refusal() {
  scene().log().error("Please Watch Hint...." + std::to_string(zoom_number()));
}

// Undoes both halves of a held move, the `move` flag and the input lock. Clearing `holds_input_`
// as well keeps a later reset from switching input on a second time.
void Swap_All_in_One::give_taps_back() {
  move = true;
  G().mouse_enabled = true;
  holds_input_ = false;
}

// Reached by name from the `invoke` after a refused slide, so the name must match the text given
// there.
void Swap_All_in_One::move_enab_fun() { give_taps_back(); }

// Sets the lock and the note of who holds it together; `reset` relies on that note.
void Swap_All_in_One::hold_input() {
  G().mouse_enabled = false;
  holds_input_ = true;
}

// ---- per frame ---------------------------------------------------------------------------------

void Swap_All_in_One::on_update() {
  trail();
  BoardPuzzle::on_update();
}

void Swap_All_in_One::trail() {
  // Runs once a frame, and `move` is false while a piece glides, so each frame of the glide drops
  // one copy at the piece's current place.
  if (move || !mclip1 || !move_effect || !usable()) return;
  Node* prefab = global().Prefab_Move_effect;
  if (!prefab) return;
  // Copies live half as long as the move, 0.15 for a move of 0.3, so the first ones are gone
  // before the piece arrives.
  const double life = _moveDuration * 0.5;
  Node& copy = scene().instantiate(*prefab, node());
  copy.set_active(true);
  copy.local_rotation = {0, 0, 0};
  // The recorded scale is used, not the current one, which a press pulse may be changing.
  copy.local_scale = record(*mclip1).scale;
  copy.local_position = mclip1->local_position;
  copy.sort_order = mclip1->sort_order - 1;
  auto* look = copy.get_component<SpriteRenderer>();
  const auto* piece_look = mclip1->get_component<SpriteRenderer>();
  if (look && piece_look) {
    look->sprite = piece_look->sprite;
    look->size = piece_look->size;
  }
  // Starts half transparent and reaches zero just as the copy is destroyed, so it does not vanish
  // abruptly.
  copy.color.a = 0.5f;
  scene().tweens().fade(copy, 0.0f, life);
  scene().destroy(copy, life);
}

void Swap_All_in_One::tap(Node&) {
  // The argument is not used: the handlers read `current_target` themselves.
  if (how_many_empty == 0)
    click_fun();
  else if (how_many_empty == 1)
    single_empty_click_fun();
  else
    multi_empty_click_fun();
}

// ---- the three modes ---------------------------------------------------------------------------

void Swap_All_in_One::start_move(Node& a, Node& b) {
  // Only the picture moves here. `check_fun` later takes the pair from `mclip1` and `mclip2`, not
  // from `a` and `b`, so those must still name the same pieces when it runs.
  glide(a, b, _moveDuration, "check_fun", _moveDuration + kCheckAfter, _moveEffect);
  if (move_with_rot) {
    spin(a);
    spin(b);
  }
}

void Swap_All_in_One::spin(Node& piece) {
  TweenManager& tweens = scene().tweens();
  // The full turn is made of two half turns: from 0 the piece goes to 180 and then to 360, each in
  // half the move's time, so it ends as the glide does.
  const float r = static_cast<float>(round_degrees(piece.local_rotation.z + 180.0f));
  const double half = _moveDuration * 0.5;
  // Finished spins are dropped here so that the list does not grow with each move; `reset` kills
  // what is left.
  spins_.erase(std::remove_if(spins_.begin(), spins_.end(), [](const Sequence& s) { return !s.active(); }),
               spins_.end());
  spins_.push_back(tweens.sequence()
                       .append(tweens.rotate(piece, {0, 0, r}, half))
                       .append(tweens.rotate(piece, {0, 0, r + 180.0f}, half))
                       .target(piece));
}

bool Swap_All_in_One::controls(Node& t, bool view) {
  // Reports the tap as taken, which makes the callers drop it.
  if (solved() || !usable()) return true;
  if (t.name == "skip") {
    move = false;
    // Set before the skip runs: with it, `check_fun` neither exchanges slots nor needs a count to
    // finish.
    skip_val = true;
    skip_fun();
    return true;
  }
  if (!view || t.name != "view") return false;
  // The neighbours of the selected slot turn half round and back; not while they turn.
  if (mclip1 && path_available && !flipping()) view_flip(record(*mclip1).val, 0.2, 0.5);
  return true;
}

void Swap_All_in_One::click_fun() {
  Node* t = current_target;
  if (!t || controls(*t, true)) return;
  if (!t->get_component<Property>()) return;
  Node* piece = tapped_piece(*t);
  if (!piece) return;
  if (!mclip1) {
    select(*piece);
    return;
  }
  // A second tap on the selected piece changes nothing and it stays selected.
  if (piece == mclip1) return;
  mclip2 = piece;
  end_pulse();
  // Neighbours belong to slots, not pieces: piece 3 standing on slot 5 moves by the list of slot
  // 5. A refusal drops both pieces, so the next tap starts a new pair; input was not yet held.
  if (!may_move(record(*mclip1).val, record(*mclip2).val)) {
    wrong_feedback();
    lower(*mclip1);
    lower(*mclip2);
    mclip1 = mclip2 = nullptr;
    return;
  }
  // Input stays off during the glide, since another tap could change the pair before the check
  // reads it.
  hold_input();
  move = false;
  start_move(*mclip1, *mclip2);
}

void Swap_All_in_One::single_empty_click_fun() {
  Node* t = current_target;
  if (!t || controls(*t, false)) return;
  if (!t->get_component<Property>()) return;
  Node* piece = tapped_piece(*t);
  if (!piece || !mclip2) return;
  lower(*piece);
  // A set `mclip1` means a slide is still under way; a tap on the empty place itself does nothing.
  if (mclip1 || piece == mclip2) return;
  hold_input();
  move = false;
  play("clk_snd");
  mclip1 = piece;
  const Property& r = record(*piece);
  scale_Sequence = press_pulse(scene().tweens(), *piece, r.scale, 1.2f, 0.2);
  raise(*piece, *piece);
  if (may_move(r.val, record(*mclip2).val)) {
    start_move(*piece, *mclip2);
    lower(*mclip2);  // the empty place stays under the sliding piece
    return;
  }
  wrong_feedback();
  // The piece is released at once, but input stays off for the pause until `move_enab_fun` gives
  // it back.
  mclip1 = nullptr;
  invoke("move_enab_fun", kRefusedPause);
}

void Swap_All_in_One::multi_empty_click_fun() {
  Node* t = current_target;
  if (!t || controls(*t, true)) return;
  // `token_tap` works out the token and the spot; this mode adds only the pause and the start of
  // the move.
  token_tap(*t, kRefusedPause, [this](Node& token, Node& spot) { start_move(token, spot); });
}

// ---- the check ---------------------------------------------------------------------------------

int Swap_All_in_One::count_matches(const std::vector<int>& vals, const std::vector<std::string>& ids) const {
  // Uses the answer stored at set-up, whereas the search model parses its own.
  return answer_count(answer_arr, compared(), vals, ids);
}

bool Swap_All_in_One::solved_by(int count) const {
  return board_solved(pieces_count(), how_many_empty, check_value_only, count);
}

void Swap_All_in_One::check_fun() {
  if (!check_may_run("check_fun")) return;
  std::string text;
  int count = 0;
  if (!skip_val) {
    if (!mclip1 || !mclip2) {  // the board was reset since the move started
      give_taps_back();
      return;
    }
    // The glide is over, so the slots now follow the picture. This must come before the values are
    // read below, or the count would describe the board before the move.
    swap_slots(*mclip1, *mclip2);
    // What stays set depends on the mode: `mclip1` with several empties, `mclip2` (the empty
    // place) with one, neither on a plain swap board.
    if (how_many_empty >= 2)
      mclip2 = nullptr;
    else if (how_many_empty == 1)
      mclip1 = nullptr;
    else
      mclip1 = mclip2 = nullptr;
    std::vector<int> vals;
    // In piece order: the first entry is the slot of b1, as the answer expects.
    for (const Node* p : pieces()) vals.push_back(record(*p).val);
    const int l = std::min(compared(), total_objects);
    for (int i = 0; i < l; ++i) text += std::to_string(vals[static_cast<std::size_t>(i)]) + ",";
    count = count_matches(vals, group_ids());
  }
  log_count(text, count);
  // `solve_path` is tried only for a solved or skipped board. When it succeeds input is not given
  // back here, and clearing the flag keeps a later reset from doing so; when it fails, play goes
  // on.
  if ((solved_by(count) || skip_val) && solve_path()) {
    holds_input_ = false;
    return;
  }
  give_taps_back();
}

// ---- the board for the search ------------------------------------------------------------------

BoardModel Swap_All_in_One::model() const {
  const Parsed parsed = parse();
  const int n = std::min(pieces_count(), kMaxPieces), empty = how_many_empty;
  const bool free_moves = !path_available;
  // Shared, so that copies of the move function use one table, which stays alive after this call
  // returns.
  auto table = std::make_shared<SlotTable>(parsed.table);
  auto allowed = [table, free_moves](int from, int to) {
    return free_moves || (from >= 1 && static_cast<std::size_t>(from) < table->size() &&
                          lists((*table)[static_cast<std::size_t>(from)], to));
  };
  BoardModel m;
  // A state holds the slot of each piece, entry 0 being b1, and the start has every piece on the
  // slot of its own number.
  for (int i = 1; i <= n; ++i) m.start.push_back(i);
  m.moves = [n, empty, allowed](const BoardState& s) {
    std::vector<BoardMove> out;
    auto add = [&](std::vector<std::string> taps, int p, int q) {
      BoardMove mv;
      mv.taps = std::move(taps);
      mv.next = s;
      // Trading two entries is the same exchange `check_fun` makes. From {1, 2, 3}, moving p 0 and
      // q 2 gives {3, 2, 1}.
      std::swap(mv.next[static_cast<std::size_t>(p)], mv.next[static_cast<std::size_t>(q)]);
      out.push_back(std::move(mv));
    };
    if (empty == 0) {
      // Both orders of a pair are tried, since slot 1 may list slot 2 without slot 2 listing slot
      // 1.
      for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q)
          if (p != q && allowed(s[static_cast<std::size_t>(p)], s[static_cast<std::size_t>(q)]))
            add({piece_name(p + 1), piece_name(q + 1)}, p, q);
    } else if (empty == 1) {
      // The last entry is the empty place, so one tap names the whole move.
      for (int p = 0; p + 1 < n; ++p)
        if (allowed(s[static_cast<std::size_t>(p)], s[static_cast<std::size_t>(n - 1)]))
          add({piece_name(p + 1)}, p, n - 1);
    } else {
      // Tokens, the first n - empty entries, go only to spots, the last ones; two tokens never
      // trade places.
      for (int p = 0; p < n - empty; ++p)
        for (int q = n - empty; q < n; ++q)
          if (allowed(s[static_cast<std::size_t>(p)], s[static_cast<std::size_t>(q)]))
            add({piece_name(p + 1), piece_name(q + 1)}, p, q);
    }
    return out;
  };
  // The check's rule on a state, with this board's answer and groups.
  const std::vector<std::string> ids = group_ids();
  m.solved = [answer = parsed.answer, compared = compared(), ids, n = pieces_count(), empty,
              only = check_value_only](const BoardState& s) {
    return board_solved(n, empty, only, answer_count(answer, compared, s, ids));
  };
  // Pieces of one group (and of one kind: token or spot) are the same for the search.
  const int l = std::clamp(compared(), 0, n);
  std::map<std::string, std::vector<std::size_t>> groups;
  for (int i = 0; i < l; ++i) {
    const std::string& id = ids[static_cast<std::size_t>(i)];
    // The empty place of a sliding board is kept out of the groups: every move goes through it, so
    // trading it with another piece would give a different position.
    if (id.empty() || id == "0" || (empty == 1 && i == n - 1)) continue;
    const bool token = empty >= 2 && i < n - empty;
    groups[id + (token ? "/token" : "/spot")].push_back(static_cast<std::size_t>(i));
  }
  // Sorting a group of one changes nothing, so it needs no key.
  std::erase_if(groups, [](const auto& g) { return g.second.size() < 2; });
  if (!groups.empty()) {
    m.key = [groups](const BoardState& s) {
      // Sorts the slots within each group, so that states differing only by like pieces share one
      // key. With pieces 1 and 3 in a group, {3, 1, 2} and {2, 1, 3} both become {2, 1, 3}.
      BoardState k = s;
      for (const auto& [id, members] : groups) {
        std::vector<int> v;
        for (std::size_t i : members) v.push_back(s[i]);
        std::sort(v.begin(), v.end());
        for (std::size_t j = 0; j < members.size(); ++j) k[members[j]] = v[j];
      }
      return k;
    };
  } else if (path_available && empty <= 1 && check_value_only == 0 && !parsed.answer.empty()) {
    m.estimate = exchange_estimate(parsed.table, std::vector<int>(parsed.answer.begin(), parsed.answer.begin() + l));
  }
  return m;
}

}  // namespace corv
