/*
 * Moves the carousel once per update and remembers whether anything still changes. Each step
 * computes the page positions, advances a running glide, reads or eases the scroll bar, refreshes
 * heading, tabs and page scales, and handles a released drag last. A tab press, pos_set and a
 * short drag all go through glide_to, which sets the target that later steps approach. The centred
 * page is published as popup_current_level, which the popup uses to accept a press.
 */
#include "promo/swipe.h"

#include <algorithm>
#include <cmath>

#include "core/Global.h"
#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/scroll_bar.h"
#include "platform/widgets/text_label.h"
#include "platform/widgets/ui_image.h"

namespace corv {

namespace {

// Covers a tenth of the remaining gap per call, so the speed follows the number of updates: from
// 0.8 towards 1.2 the scale goes to 0.84, then 0.876.
void scale_towards(Node& node, float target) {
  node.local_scale.x += (target - node.local_scale.x) * 0.1f;
  node.local_scale.y += (target - node.local_scale.y) * 0.1f;
  node.local_scale.z = 0;
}

void set_colour(Node& node, Color colour) {
  if (auto* image = node.get_component<UiImage>()) image->color = colour;
}

void set_alpha(Node* node, float alpha) {
  if (!node) return;
  if (auto* image = node->get_component<UiImage>()) image->color.a = alpha;
}

}  // namespace

ScrollBar& swipe::bar() const {
  ScrollBar* b = scrollbar ? scrollbar->get_component<ScrollBar>() : nullptr;
  if (!b) throw content_error("swipe.scrollbar must refer to an object with a ScrollBar");
  return *b;
}

// The window is half a page distance to either side, with both ends excluded. With five pages the
// distance is 0.25, and page 2 is centred between 0.375 and 0.625.
bool swipe::centred(std::size_t k, float distance) const {
  return scroll_pos < pos[k] + distance / 2 && scroll_pos > pos[k] - distance / 2;
}

void swipe::pos_set() {
  // The positions exist only after the first step with at least two pages; until then there is
  // nothing to glide to.
  if (pos.empty()) return;
  btnNumber = 2;
  scene().log().debug("btn_number..." + std::to_string(btnNumber));
  takeTheBtn = starting_Button;
  glide_to(2);
}

// Moves scroll_pos to the target at once, while the bar itself follows in later steps. An index
// without a page makes at() throw.
void swipe::glide_to(int page_index) {
  btnNumber = page_index;
  time = 0;
  scroll_pos = pos.at(static_cast<std::size_t>(page_index));
  runIt = true;
  glide_frame_ = scene().frame_count();
}

std::vector<float> swipe::motion() const {
  std::vector<float> out;
  if (ScrollBar* b = scrollbar ? scrollbar->get_component<ScrollBar>() : nullptr) out.push_back(b->value());
  for (const auto& child : node().children()) out.insert(out.end(), {child->local_scale.x, child->local_scale.y});
  if (imageContent)
    for (const auto& tab : imageContent->children()) out.insert(out.end(), {tab->local_scale.x, tab->local_scale.y});
  return out;
}

void swipe::on_update() {
  const std::vector<float> before = motion();
  step();
  // The values are compared exactly, so the carousel rests once easing no longer changes a float.
  // A glide or a held pointer keeps it awake even if nothing moved.
  still_ = !runIt && !scene().pointer().held && motion() == before;
}

void swipe::step() {
  const std::size_t n = node().child_count();
  // One page would make the divisor n - 1 zero.
  if (n < 2) return;
  if (colors.size() < 2) throw content_error("swipe.colors needs two colours (normal, selected)");
  Global& global = global_of(node());
  Global::Shared& s = global.S();
  ScrollBar& scroll_bar = bar();
  const PointerState& pointer = scene().pointer();

  // Page positions first, so a glide heads for the page's place.
  const float distance = 1.0f / static_cast<float>(n - 1);
  pos.assign(n, 0);
  for (std::size_t k = 0; k < n; ++k) pos[k] = distance * static_cast<float>(k);

  if (runIt) {
    GecisiDuzenle(distance, pos, takeTheBtn);
    time += static_cast<float>(scene().delta_time());
    if (time > 1) {
      time = 0;
      runIt = false;
    }
  }

  if (pointer.held) {
    scroll_pos = scroll_bar.value();
    // The start of a drag is recorded once per hold, in its first frame; the release below
    // compares against it.
    if (!clicked) {
      if (current_text.empty() && global.game_type.size() > 2) current_text = global.game_type[2];
      prev_text = current_text;
      init_pos = scroll_pos;
    }
    clicked = true;
  } else {
    for (std::size_t k = 0; k < n; ++k)
      if (centred(k, distance)) scroll_bar.set_value(scroll_bar.value() + (pos[k] - scroll_bar.value()) * 0.1f);
  }

  // The popup is three levels above this node; with fewer ancestors the heading is left alone and
  // the rest goes on.
  Node* popup = node().parent() && node().parent()->parent() ? node().parent()->parent()->parent() : nullptr;
  TextLabel* heading = nullptr;
  if (Node* label = popup ? popup->find_child("Game_Type") : nullptr) heading = label->get_component<TextLabel>();
  for (std::size_t k = 0; k < n; ++k) {
    if (!centred(k, distance)) continue;
    current_level = static_cast<int>(k);
    s.popup_current_level = current_level;
    const std::string title = k < global.game_type.size() ? global.game_type[k] : std::string();
    if (heading) heading->text = title;
    current_text = title;
    scale_towards(*node().child(k), 1);
    if (!imageContent) continue;
    for (std::size_t t = 0; t < imageContent->child_count(); ++t) {
      Node& tab = *imageContent->child(t);
      if (t == k) {
        scale_towards(tab, 1.2f);
        set_colour(tab, colors[1]);
      } else {
        set_colour(tab, colors[0]);
        scale_towards(tab, 0.8f);
      }
    }
  }

  for (int i = 1; i <= 5; ++i) {
    Node* page = node().find_child("game" + std::to_string(i));
    if (!page) continue;
    const Vec3 w = page->world_position();
    const float r = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
    // Inside the radius a page keeps alpha and scale 1. Beyond it both shrink with the distance
    // from the world origin: radius 144 and distance 288 give 0.5.
    const float a = r <= fade_radius ? 1.0f : fade_radius / r;
    for (const char* part : {"bg", "game_icon", "play_web", "playstore"}) set_alpha(page->find_child(part), a);
    page->local_scale = {a, a, 1};
  }

  // A tab pressed this frame (its release comes before this step) has set the glide's target.
  if (pointer.released && glide_frame_ != scene().frame_count()) {
    scroll_pos = scroll_bar.value();
    // An unchanged title means the drag did not centre another page, so a move of at least 0.02
    // turns one page. From page 2 of five at 0.5, letting go at 0.47 glides to page 1, though that
    // page's window ends at 0.375. The first and last page have no neighbour to go to on their
    // outer side.
    if (prev_text == current_text) {
      if (init_pos > scroll_pos) {
        const float moved = init_pos - scroll_pos;
        if (moved >= 0.02f && current_level != 0) {
          scene().log().debug("need_swipe_left" + std::to_string(moved));
          glide_to(current_level - 1);
        }
      } else {
        const float moved = scroll_pos - init_pos;
        if (moved >= 0.02f && current_level != static_cast<int>(n) - 1) {
          scene().log().debug("need_swipe_right" + std::to_string(moved));
          glide_to(current_level + 1);
        }
      }
    }
    clicked = false;
  } else if (pointer.released) {
    clicked = false;
  }
}

// Moves the bar towards page btnNumber by a share equal to the frame time in seconds, clamped to
// 1: a frame of 0.02 s covers 2% of the gap. The loop just confirms that scroll_pos lies in some
// page's window.
void swipe::GecisiDuzenle(float distance, const std::vector<float>& positions, Node* button) {
  ScrollBar& scroll_bar = bar();
  const float t = std::clamp(static_cast<float>(scene().delta_time()), 0.0f, 1.0f);
  for (std::size_t k = 0; k < positions.size(); ++k)
    if (scroll_pos < positions[k] + distance / 2 && scroll_pos > positions[k] - distance / 2)
      scroll_bar.set_value(scroll_bar.value() +
                           (positions.at(static_cast<std::size_t>(btnNumber)) - scroll_bar.value()) * t);
  // Takes off the "clicked" mark, so the next press does not find this tab again.
  if (button) button->name = ".";
}

void swipe::WhichBtnClicked(Node* button) {
  if (!button || !button->parent()) throw content_error("WhichBtnClicked needs the pressed tab");
  if (pos.empty()) return;
  // The name serves as a mark for the loop, which finds the tab's index among its siblings; that
  // index is also the page index.
  button->name = "clicked";
  Node& tabs = *button->parent();
  for (std::size_t k = 0; k < tabs.child_count(); ++k) {
    if (tabs.child(k)->name != "clicked") continue;
    if (k >= pos.size()) throw content_error("tab " + std::to_string(k) + " has no page");
    takeTheBtn = button;
    glide_to(static_cast<int>(k));
    scene().log().debug(std::to_string(k));
  }
}

}  // namespace corv
