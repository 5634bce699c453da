#pragma once
// The inner-view table: which inventory item opens which close-up "inner" + i of the zoom container,
// and which clues that view shows.
#include <string>

#include "platform/scene/component.h"

namespace corv {

class Global;

class Container_Zoom : public Component {
 public:
  // inner1 .. inner10: "item,clue,clue..." (set in the scene).
  std::string inner1, inner2, inner3, inner4, inner5, inner6, inner7, inner8, inner9, inner10;
  static constexpr int kInnerViews = 10;
  const std::string& inner(int i) const;  // 1..10

  void on_start() override;
};

// Offers a press on the picture of inventory item `item` to the inner views: when one is listed for
// the item it opens (the picture hides until the view closes) and the result is true.
bool open_inner_view(Global& g, Node& picture, int item);

}  // namespace corv
