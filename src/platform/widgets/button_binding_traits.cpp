/*
 * Fills button bindings from a JSON list and later redirects their node pointers through a mapper.
 * Plain values are stored at once, while node paths wait in callbacks deferred on the context. A
 * bad field is reported there and keeps its default, and reading goes on with the next field or
 * entry.
 */
#include "platform/widgets/button_binding_traits.h"


namespace corv {

namespace {

// Reads a node path deferred until the tree exists; `assign` receives the node (nullptr for null, or
// for a path that names nothing, which resolve_node reports).
template <class Assign>
void read_node_path(const Json& j, FieldContext& ctx, const std::string& what, Assign assign) {
  if (j.is_null()) return assign(nullptr);
  if (!j.is_string()) return ctx.error(what + ": expected a node path or null, found " + j.dump());
  // The path and `assign` are copied into the callback but the context is held by reference, so it
  // must outlive the deferred calls.
  ctx.defer([path = j.get<std::string>(), assign, &ctx] { assign(ctx.resolve_node(path)); });
}

}  // namespace

void FieldTraits<std::vector<ButtonBinding>>::read(std::vector<ButtonBinding>& out, const Json& j, FieldContext& ctx) {
  if (!j.is_array()) return ctx.error("expected a list of bindings, found " + j.dump());
  // Sizing the list first ties JSON entry i to slot i: a rejected entry stays a default binding
  // and later ones do not shift.
  out.assign(j.size(), ButtonBinding{});
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& b = j[i];
    const std::string what = "binding " + std::to_string(i);
    if (!b.is_object()) {
      ctx.error(what + ": expected an object, found " + b.dump());
      continue;
    }
    // Assign by index: the list stays where it is (the component's member), its elements may not.
    auto at = [&out, i]() -> ButtonBinding* { return i < out.size() ? &out[i] : nullptr; };
    if (b.contains("target"))
      read_node_path(b["target"], ctx, what + ": target", [at](Node* n) { if (auto* e = at()) e->target = n; });
    else
      ctx.error(what + ": missing \"target\"");
    if (b.contains("component")) {
      if (b["component"].is_string()) out[i].component = b["component"].get<std::string>();
      else ctx.error(what + ": component: expected a class name, found " + b["component"].dump());
    }
    if (b.contains("handler") && b["handler"].is_string() && !b["handler"].get<std::string>().empty())
      out[i].handler = b["handler"].get<std::string>();
    else
      ctx.error(what + ": expected a handler name");
    if (!b.contains("argument")) continue;
    const Json& a = b["argument"];
    int whole = 0;
    float number = 0;
    // 3 is stored as an int and 3.0 as a float. A number its converter refuses matches no later
    // branch and ends in the error, while null leaves the argument unset.
    if (a.is_boolean()) out[i].argument = a.get<bool>();
    else if (a.is_number_integer() && json_int(a, whole)) out[i].argument = whole;
    else if (a.is_number_float() && json_float(a, number)) out[i].argument = number;
    else if (a.is_string()) out[i].argument = a.get<std::string>();
    else if (a.is_object() && a.contains("node"))
      read_node_path(a["node"], ctx, what + ": argument", [at](Node* n) { if (auto* e = at()) e->argument = n; });
    else if (!a.is_null())
      ctx.error(what + ": argument: expected an int, number, bool, text or {\"node\": path}, found " + a.dump());
  }
}

void FieldTraits<std::vector<ButtonBinding>>::remap(std::vector<ButtonBinding>& v, const NodeMapper& map) {
  for (auto& b : v) {
    if (b.target) b.target = map(b.target);
    // get_if gives null for the other argument kinds, so numbers and text pass through unchanged.
    if (Node** n = std::get_if<Node*>(&b.argument); n && *n) *n = map(*n);
  }
}

}  // namespace corv
