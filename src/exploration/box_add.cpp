/*
 * Keeps the inventory column in step with inv_arr and animates boxes in and out. A pick-up runs
 * add_btn1, add_btn, add_fun and clk_enab_fun in turn, the last two by timer, and the last one
 * enables input. Between add_btn and add_fun the new item is in the list but has no box; the
 * scene-wide count pending keeps a place free at the top for it. Places count down from y 0 for
 * the newest box.
 */
#include "exploration/box_add.h"

#include <string>

#include "core/Global.h"
#include "platform/content/content_error.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

Node& column_of(Global& g) {
  if (!g.Boxes || !g.iBox) throw content_error("Global.Boxes and Global.iBox must be set");
  return *g.Boxes;
}

}  // namespace

box_add::Shared& box_add::BS() const { return scene().store<Shared>(); }

void box_add::on_start() {
  if (BS().built) return;
  BS().init_box_pos = column_of(global_of(node())).local_position.y;
  build_boxes();
}

void box_add::build_boxes() {
  Global& g = global_of(node());
  // The loop below empties the column from its last child and ends because a destroyed box leaves
  // it at once.
  Node& column = column_of(g);
  while (column.child_count() > 0) scene().destroy(*column.child(column.child_count() - 1));
  const auto& inv = g.S().inv_arr;
  const int count = inv.size();
  // With 3 items and 1 pending, the first two items get y -2.42 and -1.21, and y 0 stays free for
  // the box that add_fun makes.
  for (int i = 0; i < count - BS().pending; ++i) make_box(inv[i], -kStep * static_cast<float>(count - 1 - i));
  BS().built = true;
}

Node& box_add::make_box(int item, float y) {
  Global& g = global_of(node());
  Node& box = scene().instantiate(*g.iBox, column_of(g));
  box.name = "box" + std::to_string(item);  // scripts reach a box by its item: inventory/Boxes/box7/7
  box.local_position = {0, y, 0};
  box.local_scale = {1, 1, 1};
  box.set_active(true);
  // The item number is also the child index of its picture in the template; a negative number is
  // caught before the cast to an unsigned index.
  Node* picture = item >= 0 ? box.child(static_cast<std::size_t>(item)) : nullptr;
  if (!picture) {
    scene().log().error("box_add on \"" + node().path() + "\": the box template has no picture for item " +
                        std::to_string(item));
    return box;
  }
  if (!picture->get_component<BoxCollider>()) {
    auto& collider = picture->add_component<BoxCollider>();
    // Dividing by the picture's scale gives 0.5 by 0.5 in the box's units: at a scale of 0.25 the
    // size is 2, and 2 * 0.25 = 0.5.
    collider.size = {0.5f / picture->local_scale.x, 0.5f / picture->local_scale.y};
    collider.overlap_only = true;
  }
  picture->set_active(true);  // with its collider, so that its touchability holds from the first frame
  return box;
}

std::vector<int> box_add::shown_items(const Node& column) {
  std::vector<int> out;
  for (const auto& box : column.children()) {
    int shown = -1;
    for (std::size_t k = 0; k < box->child_count() && shown < 0; ++k)
      if (box->child(k)->active_self()) shown = static_cast<int>(k);
    out.push_back(shown);
  }
  return out;
}

// Pending boxes are counted in, so 3 boxes with 1 pending go to -3.63, -2.42 and -1.21. The old
// tween of a box is stopped first, or two would pull it to different places.
void box_add::settle_boxes(double duration) {
  Node& column = column_of(global_of(node()));
  const long long count = static_cast<long long>(column.child_count()) + BS().pending;
  for (std::size_t i = 0; i < column.child_count(); ++i) {
    Node& box = *column.child(i);
    scene().tweens().kill(box);
    scene().tweens().local_move_y(box, -kStep * static_cast<float>(count - 1 - static_cast<long long>(i)), duration);
  }
}

// ---- adding a box -------------------------------------------------------------------------------

void box_add::add_btn1() {
  Node& column = column_of(global_of(node()));
  const float y = column.world_position().y;
  scene().log().debug(std::to_string(y / kWorldUnit));
  if (y >= 1.0f * kWorldUnit) {
    scene().log().debug("come111");
    scene().tweens().local_move_y(column, BS().init_box_pos, 0.7);
  } else {
    scene().log().debug("come222");
  }
  add_btn();
}

void box_add::add_btn() {
  Node& column = column_of(global_of(node()));
  // Raised before settle_boxes, which needs the new count to free the top place.
  ++BS().pending;
  settle_boxes(0.3);
  Node& arrival = node().root().require("Box");
  arrival.set_active(true);
  arrival.local_scale = {1, 1, 1};
  // Box 1 of the column gives the scale; a shorter column takes box 0 or the template.
  const Node* model = column.child(1) ? column.child(1) : column.child(0) ? column.child(0) : global_of(node()).iBox;
  scene().tweens().scale(arrival, {100 * model->local_scale.x, 100, 0}, 0.6);
  invoke("add_fun", 0.7);
}

void box_add::add_fun() {
  Global& g = global_of(node());
  Global::Shared& s = g.S();
  Node& column = column_of(g);
  node().root().require("Box").set_active(false);
  // Lowered before the new box is made: 3 boxes and 1 pending become 4 and 0, so the sum in
  // settle_boxes stays 4 and the older boxes keep their places.
  if (BS().pending > 0) --BS().pending;
  // The list has one entry more than the bar unless the item was taken out during the flight.
  if (static_cast<std::size_t>(s.inv_arr.size()) > column.child_count()) {
    make_box(s.inv_arr[s.inv_arr.size() - 1], 0);
    settle_boxes(0.3);
  } else {
    scene().log().error("box_add on \"" + node().path() + "\": no new entry in inv_arr for the box to show");
  }
  if (g.tween_mc) {
    // tween_val still selects the flying picture here; clk_enab_fun resets it afterwards.
    if (Node* flying = g.tween_mc->child(static_cast<std::size_t>(s.tween_val))) flying->set_active(false);
    if (Node* trail = g.tween_mc->find("effect")) trail->set_active(false);
  }
  invoke("clk_enab_fun", 0.3);
}

void box_add::clk_enab_fun() {
  Global::Shared& s = global_of(node()).S();
  s.tween_val = 0;
  s.mouse_enabled = true;
}

// ---- removing a box -----------------------------------------------------------------------------

void box_add::i_remove(Node* remove_box) {
  if (!remove_box) return;
  Node& column = column_of(global_of(node()));
  if (remove_box->parent() != &column)
    throw content_error("box \"" + remove_box->path() + "\" is not in the inventory column");
  scene().destroy(*remove_box);  // leaves the column now, not at the end of the frame
  // The column is already one shorter, so the places are worked out without the removed box.
  settle_boxes(0.3);
}

}  // namespace corv
