/*
 * Keeps the scene tree: a node owns its children and components and points back to its parent
 * without owning it. Adding, moving, reordering or switching a node reports structure_changed to
 * the scene, and only then is a subtree activated or deactivated, so the scene finds the tree
 * already in its new shape. World transforms are not stored but worked out from the parents on
 * each call.
 */
#include "platform/scene/node.h"

#include <algorithm>
#include <cmath>

#include "platform/content/content_error.h"
#include "platform/scene/scene.h"

namespace corv {

Node::Node(Scene& scene, std::string name) : name(std::move(name)), scene_(&scene) {}
Node::~Node() = default;

Node& Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return *n;
}

std::string Node::path() const {
  if (!parent_) return name;
  std::vector<const Node*> chain;
  for (const Node* n = this; n->parent_; n = n->parent_) chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name;
  }
  return out;
}

Node& Node::child_at(long long index) const {
  return *checked_at(children_, index, "child index of \"" + name + "\"");
}

int Node::sibling_index() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  for (std::size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return -1;
}

// The index counts positions after the node has been taken out: in A, B, C, moving A to 1 gives B,
// A, C. An index past the end puts it last.
void Node::set_sibling_index(std::size_t index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  const int from = sibling_index();
  auto owned = std::move(sib[static_cast<std::size_t>(from)]);
  sib.erase(sib.begin() + from);
  index = std::min(index, sib.size());
  sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
  scene_->structure_changed();
}

Node* Node::find_child(std::string_view child_name) const {
  for (const auto& c : children_)
    if (c->name == child_name) return c.get();
  return nullptr;
}

