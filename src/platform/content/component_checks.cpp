#include "platform/content/component_checks.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/content/content_check.h"
#include "platform/scene/collision.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/active_toggle.h"
#include "platform/widgets/button.h"

namespace corv {

namespace {

struct Checker {
  const ComponentRegistry& registry;
  std::vector<LoadProblem>& problems;

  void add(const Node& node, const std::string& field, const std::string& message) {
    problems.push_back({kCheckedSceneFile, node.path(), field, message});
  }

  // The component of the binding's target that the click will call, or nullptr (reported).
  const Component* bound_component(const Node& node, const std::string& field, const ButtonBinding& b) {
    const Node& target = *b.target;
    const std::string on = " on \"" + target.path() + "\"";
    if (!b.component.empty()) {
      const ClassInfo* cls = registry.find(b.component);
      if (!cls) {
        add(node, field, "no component class \"" + b.component + "\"");
        return nullptr;
      }
      const Component* found = nullptr;
      for (const auto& c : target.components())
        if (c->class_info() == cls) found = c.get();
      if (!found) {
        add(node, field, "no " + b.component + on);
        return nullptr;
      }
      if (!cls->find_handler(b.handler)) {
        add(node, field, b.component + " has no handler \"" + b.handler + "\"");
        return nullptr;
      }
      return found;
    }
    for (const auto& c : target.components())
      if (c->class_info() && c->class_info()->find_handler(b.handler)) return c.get();
    add(node, field, "no component" + on + " has a handler \"" + b.handler + "\"");
    return nullptr;
  }

  void check_button(const Node& node, const Button& button) {
    if (!node.get_component<BoxCollider>())
      add(node, "Button", "needs a BoxCollider on the same object to receive the pointer");
    for (std::size_t i = 0; i < button.bindings.size(); ++i) {
      const ButtonBinding& b = button.bindings[i];
      const std::string field = "Button.bindings[" + std::to_string(i) + "]";
      if (!b.target) continue;  // the loader reports a missing or unknown target
      const Component* c = bound_component(node, field, b);
      if (!c) continue;
      const ClassInfo& cls = *c->class_info();
      const std::string problem = handler_arg_problem(cls.handler_param(b.handler), b.argument);
      if (!problem.empty()) add(node, field, "argument of " + cls.name + "." + b.handler + " " + problem);
      if (const auto* anim = dynamic_cast<const Animator*>(c); anim && b.handler == "play")
        if (const auto* clip = std::get_if<std::string>(&b.argument); clip && !anim->find(*clip))
          add(node, field, "Animation on \"" + b.target->path() + "\" has no clip \"" + *clip + "\"");
    }
  }

  void check_animator(const Node& node, const Animator& anim) {
    if (!anim.default_clip.empty() && !anim.find(anim.default_clip))
      add(node, "Animation.default_clip", "no clip named \"" + anim.default_clip + "\"");
    for (const AnimationClip& clip : anim.clips)
      for (const AnimationTrack& track : clip.tracks)
        if (!track.path.empty() && !node.find(track.path))
          add(node, "Animation.clips", "clip \"" + clip.name + "\": track path \"" + track.path + "\" names no child");
  }

  void walk(const Node& node) {
    for (const auto& c : node.components()) {
      if (const auto* button = dynamic_cast<const Button*>(c.get())) check_button(node, *button);
      if (const auto* toggle = dynamic_cast<const ActiveToggle*>(c.get()); toggle && !toggle->target)
        add(node, "ActiveToggle.target", "must refer to an object");
      if (const auto* anim = dynamic_cast<const Animator*>(c.get())) check_animator(node, *anim);
    }
    for (const auto& child : node.children()) walk(*child);
  }
};

}  // namespace

void check_engine_components(Scene& scene, const ComponentRegistry& registry, std::vector<LoadProblem>& problems) {
  Checker{registry, problems}.walk(scene.root());
}

}  // namespace corv
