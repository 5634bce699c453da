#include "exploration/box_add.h"

#include "core/Global.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

void box_add::on_start() {
  Global& g = global_of(node());
  if (!g.Boxes || !g.iBox) return;
  scene().store<Shared>().init_box_pos = g.Boxes->local_position.y;
  const auto& inv = Global::shared(scene()).inv_arr;
  const int count = static_cast<int>(inv.size());
  for (int i = 0; i < count; ++i) make_box(inv[i], -kStep * static_cast<float>(count - 1 - i));
}

Node& box_add::make_box(int item, float y) {
  Global& g = global_of(node());
  Node& box = scene().instantiate(*g.iBox, *g.Boxes);
  box.local_position = {0, y, 0};
  box.local_scale = {1, 1, 1};
  box.set_active(true);
  Node& picture = box.child_at(item);
  picture.set_active(true);
  if (!picture.get_component<BoxCollider>()) {
    auto& collider = picture.add_component<BoxCollider>();
    collider.size = {0.5f / picture.local_scale.x, 0.5f / picture.local_scale.y};
    collider.overlap_only = true;
  }
  return box;
}

void box_add::i_remove(Node* remove_box) {
  if (!remove_box) return;
  Node* column = remove_box->parent();
  const int s = remove_box->sibling_index();
  scene().destroy(*remove_box);
  for (int j = s - 1; j >= 0; --j) {
    Node& older = column->child_at(j);
    scene().tweens().local_move_y(older, older.local_position.y + kStep, 0.3);
  }
}

}  // namespace corv
