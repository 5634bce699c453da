#pragma once
// Field types beyond the plain ones of fields.h: vectors, colours, lists, node and component
// references, asset references and enumerations.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/assets.h"
#include "platform/content/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace corv {

// {"node": "path"} or {"node": "path", "type": "Class"} and nothing else.
bool is_node_and_type(const Json& j);

// Shared readers, also used for the node keys of scene files. Each reports through ctx and returns
// false on a wrong value, leaving `out` unchanged.
bool read_vec2(Vec2& out, const Json& j, FieldContext& ctx);
bool read_vec3(Vec3& out, const Json& j, FieldContext& ctx, float missing_z = 0);
// "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] in 0..1.
bool read_color(Color& out, const Json& j, FieldContext& ctx);

template <>
struct FieldTraits<Vec2> {
  static std::string type_name() { return "vector2"; }
  static void read(Vec2& out, const Json& j, FieldContext& ctx) { read_vec2(out, j, ctx); }
  static void remap(Vec2&, const NodeMapper&) {}
};

template <>
struct FieldTraits<Vec3> {
  static std::string type_name() { return "vector3"; }
  static void read(Vec3& out, const Json& j, FieldContext& ctx) { read_vec3(out, j, ctx); }
  static void remap(Vec3&, const NodeMapper&) {}
};

template <>
struct FieldTraits<Color> {
  static std::string type_name() { return "colour"; }
  static void read(Color& out, const Json& j, FieldContext& ctx) { read_color(out, j, ctx); }
  static void remap(Color&, const NodeMapper&) {}
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static std::string type_name() { return "list of " + FieldTraits<T>::type_name(); }
  static void read(std::vector<T>& out, const Json& j, FieldContext& ctx) {
    if (!j.is_array()) {
      ctx.error("expected a list, found " + j.dump());
      return;
    }
    // Sized once: deferred reference reads keep the addresses of the elements.
    out.assign(j.size(), T{});
    for (std::size_t i = 0; i < j.size(); ++i) {
      FieldContext::Within at(ctx, "[" + std::to_string(i) + "]");
      FieldTraits<T>::read(out[i], j[i], ctx);
    }
  }
  static void remap(std::vector<T>& v, const NodeMapper& map) {
    for (auto& e : v) FieldTraits<T>::remap(e, map);
  }
};

// A node: a path from the scene root, "./x" or "../x" from the field's node, or null.
template <>
struct FieldTraits<Node*> {
  static std::string type_name() { return "node"; }
  static void read(Node*& out, const Json& j, FieldContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) {
      ctx.error("expected a node path or null, found " + j.dump());
      return;
    }
    ctx.defer([&out, path = j.get<std::string>(), &ctx] { out = ctx.resolve_node(path); });
  }
  static void remap(Node*& n, const NodeMapper& map) {
    if (n) n = map(n);
  }
};

// The first component of class U on a node (a node path), or {"node": path, "type": "Class"} for a
// component of a registered class derived from U, or null.
template <class U>
struct FieldTraits<U*, std::enable_if_t<std::is_base_of_v<Component, U>>> {
  static std::string type_name() { return "component reference"; }
  static void read(U*& out, const Json& j, FieldContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    std::string path, type;
    if (j.is_string()) {
      path = j.get<std::string>();
    } else if (is_node_and_type(j)) {
      path = j["node"].get<std::string>();
      if (j.contains("type")) type = j["type"].get<std::string>();
    } else {
      ctx.error("expected a node path, {\"node\": path, \"type\": class} or null, found " + j.dump());
      return;
    }
    ctx.defer([&out, path, type, &ctx] {
      Node* n = ctx.resolve_node(path);
      if (!n) return;
      for (const auto& c : n->components()) {
        auto* u = dynamic_cast<U*>(c.get());
        if (!u || c->destroyed() || (!type.empty() && c->class_name() != type)) continue;
        out = u;
        return;
      }
      ctx.error("\"" + path + "\" has no component" + (type.empty() ? std::string(" of the field's class") : " " + type));
    });
  }
  // Maps the component's node; a destroyed component, or one whose node maps to none, becomes null.
  static void remap(U*& c, const NodeMapper& map) {
    if (!c) return;
    if (c->destroyed()) {
      c = nullptr;
      return;
    }
    Node& from = c->node();
    Node* to = map(&from);
    if (!to) c = nullptr;
    if (!to || to == &from) return;
    std::size_t index = 0;
    for (const auto& o : from.components()) {
      if (o.get() == c) break;
      if (dynamic_cast<U*>(o.get()) && !o->destroyed()) ++index;
    }
    for (const auto& o : to->components())
      if (auto* u = dynamic_cast<U*>(o.get()); u && !o->destroyed() && index-- == 0) {
        c = u;
        return;
      }
  }
};

// A sprite: a content-relative path of an SVG or PNG file, or null.
template <>
struct FieldTraits<SpriteRef> {
  static std::string type_name() { return "sprite"; }
  static void read(SpriteRef& out, const Json& j, FieldContext& ctx);
  static void remap(SpriteRef&, const NodeMapper&) {}
};

template <>
struct FieldTraits<SoundRef> {
  static std::string type_name() { return "sound"; }
  static void read(SoundRef& out, const Json& j, FieldContext& ctx);
  static void remap(SoundRef&, const NodeMapper&) {}
};

template <>
struct FieldTraits<FontRef> {
  static std::string type_name() { return "font"; }
  static void read(FontRef& out, const Json& j, FieldContext& ctx);
  static void remap(FontRef&, const NodeMapper&) {}
};

// Enumerations read by name. Give an enum its names next to its declaration, in its namespace:
//   enum class CursorMode { automatic, forced_software };
//   CORV_ENUM_NAMES(CursorMode, {"auto", CursorMode::automatic}, {"software", CursorMode::forced_software})
template <class E>
struct EnumName {
  std::string_view name;
  E value;
};

#define CORV_ENUM_NAMES(E, ...) \
  inline auto enum_names(E) { return std::to_array<::corv::EnumName<E>>({__VA_ARGS__}); }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { enum_names(e); };

template <NamedEnum E>
struct FieldTraits<E> {
  static std::string type_name() { return "one of " + names(); }
  static std::string names() {
    std::string out;
    for (const auto& n : enum_names(E{})) {
      if (!out.empty()) out += ", ";
      out += '"';
      out += n.name;
      out += '"';
    }
    return out;
  }
  static void read(E& out, const Json& j, FieldContext& ctx) {
    if (j.is_string()) {
      const auto s = j.get<std::string>();
      for (const auto& n : enum_names(E{}))
        if (n.name == s) {
          out = n.value;
          return;
        }
    }
    ctx.error("expected one of " + names() + ", found " + j.dump());
  }
  static void remap(E&, const NodeMapper&) {}
};

}  // namespace corv
