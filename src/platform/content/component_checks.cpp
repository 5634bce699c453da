/*
 * Walks the node tree from the root and tests the settings of each component against the scene and
 * the class registry. A finding is appended to the caller's list with the node's path and a field
 * such as "Button.bindings[0]", and the walk goes on, so one run gathers the problems of the whole
 * tree. For a button, each binding is followed to the component it names, and only then are the
 * handler's argument and, for an animation, the clip name tested.
 */
#include "platform/content/component_checks.h"

#include <sstream>
#include <string>

#include "platform/anim/animator.h"
#include "platform/content/content_check.h"
#include "platform/content/suggest.h"
#include "platform/scene/collision.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/active_toggle.h"
#include "platform/widgets/button.h"
#include "platform/widgets/sprite_mask.h"
#include "platform/widgets/ui_image.h"

namespace corv {

namespace {

// Holds references only, so it must not outlive the registry and the list; check_engine_components
// makes one for a single walk.
struct Checker {
  const ComponentRegistry& registry;
  std::vector<LoadProblem>& problems;

  void add(const Node& node, const std::string& field, const std::string& message) {
    problems.push_back({kCheckedSceneFile, node.path(), field, message});
  }

  // The component of the binding's target that the click will call, or nullptr (reported).
  const Component* bound_component(const Node& node, const std::string& field, const ButtonBinding& b) {
    // The target must not be null; check_button skips such bindings before calling.
    const Node& target = *b.target;
    const std::string on = " on \"" + target.path() + "\"";
    if (!b.component.empty()) {
      // With a class given, the class, its presence on the target and its handler are tested in
      // turn, so a binding gets one report, for the first step that fails.
      const ClassInfo* cls = registry.find(b.component);
      if (!cls) {
        add(node, field, "no component class \"" + b.component + "\"" + did_you_mean(b.component, registry.names()));
        return nullptr;
      }
      const Component* found = nullptr;
      for (const auto& c : target.components())
        if (c->class_info() == cls) found = c.get();
      // Class records are compared by address, so a component of a derived class with its own
      // record does not match.
      if (!found) {
        add(node, field, "no " + b.component + on);
        return nullptr;
      }
      if (!cls->find_handler(b.handler)) {
        std::vector<std::string> handlers;
        for (const auto& [name, _] : cls->handlers) handlers.push_back(name);
        add(node, field, b.component + " has no handler \"" + b.handler + "\"" + did_you_mean(b.handler, handlers));
        return nullptr;
      }
      return found;
    }
    // Without a class, the first component that has the handler is taken. The names gathered on
    // the way serve only the suggestion in the report.
    std::vector<std::string> handlers;
    for (const auto& c : target.components()) {
      if (c->class_info() && c->class_info()->find_handler(b.handler)) return c.get();
      if (c->class_info())
        for (const auto& [name, _] : c->class_info()->handlers) handlers.push_back(name);
    }
    add(node, field, "no component" + on + " has a handler \"" + b.handler + "\"" + did_you_mean(b.handler, handlers));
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
      // Safe to dereference: both ways through bound_component return only components that have
      // class information.
      const ClassInfo& cls = *c->class_info();
      // A handler registered without a declared parameter takes any argument or none.
      const auto param = cls.handler_params.find(b.handler);
      // An empty text means the argument is accepted.
      const std::string problem =
          param == cls.handler_params.end() ? std::string() : handler_arg_problem(param->second, b.argument);
      if (!problem.empty()) add(node, field, "argument of " + cls.name + "." + b.handler + " " + problem);
      // A clip name is plain text to the parameter check above, so a misspelt one has to be looked
      // up among the target's clips. Only a string argument is compared.
      if (const auto* anim = dynamic_cast<const Animator*>(c); anim && b.handler == "play")
        if (const auto* clip = std::get_if<std::string>(&b.argument); clip && !anim->find(*clip))
          add(node, field, "Animation on \"" + b.target->path() + "\" has no clip \"" + *clip + "\"");
    }
  }

  // An empty default clip or track path is accepted as it is. Track paths are looked up from the
  // animation's own node, not from the root.
  void check_animator(const Node& node, const Animator& anim) {
    if (!anim.default_clip.empty() && !anim.find(anim.default_clip))
      add(node, "Animation.default_clip", "no clip named \"" + anim.default_clip + "\"");
    for (std::size_t c = 0; c < anim.clips.size(); ++c)
      for (std::size_t t = 0; t < anim.clips[c].tracks.size(); ++t)
        if (const AnimationTrack& track = anim.clips[c].tracks[t]; !track.path.empty() && !node.find(track.path)) {
          add(node, "Animation.clips",
              "clip \"" + anim.clips[c].name + "\": track path \"" + track.path + "\" names no child");
          // Completes the problem just added, which is why it must directly follow add. For the
          // second track of the first clip it gives "[0].tracks[1].path".
          problems.back().within = "[" + std::to_string(c) + "].tracks[" + std::to_string(t) + "].path";
        }
  }

  // A stream writes 1.5 as "1.5", where std::to_string would give "1.500000".
  static std::string number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
  }

  // Fields whose values have a documented range that the reader does not enforce.
  void check_ranges(const Node& node, const Component& c) {
    // The range is tested as a negation so that NaN, which fails every comparison, is reported
    // too.
    if (const auto* image = dynamic_cast<const UiImage*>(&c); image && !(image->fill_amount >= 0 && image->fill_amount <= 1))
      add(node, "Image.fill_amount", "must be from 0 to 1, found " + number(image->fill_amount));
    if (const auto* mask = dynamic_cast<const SpriteMask*>(&c)) {
      if (!(mask->size.x > 0 && mask->size.y > 0))
        add(node, "Mask.size", "both sides must be above 0, found [" + number(mask->size.x) + ", " + number(mask->size.y) + "]");
      // Equal values are reported as well: front 3 with back 3 leaves no sort order between them.
      if (mask->front_sort <= mask->back_sort)
        add(node, "Mask.front_sort", "must be above back_sort (" + std::to_string(mask->back_sort) + "), found " +
                                         std::to_string(mask->front_sort) + ": the mask clips nothing");
    }
  }

  // Handles a node's components before its children, so findings come in tree order. The casts
  // also accept derived classes, and the recursion goes as deep as the tree.
  void walk(const Node& node) {
    for (const auto& c : node.components()) {
      if (const auto* button = dynamic_cast<const Button*>(c.get())) check_button(node, *button);
      // A toggle's empty target is reported here, unlike a button binding's, which check_button
      // passes over.
      if (const auto* toggle = dynamic_cast<const ActiveToggle*>(c.get()); toggle && !toggle->target)
        add(node, "ActiveToggle.target", "must refer to an object");
      if (const auto* anim = dynamic_cast<const Animator*>(c.get())) check_animator(node, *anim);
      check_ranges(node, *c);
    }
    for (const auto& child : node.children()) walk(*child);
  }
};

}  // namespace

// Only appends to `problems`. check_content relies on this: it notes the length of the list before
// the call and later filters just the entries after that point.
void check_engine_components(Scene& scene, const ComponentRegistry& registry, std::vector<LoadProblem>& problems) {
  Checker{registry, problems}.walk(scene.root());
}

}  // namespace corv
