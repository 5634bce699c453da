/*
 * Looks up a puzzle's numbered child nodes, attaches the record and collider they lack, and moves,
 * restores and animates them. The record that piece_property hands out is the one restore_piece
 * and restore_sort_order read back, and take_piece copies it across a reload. Both restore_piece
 * and take_piece kill the piece's tweens before writing its transform, because a running tween
 * would write over the restored values. The motion helpers build a tween or sequence and return
 * it, so a caller can chain on it.
 */
#include "puzzles/pieces.h"

#include <cmath>

#include "platform/content/content_error.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "platform/widgets/selection_marks.h"
#include "platform/widgets/shapes.h"
#include "platform/widgets/sprite_renderer.h"
#include "platform/widgets/text_label.h"

namespace corv {

namespace {

std::string piece_name(std::string_view prefix, int i) { return std::string(prefix) + std::to_string(i); }

// What the node's own drawables cover, in its local space; empty when it draws nothing.
Rect own_drawn_rect(const Node& node) {
  Rect r;
  // Tells whether r holds a real part yet: the first part replaces r instead of being merged with
  // its initial value.
  bool any = false;
  auto add = [&](Rect part) {
    if (part.w <= 0 || part.h <= 0) return;
    if (!any) {
      r = part;
      any = true;
      return;
    }
    // The far edges are taken before r.x and r.y change, since they depend on the old origin. With
    // r at x -2, width 4, and a part at x 1, width 3, x1 is 4, r.x stays -2 and the width becomes
    // 6.
    const float x1 = std::max(r.x + r.w, part.x + part.w), y1 = std::max(r.y + r.h, part.y + part.h);
    r.x = std::min(r.x, part.x);
    r.y = std::min(r.y, part.y);
    r.w = x1 - r.x;
    r.h = y1 - r.y;
  };
  for (const auto& c : node.components()) {
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(c.get())) add(sprite->local_rect());
    if (const auto* shape = dynamic_cast<const RectShape*>(c.get()))
      add({-shape->size.x / 2, -shape->size.y / 2, shape->size.x, shape->size.y});
    if (const auto* label = dynamic_cast<const TextLabel*>(c.get()))
      add({-label->size.x / 2, -label->size.y / 2, label->size.x, label->size.y});
  }
  return r;
}

}  // namespace

std::vector<Node*> numbered_pieces(const Node& root, int count, std::string_view prefix) {
  std::vector<Node*> out;
  for (int i = 1; i <= count; ++i) out.push_back(&root.require(piece_name(prefix, i)));
  return out;
}

std::vector<std::string> missing_pieces(const Node& root, int count, std::string_view prefix) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i)
    if (!root.find_child(piece_name(prefix, i))) out.push_back(piece_name(prefix, i));
  return out;
}

Property& piece_property(Node& piece) {
  if (auto* p = piece.get_component<Property>()) return *p;
  return piece.add_component<Property>();
}

void take_piece(TweenManager& tweens, Node& piece, const Node& was) {
  tweens.kill(piece);
  piece.local_position = was.local_position;
  piece.local_rotation = was.local_rotation;
  piece.local_scale = was.local_scale;
  piece.color = was.color;
  piece.sort_order = was.sort_order;
  // A piece without an old record still gets the transform, colour and order above, and keeps its
  // own record unchanged.
  const auto* from = was.get_component<Property>();
  if (!from) return;
  Property& to = piece_property(piece);
  to.val = from->val;
  to.pro = from->pro;
  to.pos = from->pos;
  to.position = from->position;
  to.scale = from->scale;
  to.rotation = from->rotation;
  to.sort_order = from->sort_order;
}

Node* same_place(Node& root, const Node* n) { return n ? root.find(n->path()) : nullptr; }

