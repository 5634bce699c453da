/*
 * Connects a component to its scene: changes of the enabled flag go to the scene, delayed calls
 * and tasks go to its scheduler with the component as owner, and named handlers are looked up in
 * the class info. All but the handler and name lookups need the component to be on a node.
 */
#include "platform/scene/component.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

Scene& Component::scene() const { return node_->scene(); }

std::string Component::class_name() const { return class_info_ ? class_info_->name : "Component"; }

bool Component::active_and_enabled() const {
  return enabled_ && !destroyed_ && node_ && node_->active_in_hierarchy();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored, so before the scene starts or under an inactive node nothing more
  // happens here.
  if (destroyed_ || !scene().started() || !node_->active_in_hierarchy()) return;
  if (enabled)
    scene().enable_component(*this);
  else if (live_enabled_)
    scene().disable_component(*this);
}

void Component::invoke(std::string_view handler, double delay) {
  invoke_repeating(handler, delay, -1);
}

void Component::invoke_repeating(std::string_view handler, double delay, double interval) {
  const Handler* h = class_info_ ? class_info_->find_handler(handler) : nullptr;
  // The name is looked up when the call is scheduled, so an unknown one throws here and not after
  // the delay. call_handler returns false instead.
  if (!h) throw content_error(class_name() + " has no handler \"" + std::string(handler) + "\"");
  Handler fn = *h;
  // The handler is called with an empty argument, so this suits handlers that take none.
  scene().scheduler().schedule(
      *this, std::string(handler), [this, fn] { fn(*this, {}); }, delay, interval, true);
}

void Component::invoke_fn(std::string key, std::function<void()> fn, double delay, double interval) {
  scene().scheduler().schedule(*this, std::move(key), std::move(fn), delay, interval);
}

void Component::cancel_invoke(std::string_view key) { scene().scheduler().cancel(*this, key); }
void Component::cancel_invoke() { scene().scheduler().cancel(*this, {}); }
bool Component::is_invoking(std::string_view key) const { return scene().scheduler().scheduled(*this, key); }

void Component::start_task(Task task) { scene().scheduler().start_task(*this, std::move(task)); }
void Component::stop_tasks() { scene().scheduler().stop_tasks(*this); }

bool Component::call_handler(std::string_view name, const HandlerArg& arg) {
  const Handler* h = class_info_ ? class_info_->find_handler(name) : nullptr;
  if (!h) return false;
  (*h)(*this, arg);
  return true;
}

}  // namespace corv