// An empty path gives the node itself, and "bar/" finds the same node as "bar". Among siblings of
// one name only the first is followed, even if the rest of the path exists under another.
Node* Node::find(std::string_view p) const {
  const Node* n = this;
  while (!p.empty()) {
    const auto slash = p.find('/');
    const std::string_view part = p.substr(0, slash);
    n = n->find_child(part);
    if (!n) return nullptr;
    if (slash == std::string_view::npos) break;
    p.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(n);
}

Node& Node::require(std::string_view p) const {
  if (Node* n = find(p)) return *n;
  throw content_error("missing object \"" + std::string(p) + "\" under \"" + path() + "\"");
}

Node& Node::add_child(std::string child_name) { return add_child(scene_->make_node(std::move(child_name))); }

Node& Node::add_child(std::unique_ptr<Node> child, std::size_t index) {
  Node& ref = *child;
  child->parent_ = this;
  // The default index is the largest size_t, so clamping turns it into an append.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  scene_->structure_changed();
  if (scene_->started() && ref.active_in_hierarchy()) scene_->activate_subtree(ref);
  return ref;
}

void Node::set_parent(Node& new_parent, bool keep_world_position) {
  if (&new_parent == parent_ || !parent_) return;
  // Walking up from the new parent catches a move under the node itself or a descendant, which
  // would cut the subtree off in a loop of parents.
  for (const Node* p = &new_parent; p; p = p->parent_)
    if (p == this) throw content_error("cannot move \"" + path() + "\" under itself (to \"" + new_parent.path() + "\")");
  // World position and activity are read before the node is detached, since both depend on the old
  // chain of parents.
  const Vec3 world = world_position();
  const bool was_active = active_in_hierarchy();
  auto& sib = parent_->children_;
  const int from = sibling_index();
  auto owned = std::move(sib[static_cast<std::size_t>(from)]);
  sib.erase(sib.begin() + from);
  owned->parent_ = &new_parent;
  new_parent.children_.push_back(std::move(owned));
  scene_->structure_changed();
  // Only the position is restored; rotation and scale now combine with those of the new parent.
  if (keep_world_position) set_world_position(world);
  const bool now_active = active_in_hierarchy();
  if (was_active && !now_active) scene_->deactivate_subtree(*this);
  if (!was_active && now_active && scene_->started()) scene_->activate_subtree(*this);
}

bool Node::active_in_hierarchy() const {
  const Node* n = this;
  for (; n; n = n->parent_) {
    if (!n->active_self_ || n->destroyed_) return false;
    // The topmost node must be the scene's root, so a subtree not yet attached counts as inactive
    // whatever its flags say.
    if (!n->parent_) return n == &scene_->root();
  }
  return false;
}

void Node::set_active(bool active) {
  if (active_self_ == active) return;
  const bool was = active_in_hierarchy();
  active_self_ = active;
  scene_->structure_changed();
  const bool now = active_in_hierarchy();
  // Under an inactive ancestor only the flag changes; was and now are both false and no component
  // is woken or stopped.
  if (!scene_->started() || was == now) return;
  if (now)
    scene_->activate_subtree(*this);
  else
    scene_->deactivate_subtree(*this);
}

Affine2 Node::turned_local_matrix() const {
  constexpr float deg = 3.14159265358979f / 180.0f;
  // cos(0) is 1: a turn about z alone needs no more trigonometry.
  const float squash_x = local_rotation.y == 0 ? 1.0f : std::cos(local_rotation.y * deg);
  // A turn of 60 degrees about x halves the height, as cos(60) is 0.5; past 90 the factor turns
  // negative and mirrors the node.
  const float squash_y = local_rotation.x == 0 ? 1.0f : std::cos(local_rotation.x * deg);
  return Affine2::trs(local_position, local_rotation.z, {local_scale.x * squash_x, local_scale.y * squash_y});
}

// Composed from the root down, as the frame composes the drawn transforms.
Affine2 Node::world_matrix() const { return parent_ ? parent_->world_matrix() * local_matrix() : local_matrix(); }

Vec3 Node::world_position() const {
  if (!parent_) return local_position;
  const Vec2 p = parent_->world_matrix().apply(local_position.xy());
  float z = local_position.z;
  // Depth is a plain sum that parent scale and rotation don't touch: a local z of 3 under a parent
  // at 2 gives 5.
  for (const Node* q = parent_; q; q = q->parent_) z += q->local_position.z;
  return {p.x, p.y, z};
}

void Node::set_world_position(Vec3 position) {
  if (!parent_) { local_position = position; return; }
  Affine2 inv;
  const Affine2 pm = parent_->world_matrix();
  // A parent matrix without an inverse, such as one scaled to 0 along an axis, leaves the whole
  // local position as it was, z included.
  if (!pm.inverse(inv)) return;
  const Vec2 local = inv.apply(position.xy());
  float z = position.z;
  for (const Node* q = parent_; q; q = q->parent_) z -= q->local_position.z;
  local_position = {local.x, local.y, z};
}

Vec3 Node::world_scale() const {
  Vec3 s = local_scale;
  for (const Node* p = parent_; p; p = p->parent_) s = {s.x * p->local_scale.x, s.y * p->local_scale.y, s.z * p->local_scale.z};
  return s;
}

// The sum is not wrapped: 350 under a parent at 20 gives 370.
float Node::world_rotation_z() const {
  float r = local_rotation.z;
  for (const Node* p = parent_; p; p = p->parent_) r += p->local_rotation.z;
  return r;
}

Component& Node::attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // The owner and the list entry are set before the scene is told, so on_attached sees a component
  // already in place.
  ref.node_ = this;
  components_.push_back(std::move(component));
  scene_->on_attached(ref);
  return ref;
}

Component* Node::get_component(std::string_view class_name) const {
  for (const auto& c : components_)
    if (!c->destroyed() && c->class_name() == class_name) return c.get();
  return nullptr;
}

// Searches depth first, this node before its children. Without include_inactive a switched-off
// child is passed over with its whole subtree, but the starting node's own flag is not checked.
Component* Node::get_component_in_children(std::string_view class_name, bool include_inactive) const {
  if (Component* c = get_component(class_name)) return c;
  for (const auto& ch : children_)
    if (include_inactive || ch->active_self())
      if (Component* c = ch->get_component_in_children(class_name, include_inactive)) return c;
  return nullptr;
}

}  // namespace corv
