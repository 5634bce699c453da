#pragma once
// The popup's carousel, on the scroll view's content: snaps the centred page, scales and fades the
// side pages, shows the centred game's title as the heading, marks its tab, and glides to a page
// chosen with a tab or by a short drag.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace corv {

class ScrollBar;

class swipe : public Component {
 public:
  std::vector<Color> colors;     // 0: a tab's normal colour, 1: the selected tab's
  Node* scrollbar = nullptr;     // carries the horizontal scroll bar
  Node* imageContent = nullptr;  // its children are the tabs, in page order
  float scroll_pos = 0;
  std::vector<float> pos;  // scroll position of each page, rebuilt every frame
  bool runIt = false;
  float time = 0;
  Node* takeTheBtn = nullptr;
  Node* starting_Button = nullptr;  // the tab used when the popup opens
  std::vector<std::string> game_type{"Popular Game", "Latest Game", "Today Game", "Yesterday Game", "Popular Game"};
  std::string prev_text;
  float init_pos = 0;
  std::string current_text;
  bool clicked = false;
  int current_level = 2;
  int btnNumber = 2;
  bool loaded = false;
  // Distance (reference pixels) from the screen centre within which a page is opaque and full size;
  // farther pages shrink and fade in proportion.
  float fade_radius = 144;

  void on_update() override;
  // Its last update moved nothing (the easing of the bar and the scales has come to its end).
  bool at_rest() const override { return still_; }

  void pos_set();
  void WhichBtnClicked(Node* button);

 private:
  void step();
  // The bar's value and the scales of the pages and tabs, which the update eases.
  std::vector<float> motion() const;
  bool still_ = false;
  void GecisiDuzenle(float distance, const std::vector<float>& positions, Node* button);
  void glide_to(int page_index);
  ScrollBar& bar() const;
  bool centred(std::size_t k, float distance) const;

  std::uint64_t glide_frame_ = ~std::uint64_t{0};  // the frame the latest glide started in
};

}  // namespace corv
