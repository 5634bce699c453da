#pragma once
// Component classes registered by name: how to create and copy them, their fields (read from scene
// files) and their public handlers (bound to buttons, called by delayed calls).
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/field_traits.h"
#include "platform/scene/component.h"
#include "platform/scene/handler.h"

namespace corv {

using Handler = std::function<void(Component&, const HandlerArg&)>;

// Converts a bound argument to a handler's parameter type; a mismatch is a content error.
template <class P, class T = std::remove_cvref_t<P>>
T handler_arg_as(const HandlerArg& arg) {
  if (const T* v = std::get_if<T>(&arg)) return *v;
  if constexpr (std::is_same_v<T, int>) {
    if (const auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
    if (const auto* s = std::get_if<std::string>(&arg)) return parse_int(*s, "handler argument");
  } else if constexpr (std::is_same_v<T, float>) {
    if (const auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (const auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (const auto* i = std::get_if<int>(&arg)) return *i != 0;
  }
  if (std::holds_alternative<std::monostate>(arg)) throw content_error("handler argument is missing");
  throw content_error("handler argument has the wrong type");
}

// What a handler takes, for checks of bound arguments before the game runs.
enum class HandlerParam { none, integer, number, boolean, text, node };

template <class P, class T = std::remove_cvref_t<P>>
constexpr HandlerParam handler_param_of() {
  if constexpr (std::is_same_v<T, int>) return HandlerParam::integer;
  else if constexpr (std::is_same_v<T, float>) return HandlerParam::number;
  else if constexpr (std::is_same_v<T, bool>) return HandlerParam::boolean;
  else if constexpr (std::is_same_v<T, std::string>) return HandlerParam::text;
  else return HandlerParam::node;
}

const char* handler_param_name(HandlerParam p);
// Why `arg` cannot be passed to a handler taking `p` ("missing", "wrong type: ..."); empty when it can.
std::string handler_arg_problem(HandlerParam p, const HandlerArg& arg);

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::map<std::string, Handler, std::less<>> handlers;
  std::map<std::string, HandlerParam, std::less<>> handler_params;
  std::vector<std::shared_ptr<FieldInfo>> fields;
  // After a copy: points the copy's node references that lay inside the original subtree at the
  // matching nodes of the copy.
  std::function<void(Component&, const NodeMapper&)> remap_refs;

  const FieldInfo* find_field(std::string_view field_name) const {
    for (const auto& f : fields)
      if (f->name == field_name) return f.get();
    return nullptr;
  }
  const Handler* find_handler(std::string_view handler) const {
    auto it = handlers.find(handler);
    return it == handlers.end() ? nullptr : &it->second;
  }
  HandlerParam handler_param(std::string_view handler) const {
    auto it = handler_params.find(handler);
    return it == handler_params.end() ? HandlerParam::none : it->second;
  }
};

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // A handler without argument, or with one (int, float, bool, text, node).
  template <class R>
  ClassBuilder& handler(std::string name, R (T::*method)()) {
    info_.handler_params[name] = HandlerParam::none;
    info_.handlers[std::move(name)] = [method](Component& c, const HandlerArg&) {
      (static_cast<T&>(c).*method)();
    };
    return *this;
  }
  template <class R, class P>
  ClassBuilder& handler(std::string name, R (T::*method)(P)) {
    info_.handler_params[name] = handler_param_of<P>();
    info_.handlers[std::move(name)] = [method](Component& c, const HandlerArg& arg) {
      (static_cast<T&>(c).*method)(handler_arg_as<P>(arg));
    };
    return *this;
  }
  // A field read from scene files by name; FieldTraits<M> must know the member's type.
  template <class M>
  ClassBuilder& field(std::string name, M T::*member) {
    auto f = std::make_shared<FieldInfo>();
    f->name = std::move(name);
    f->type = FieldTraits<M>::type_name();
    f->read = [member](Component& c, const Json& j, FieldContext& ctx) {
      FieldTraits<M>::read(static_cast<T&>(c).*member, j, ctx);
    };
    f->remap = [member](Component& c, const NodeMapper& map) { FieldTraits<M>::remap(static_cast<T&>(c).*member, map); };
    info_.fields.push_back(f);
    if (!info_.remap_refs)
      info_.remap_refs = [&info = info_](Component& c, const NodeMapper& map) {
        for (const auto& fi : info.fields) fi->remap(c, map);
      };
    return *this;
  }
  // A number field that must lie within [lo, hi]; a value outside is reported and clamped.
  template <class M>
  ClassBuilder& field(std::string name, M T::*member, M lo, M hi) {
    static_assert(std::is_arithmetic_v<M>);
    field(std::move(name), member);
    info_.fields.back()->range = Json(lo).dump() + " to " + Json(hi).dump();
    info_.fields.back()->read = [member, lo, hi](Component& c, const Json& j, FieldContext& ctx) {
      M& out = static_cast<T&>(c).*member;
      const M before = out;
      FieldTraits<M>::read(out, j, ctx);
      if (j.is_number() && !(out >= lo && out <= hi)) {
        ctx.error("must be from " + Json(lo).dump() + " to " + Json(hi).dump() + ", found " + j.dump());
        out = j.get<double>() < static_cast<double>(lo) ? lo : j.get<double>() > static_cast<double>(hi) ? hi : before;
      }
    };
    return *this;
  }
  ClassInfo& info() { return info_; }

 private:
  ClassInfo& info_;
};

class ComponentRegistry {
 public:
  template <class T>
  ClassBuilder<T> add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = typeid(T);
    if constexpr (std::is_default_constructible_v<T>) info->create = [] { return std::make_unique<T>(); };
    if constexpr (std::is_copy_constructible_v<T>)
      info->clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    ClassInfo& ref = *info;
    by_type_[typeid(T)] = &ref;
    by_name_[std::move(name)] = std::move(info);
    return ClassBuilder<T>(ref);
  }

  const ClassInfo* find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
  }
  const ClassInfo* find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : by_name_) out.push_back(n);
    return out;
  }

 private:
  std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> by_name_;
  std::map<std::type_index, ClassInfo*> by_type_;
};

}  // namespace corv
