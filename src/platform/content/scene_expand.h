#pragma once
// Templates and repetition of scene files, expanded to plain node objects before the tree is built.
//
//   {"use": "Cell", ...keys}        the template's node with these keys on top: "components" entries
//                                   merge into the template's entry of the same "type" (else are added),
//                                   "children" are added after the template's children, other keys replace;
//   "override": {"a/b": {...}}      with "use": merges keys into a child (by name path) of the instance;
//   {"repeat": {"use", "name": "b{n}", "from", "count", "columns", "origin", "step"},
//    "items": {"b5": {...}}, ...keys}
//                                   `count` numbered siblings on a grid (item k: column k % columns,
//                                   row k / columns, position origin + (column * step.x, row * step.y));
//                                   "{n}" in the entry's texts becomes the item's number (a text that
//                                   is exactly "{n}" becomes the number itself); "items" merge per name.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/json.h"

namespace corv {

// Limits of the expansion, checked while expanding so that its time and memory stay within them:
// node entries made by all "children" lists together and JSON values in them. A list whose own
// entries and repetitions would pass the node limit is refused before any entry is made.
struct ExpansionLimits {
  std::size_t nodes = 200000;
  std::size_t values = 2000000;
};

class Expander {
 public:
  // Reports a problem at (node path, field, message); `where` is the object holding the field, if known.
  using Report = std::function<void(const std::string&, const std::string&, const std::string&, const Json* where)>;
  static constexpr std::size_t kMaxTemplateDepth = 64;  // templates used within each other

  Expander(Json templates, Report report, ExpansionLimits limits = {});
  // A limit was reached: the lists returned since are cut short and the scene is incomplete.
  bool exhausted() const { return exhausted_; }

  // Key of a resolved node listing the templates it was made from (with its ancestors' ones), so
  // that a template reached again further down is reported instead of expanded without end.
  static constexpr const char* kChainKey = "\x01" "templates";
  // Key of a resolved node whose "use" could not be applied (already reported).
  static constexpr const char* kFailedUseKey = "\x01" "use failed";

  // Templates the file defines twice: their instances are made from the last definition and marked
  // with kFailedUseKey, as the mistake is reported at the definition.
  std::set<std::string> defined_twice;

  // A node object with its "use" and "override" resolved. Taken by value: a caller done with the
  // node moves it in, so that its subtree is not copied once for every level above it.
  Json resolve(Json node, const std::string& path);
  // A "children" list with repetitions expanded and every entry resolved; `parent` is the resolved
  // node the list belongs to. Paths of the root's children leave out the root's name. The list is
  // taken by value for the same reason.
  std::vector<Json> children(Json list, const std::string& parent_path, bool parent_is_root, const Json& parent);

  // Merges node keys of `over` into `base` as a template instance does.
  static void merge(Json& base, const Json& over);
  // The names of the templates.
  std::vector<std::string> template_names() const;

 private:
  // A repetition's settings; none when it makes no items (reported unless `quiet`).
  struct RepeatPlan {
    std::string pattern;  // the items' name, with {n}
    long long count = 0, from = 1, columns = 1;
    float origin[3] = {0, 0, 0}, step[3] = {0, 0, 0};
  };
  std::optional<RepeatPlan> plan_repeat(const Json& entry, const std::string& parent_path, bool quiet) const;
  void expand_repeat(const Json& entry, const std::string& parent_path, const std::string& prefix,
                     std::vector<Json>& out);
  // Reports the node limit as reached.
  void exhaust_nodes(const std::string& parent_path);
  std::string entry_name(const Json& entry) const;
  void apply_override(Json& node, const Json& overrides, const std::string& path);
  // Counts an entry made for a children list against the limits; false once they are exceeded.
  bool charge(const Json& entry, const std::string& parent_path);

  Json templates_;
  Report report_;
  ExpansionLimits limits_;
  std::vector<std::string> using_;  // templates being expanded here and above, to stop cycles
  std::size_t use_depth_ = 0;       // templates being expanded within each other for one node
  std::size_t nodes_ = 0, values_ = 0;
  bool exhausted_ = false;
};

}  // namespace corv
