#pragma once
// An item picture in an inventory box: pressed, it opens its inner view or is dragged; dropped on a
// target it fills a slot there, else it goes back into its box. Touchable only inside the bar's window.
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace corv {

class Global;
class HitScript;

class Inventory_Script : public Component {
 public:
  // Class-wide fields.
  struct Shared {
    Node* HitScript = nullptr;  // the target of the last accepted drop
    float char_scale = 0;       // copied from the final target
    bool game_end = false;      // the final target is complete
  };
  Shared& IS() const;

  int drag_val = 0;
  bool dragging = false;
  Vec3 offset{};
  bool hitted = false;
  Node* hit_node = nullptr;
  Node* board = nullptr;
  bool hit = false, hit_complete = false;
  bool repeat_hit = false;

  void on_enable() override;
  void on_update() override;
  bool at_rest() const override { return true; }  // follows the box's place
  void on_destroy() override;
  void on_pointer_down(const PointerEvent& ev) override;
  void on_drag(const PointerEvent& ev) override;
  void on_pointer_up(const PointerEvent& ev) override;
  bool dragged_onto_targets() const override { return true; }
  void on_overlap_begin(BoxCollider& other) override;
  void on_overlap_end(BoxCollider& other) override;

  void repeat_inv_fun();
  void game_complete_fun();
  void congrts_page();

 private:
  // The picture can be pressed only while its box lies in the bar's window.
  void update_touchability();
  bool input_refused() const;
  void end_drag();
  HitScript& target_of(Node& n);
  // The three ways a drop is resolved, in this order.
  void drop_single(Global& g);
  void drop_multi(Global& g);
  void drop_key_hole(Global& g);
  void use_key_hole(Global& g, int flag, double seconds);
  void finish_drop(Global& g);
  HitScript* target_ = nullptr;  // of the drop being resolved
  int sort_before_drag_ = 0;
};

}  // namespace corv
