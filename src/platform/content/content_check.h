#pragma once
// The content validator: loads a content folder without starting it and runs the generic checks and
// the checks registered by the game. Every finding is a LoadProblem.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/scene_loader.h"

namespace corv {

class ComponentRegistry;
class Node;
class Scene;

using ContentCheck = std::function<void(Scene&, std::vector<LoadProblem>&)>;

// The checks of the game's content, run after loading (also on a partly loaded scene: a check looks
// nodes up with find and reports what is missing).
class CheckRegistry {
 public:
  struct Entry {
    std::string name;
    ContentCheck check;
  };
  void add(std::string name, ContentCheck check) { checks_.push_back({std::move(name), std::move(check)}); }
  const std::vector<Entry>& checks() const { return checks_; }
  // A settings key whose value must not appear in the content (see Settings).
  void declare_secret(std::string key) { secret_keys_.push_back(std::move(key)); }
  const std::vector<std::string>& secret_keys() const { return secret_keys_; }
  // A string id the game's code shows (with its built-in English): the string tables may have it.
  void declare_text(std::string id) { text_ids_.push_back(std::move(id)); }
  const std::vector<std::string>& text_ids() const { return text_ids_; }

 private:
  std::vector<Entry> checks_;
  std::vector<std::string> secret_keys_;
  std::vector<std::string> text_ids_;
};

LoadResult check_content(const std::string& content_dir, const ComponentRegistry& registry);
LoadResult check_content(const std::string& content_dir, const ComponentRegistry& registry, const CheckRegistry& checks);

// Helpers for checks. Each reports into `problems` (file: the scene file) and returns whether it passed.

// The node's name is `prefix_len` characters and a decimal number without sign or leading zeros that
// fits 32 bits; returns the number.
std::optional<int> check_numbered_name(const Node& node, std::size_t prefix_len, std::vector<LoadProblem>& problems);
// An index of the progress arrays: 0 to `last`.
bool check_index(const Node& node, std::string_view field, long long index, std::vector<LoadProblem>& problems,
                 long long last = 104);
// A node that must exist at `path` below `from`.
bool check_required_path(const Node& from, std::string_view path, std::vector<LoadProblem>& problems);

inline constexpr const char* kCheckedSceneFile = "scene.json";

}  // namespace corv
