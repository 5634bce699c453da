#include "platform/content/content_check.h"

#include <algorithm>
#include <exception>

#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/component_checks.h"
#include "platform/content/settings.h"
#include "platform/content/source_positions.h"
#include "platform/content/string_check.h"
#include "platform/content/string_table.h"
#include "platform/content/suggest.h"
#include "platform/content/target_sizes.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

void add(std::vector<LoadProblem>& problems, const Node& node, std::string_view field, std::string message) {
  problems.push_back({kCheckedSceneFile, node.path(), std::string(field), std::move(message)});
}

bool at_or_under(std::string_view path, std::string_view node) {
  return path.starts_with(node) && (path.size() == node.size() || path[node.size()] == '/');
}

// Whether a check's problem follows from a template that could not be applied: it is about a node
// made without it or one inside it, names such a node in quotes (as a path from the root or from the
// problem's node: a lock's `button "d2"`), or is about a reference that led into one.
bool follows_unexpanded(const LoadProblem& p, const LoadResult& loaded) {
  for (const auto& [path, field] : loaded.unresolved)
    if (p.node_path == path && p.field == field) return true;
  std::vector<std::string> named{p.node_path};
  for (std::size_t open = p.message.find('"'); open != std::string::npos;) {
    const std::size_t close = p.message.find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string quoted = p.message.substr(open + 1, close - open - 1);
    if (!quoted.empty()) {
      named.push_back(quoted);
      named.push_back(p.node_path + "/" + quoted);
    }
    open = p.message.find('"', close + 1);
  }
  for (const auto& node : loaded.unexpanded)
    for (const auto& path : named)
      if (at_or_under(path, node)) return true;
  return false;
}

}  // namespace

LoadResult check_content(const std::string& content_dir, const ComponentRegistry& registry) {
  return check_content(content_dir, registry, CheckRegistry{});
}

LoadResult check_content(const std::string& content_dir, const ComponentRegistry& registry, const CheckRegistry& checks) {
  SilentLog log;
  // The checks see the content's settings and folder, as the game does.
  AssetLibrary assets(content_dir);
  Settings settings;
  // The English texts: the other languages are checked by check_string_tables.
  StringTable strings;
  std::vector<LoadProblem> table_problems;
  strings.load(content_dir, StringTable::kBaseLanguage, table_problems);
  Scene scene(Services{.log = &log, .assets = &assets, .settings = &settings, .strings = &strings}, &registry);
  LoadResult result = load_scene(scene, {content_dir, kCheckedSceneFile, checks.secret_keys()});
  result.problems.insert(result.problems.begin(), table_problems.begin(), table_problems.end());
  const std::size_t loaded = result.problems.size();
  check_engine_components(scene, registry, result.problems);
  check_target_sizes(scene, settings, result.problems);
  for (const auto& entry : checks.checks()) {
    try {
      entry.check(scene, result.problems);
    } catch (const std::exception& e) {
      result.problems.push_back({kCheckedSceneFile, "", "", "check \"" + entry.name + "\" stopped: " + e.what()});
    }
  }
  // A scene file that does not parse names no ids: its tables are checked once it does.
  if (result.sources) check_string_tables(content_dir, registry, result.text_ids, checks.text_ids(), result.problems, &scene);
  // What a missing template left out is reported once, at its "use".
  if (!result.unexpanded.empty())
    result.problems.erase(std::remove_if(result.problems.begin() + static_cast<std::ptrdiff_t>(loaded), result.problems.end(),
                                         [&](const LoadProblem& p) { return follows_unexpanded(p, result); }),
                          result.problems.end());
  if (result.sources) {
    for (auto& p : result.problems)
      if (p.file == kCheckedSceneFile) result.sources->locate(p);
    merge_repeated_problems(result.problems);
  }
  return result;
}

std::optional<int> check_numbered_name(const Node& node, std::size_t prefix_len, std::vector<LoadProblem>& problems) {
  const std::string& name = node.name;
  auto fail = [&](const std::string& why) {
    add(problems, node, "name", "\"" + name + "\" " + why);
    return std::nullopt;
  };
  if (name.size() <= prefix_len) return fail("has no number after its first " + std::to_string(prefix_len) + " characters");
  const std::string digits = name.substr(prefix_len);
  // Tested before parsing because parse_int accepts a sign: "obj+5" with prefix_len 3 is refused
  // here.
  for (char c : digits)
    if (c < '0' || c > '9') return fail("must end in a decimal number after its first " + std::to_string(prefix_len) + " characters");
  // A single zero is allowed: "obj0" gives 0, while "obj07" is refused.
  if (digits.size() > 1 && digits[0] == '0') return fail("has a number with a leading zero");
  // Only digits are left, so overflow is what can still fail: 2147483647 passes, 2147483648 does
  // not.
  try {
    return parse_int(digits, "number in name");
  } catch (const content_error&) {
    return fail("has a number beyond 32 bits");
  }
}

bool check_index(const Node& node, std::string_view field, long long index, std::vector<LoadProblem>& problems,
                 long long last) {
  // Both ends are included: with last 104, 104 passes and 105 is reported.
  if (index >= 0 && index <= last) return true;
  add(problems, node, field, "index " + std::to_string(index) + " outside 0.." + std::to_string(last));
  return false;
}

bool check_required_path(const Node& from, std::string_view path, std::vector<LoadProblem>& problems) {
  if (from.find(path)) return true;
  add(problems, from, "", "missing object \"" + std::string(path) + "\"" + did_you_mean_path(from, path));
  return false;
}

}  // namespace corv
