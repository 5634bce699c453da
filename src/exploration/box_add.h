#pragma once
// The inventory bar: a column of boxes, one per entry of inv_arr, the newest on top. Box i of the
// column shows item inv_arr[i].
#include <vector>

#include "platform/scene/component.h"

namespace corv {

class box_add : public Component {
 public:
  static constexpr float kStep = 1.21f;  // distance between boxes
  // Reference pixels per unit of the game's world numbers (the column counts as scrolled from 1.0).
  static constexpr float kWorldUnit = 100;

  struct Shared {
    float init_box_pos = 0;  // local y of the column when the bar was built
    int pending = 0;         // boxes announced by add_btn and not yet created by add_fun
    bool built = false;      // the column has its boxes (made at start, or by a reload)
  };
  Shared& BS() const;

  // Builds the bar from inv_arr, unless it is built already (a reload built it from the running game's).
  void on_start() override;
  // Replaces the column's boxes by one per entry of inv_arr, each at its settled place; the newest
  // `pending` entries get theirs from add_fun.
  void build_boxes();
  // A new item has just been appended to inv_arr: bring the top of the bar into view and add its box.
  void add_btn1();
  // Moves the boxes one place down, pops the arrival box and schedules add_fun.
  void add_btn();
  // Creates the box of the newest item.
  void add_fun();
  // End of a pick-up: input is free again.
  void clk_enab_fun();
  // Takes the box out of the column at once; the others slide to their places.
  void i_remove(Node* remove_box);

  // A copy of the box template under the column showing item `item` (no picture, with an error line,
  // when the template has none for it).
  Node& make_box(int item, float y);
  // The item each box of a column shows, oldest first (-1 for a box without a picture).
  static std::vector<int> shown_items(const Node& column);

 private:
  // Tweens every box to its place, keeping the top `pending` places free.
  void settle_boxes(double duration);
};

}  // namespace corv