BoxCollider& piece_collider(Node& piece) {
  // An existing collider is returned as it is and never resized to the drawing.
  if (auto* c = piece.get_component<BoxCollider>()) return *c;
  Rect r = own_drawn_rect(piece);
  if (r.w <= 0) {
    // A piece made of child pictures: the children's boxes, placed and scaled as they are.
    for (const auto& child : piece.children()) {
      const Rect c = own_drawn_rect(*child);
      if (c.w <= 0) continue;
      const Vec3 s = child->local_scale, p = child->local_position;
      // Scales the child's rectangle about the child's origin, then shifts it into the piece's
      // space. A rectangle at x -1, width 2, in a child at x 5 with scale 3 lands at x 2, width 6.
      const Rect placed{p.x + c.x * s.x, p.y + c.y * s.y, c.w * std::abs(s.x), c.h * std::abs(s.y)};
      if (r.w <= 0) {
        r = placed;
        continue;
      }
      const float x1 = std::max(r.x + r.w, placed.x + placed.w), y1 = std::max(r.y + r.h, placed.y + placed.h);
      r.x = std::min(r.x, placed.x);
      r.y = std::min(r.y, placed.y);
      r.w = x1 - r.x;
      r.h = y1 - r.y;
    }
  }
  auto& collider = piece.add_component<BoxCollider>();
  // The offset is the centre of the rectangle: x 2 and width 6 give 5. When nothing is drawn the
  // collider keeps its default size and offset.
  if (r.w > 0 && r.h > 0) {
    collider.size = {r.w, r.h};
    collider.offset = {r.x + r.w / 2, r.y + r.h / 2};
  }
  return collider;
}

void restore_piece(Node& piece, const Property& record, bool rotation) {
  piece.scene().tweens().kill(piece);
  piece.local_position = record.position;
  piece.local_scale = record.scale;
  if (rotation) piece.local_rotation = record.rotation;
}

void restore_sort_order(Node& piece, const Property& record) { piece.sort_order = record.sort_order; }

float angle_360(float degrees) {
  // fmod keeps the sign of its input, so -45 stays -45 here and becomes 315 on the next line.
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to exactly 360 in float once 360 is added; it
  // is read as 0 to keep the upper limit out of the range.
  return a >= 360.0f ? 0.0f : a;
}

int round_degrees(float degrees) { return static_cast<int>(std::nearbyint(degrees)); }

Tween turn_to(TweenManager& tweens, Node& node, float z, double seconds) {
  const float from = node.local_rotation.z;
  // Brings the turn into the range above -180 up to 180. From 315 to 0 the difference is -315,
  // which becomes 45, so the tween runs to 360. A half turn always goes forward, as -180 becomes
  // 180.
  float delta = std::fmod(z - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta <= -180.0f) delta += 360.0f;
  Node* target = &node;
  // The tween may end a full turn away from z, at 360 for a target of 0, so the exact value is
  // written at the end and angles do not grow from turn to turn.
  return tweens.rotate(node, {0, 0, from + delta}, seconds).on_complete([target, z] {
    target->local_rotation = {0, 0, z};
  });
}

Sequence press_pulse(TweenManager& tweens, Node& node, Vec3 s, float factor, double half) {
  // The way back ends at the scale passed in, not at the node's scale when pressed, so a press
  // during another pulse does not leave the piece shrunken.
  return tweens.sequence()
      .append(tweens.scale(node, {s.x * factor, s.y * factor, s.z}, half))
      .append(tweens.scale(node, s, half))
      .target(node);
}

Sequence selection_pulse(TweenManager& tweens, Node& node, Vec3 base, float factor, double half) {
  return tweens.sequence()
      .append(tweens.scale(node, {base.x * factor, base.y * factor, base.z}, half))
      .append(tweens.scale(node, base, half))
      .loops(-1, LoopType::yoyo)
      .kept()
      .target(node);
}

void mark_selected(Node& piece, bool selected) {
  // Acts only on a change, so selecting a piece twice does not stack a second set of marks.
  auto* marks = piece.get_component<SelectionMarks>();
  if (selected && !marks) piece.add_component<SelectionMarks>();
  if (!selected && marks) piece.scene().destroy(*marks);
}

}  // namespace corv
