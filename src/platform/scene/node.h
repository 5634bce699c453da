#pragma once
// A named object of the scene tree with its transform, look and components.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace corv {

class Scene;

class Node {
 public:
  Node(Scene& scene, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name;
  std::string tag;
  int sort_order = 0;
  Color color;  // tint and alpha of what the node draws

  // Local transform. Rotation is in degrees; x and y rotation draw as a squash of height and width.
  Vec3 local_position;
  Vec3 local_scale{1, 1, 1};
  Vec3 local_rotation;

  Scene& scene() const { return *scene_; }
  Node* parent() const { return parent_; }
  Node& root();
  std::string path() const;  // names from below the root, joined with "/"

  // Children, in order.
  std::size_t child_count() const { return children_.size(); }
  Node* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  Node& child_at(long long index) const;  // throws content_error when out of range
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  int sibling_index() const;
  void set_sibling_index(std::size_t index);

  // Finds a descendant by "/"-separated names (exact, case-sensitive); nullptr when missing.
  Node* find(std::string_view path) const;
  // The same; a missing object is a content error.
  Node& require(std::string_view path) const;
  Node* find_child(std::string_view name) const;

  Node& add_child(std::string child_name);
  Node& add_child(std::unique_ptr<Node> child, std::size_t index = static_cast<std::size_t>(-1));
  // Moves this node under another parent, keeping its local transform (or its world position).
  void set_parent(Node& new_parent, bool keep_world_position = false);

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const;
  void set_active(bool active);
  bool destroyed() const { return destroyed_; }

  // World transform.
  Affine2 local_matrix() const {
    if (local_rotation.x == 0 && local_rotation.y == 0 && local_rotation.z == 0)  // no trigonometry: same result
      return {local_scale.x, 0, -0.0f * local_scale.y, local_scale.y, local_position.x, local_position.y};
    return turned_local_matrix();
  }
  Affine2 world_matrix() const;
  Vec3 world_position() const;
  void set_world_position(Vec3 position);
  Vec3 world_scale() const;     // product of the local scales up the tree
  float world_rotation_z() const;

  // Components.
  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  Component& attach(std::unique_ptr<Component> component);
  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    if (auto* t = get_component<T>()) return t;
    for (const auto& ch : children_)
      if (include_inactive || ch->active_self())
        if (auto* t = ch->template get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  // By registered class name, for classes of another subsystem that the caller does not include.
  Component* get_component(std::string_view class_name) const;
  Component* get_component_in_children(std::string_view class_name, bool include_inactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  Affine2 turned_local_matrix() const;  // local_matrix of a node turned about any axis
  friend class Scene;
  Scene* scene_;
  Node* parent_ = nullptr;
  bool active_self_ = true;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace corv
