#pragma once
// The inventory bar: a column of boxes, one per entry of inv_arr, the newest on top.
#include "platform/scene/component.h"

namespace corv {

class box_add : public Component {
 public:
  static constexpr float kStep = 1.21f;  // distance between boxes

  struct Shared {
    float init_box_pos = 0;  // local y of the column when the bar was built
  };

  void on_start() override;
  // Takes the box out of the column; the older boxes below it slide up into the gap.
  void i_remove(Node* remove_box);
  // A copy of the box template under the column showing item `item`.
  Node& make_box(int item, float y);
};

}  // namespace corv
