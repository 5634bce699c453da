#pragma once
// Checks of the game's content for `corvanth --check`: the scene contract, and the helpers every
// subsystem's checks use (list fields that must parse, numbers in 0..104).
#include <string>
#include <vector>

#include "core/condition_list.h"
#include "platform/content/content_check.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

enum class ListKind { conditions, removal };

// Reports a list that does not parse (or whose numbers lie outside 0..104) at `node` / `field`.
void check_list_text(const Node& node, const std::string& field, const std::string& text, ListKind kind,
                     std::vector<LoadProblem>& problems);

// Checks the list field `member` of every component of class T in the scene.
template <class T>
void add_list_field_check(CheckRegistry& checks, std::string field, std::string T::*member, ListKind kind) {
  checks.add(field + " lists", [field, member, kind](Scene& scene, std::vector<LoadProblem>& problems) {
    auto walk = [&](auto& self, Node& n) -> void {
      for (const auto& c : n.components())
        if (auto* t = dynamic_cast<T*>(c.get())) check_list_text(n, field, t->*member, kind, problems);
      for (const auto& child : n.children()) self(self, *child);
    };
    walk(walk, scene.root());
  });
}

// A problem of the checked scene file at `node` / `field`.
LoadProblem problem_at(const Node& node, const std::string& field, const std::string& message);

// The names and paths the game looks up.
extern const std::vector<std::string> kContractPaths;
extern const std::vector<std::string> kZoomContainerPaths;

// The name of the scene contract's check (play refuses a game that fails it).
inline constexpr const char* kSceneContractCheck = "scene contract";

// The scene contract: the paths above and `Global`'s references.
void add_core_checks(CheckRegistry& checks);

}  // namespace corv
