/*
 * Expands scene JSON one level at a time: children turns a list into finished entries, and resolve
 * turns one entry into a plain node by merging it over its template. Repetitions go through
 * expand_repeat, which builds numbered items and resolves them in the same way. Each finished
 * entry is charged against the limits, and once exhausted_ is set no more entries are kept. Since
 * a node's children are usually expanded after the node itself, the templates it came from travel
 * in kChainKey, from which using_ is rebuilt to detect cycles. Problems go to report_ and the work
 * goes on with what is usable.
 */
#include "platform/content/scene_expand.h"

#include <algorithm>
#include <set>

#include "platform/content/fields.h"
#include "platform/content/source_positions.h"
#include "platform/content/suggest.h"

namespace corv {

namespace {

constexpr long long kMaxRepeat = 10000;

// An empty parent gives the bare name, so paths below the root have no leading slash.
std::string join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// An empty result stands for a node without a name, a name that is not a text, or a value that is
// not an object.
std::string name_of(const Json& node) {
  return node.is_object() && node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
}

// Replaces every "{n}" in the text `j` with the number, keeping it a text.
void substitute_text(Json& j, long long n) {
  std::string s = j.get<std::string>();
  const std::string num = std::to_string(n);
  // The search goes on behind the inserted number: "a{n}_{n}" with 12 becomes "a12_12".
  for (std::size_t at = 0; (at = s.find("{n}", at)) != std::string::npos; at += num.size()) s.replace(at, 3, num);
  j = s;
}

// Replaces "{n}" in every text of `j` (not inside nested repetitions); a text that is exactly "{n}"
// becomes the number.
void substitute(Json& j, long long n) {
  if (j.is_string()) {
    if (j.get<std::string>() == "{n}") {
      j = n;
      return;
    }
    substitute_text(j, n);
  } else if (j.is_array()) {
    for (auto& e : j) substitute(e, n);
  } else if (j.is_object()) {
    for (auto& [key, value] : j.items())
      if (key != "repeat" && key != Expander::kChainKey && key != kSourceKey) substitute(value, n);
  }
}

// The number of JSON values in `j`, stopping once it passes `limit`.
std::size_t count_values(const Json& j, std::size_t limit) {
  // The value itself counts as one, so {"a": [1, 2]} gives 4. The limit is tested between
  // containers, so the result can pass it by the size of the last one read. The explicit stack
  // keeps deep nesting off the call stack.
  std::size_t n = 1;
  std::vector<const Json*> todo{&j};
  while (!todo.empty() && n <= limit) {
    const Json* v = todo.back();
    todo.pop_back();
    if (!v->is_structured()) continue;
    for (const auto& [key, e] : v->items()) {
      if (v->is_object() && key == kSourceKey) continue;  // not the maker's values
      ++n;
      if (e.is_structured()) todo.push_back(&e);
    }
  }
  return n;
}

// Sets one key of a node or component object; the source lists of both are kept, `value`'s last.
void set_key(Json& object, const std::string& key, const Json& value) {
  if (key == kSourceKey && object.contains(key) && object[key].is_array() && value.is_array()) {
    Json& list = object[key];
    for (const auto& p : value) list.push_back(p);
    // Templates within templates make long lists; the latest places are the ones that count.
    constexpr std::size_t kKeptSources = 8;
    // Drops from the front: of 10 places the first 2 go.
    if (list.size() > kKeptSources) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - kKeptSources));
    return;
  }
  object[key] = value;
}

// With two numbers out[2] keeps the caller's value, which is how z falls back to 0 in a
// repetition. On failure `out` may already be partly written.
bool read_triplet(const Json& j, float out[3]) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!json_float(j[i], out[i])) return false;
  }
  return true;
}

}  // namespace

Expander::Expander(Json templates, Report report, ExpansionLimits limits)
    : templates_(std::move(templates)), report_(std::move(report)), limits_(limits) {
  if (!templates_.is_object()) {
    report_("", "templates", "expected an object of named node templates", nullptr);
    // An empty object keeps the later lookups valid; a "use" is then reported as an unknown
    // template.
    templates_ = Json::object();
  }
}

void Expander::merge(Json& base, const Json& over) {
  if (!base.is_object() || !over.is_object()) {
    base = over;
    return;
  }
  for (const auto& [key, value] : over.items()) {
    if (key == "components" && value.is_array() && base.contains(key) && base[key].is_array()) {
      Json& list = base[key];
      std::vector<bool> taken(list.size(), false);
      for (const auto& entry : value) {
        bool merged = false;
        if (entry.is_object() && entry.contains("type"))
          for (std::size_t i = 0; i < list.size() && !merged; ++i)
            if (!taken[i] && list[i].is_object() && list[i].contains("type") && list[i]["type"] == entry["type"]) {
              for (const auto& [k, v] : entry.items()) set_key(list[i], k, v);
              taken[i] = merged = true;
            }
        if (!merged) list.push_back(entry);
      }
    } else if (key == "children" && value.is_array() && base.contains(key) && base[key].is_array()) {
      // Children are not matched by name here, so one with the name of a template's child is added
      // beside it. Changing an existing child is the work of "override".
      for (const auto& c : value) base[key].push_back(c);
    } else {
      // The value replaces the old one whole: over {"a": {"x": 1}} a base {"a": {"y": 2}} loses y.
      set_key(base, key, value);
    }
  }
}

std::vector<std::string> Expander::template_names() const {
  std::vector<std::string> out;
  for (const auto& [name, _] : templates_.items()) out.push_back(name);
  return out;
}

Json Expander::resolve(Json node, const std::string& path) {
  if (!node.is_object()) return node;
  // using_ is cut back to this length at the end, which undoes the names added from the chain and
  // from "use".
  const std::size_t depth = using_.size();
  // The templates whose definitions hold this node: those of its parent and its own stamp.
  if (node.contains(kChainKey) && node[kChainKey].is_array())
    for (const auto& t : node[kChainKey])
      if (t.is_string() && std::find(using_.begin(), using_.end(), t.get<std::string>()) == using_.end())
        using_.push_back(t.get<std::string>());
  // Taken before the node's own template is added: the chain says what the node stands inside, not
  // what it is made from. An instance may therefore be given a child that uses the same template.
  const Json chain = using_;
  // The node's own keys become the result once its "use" and "override" are taken out. A problem is
  // placed by the node's source stamps, which `stamps` keeps for one found after the merge.
  const Json stamps = Json::object({{kSourceKey, node.contains(kSourceKey) ? node[kSourceKey] : Json()}});
  Json over;
  const bool has_override = node.contains("override");
  if (has_override) {
    over = std::move(node["override"]);
    node.erase("override");
  }
  if (node.contains("use")) {
    const Json use = std::move(node["use"]);
    node.erase("use");
    bool applied = false;
    if (!use.is_string()) {
      report_(path, "use", "expected a template name, found " + use.dump(), &stamps);
    } else if (const std::string name = use.get<std::string>(); !templates_.contains(name)) {
      report_(path, "use", "unknown template \"" + name + "\"" + did_you_mean(name, template_names()), &stamps);
    } else if (std::find(using_.begin(), using_.end(), name) != using_.end()) {
      // Reached also through other templates: when A uses B and B uses A, the second A is found in
      // using_.
      report_(path, "use", "template \"" + name + "\" uses itself", &stamps);
    } else if (use_depth_ >= kMaxTemplateDepth) {
      report_(path, "use", "templates used within each other deeper than " + std::to_string(kMaxTemplateDepth) +
                               " levels", &stamps);
    } else if (!templates_[name].is_object()) {
      report_(path, "use", "template \"" + name + "\" is not a node object", &stamps);
    } else {
      applied = true;
      using_.push_back(name);
      ++use_depth_;
      // The template is resolved first, so its own "use" and "override" are done before this
      // node's keys go on top. The argument is a copy; templates_ stays unchanged for the next
      // instance.
      Json base = resolve(templates_[name], path);
      --use_depth_;
      if (base.contains("children") && base["children"].is_array())
        for (auto& c : base["children"])
          if (c.is_object()) {
            // Stamped before the merge, so that only the template's children carry its name and
            // not those the instance adds. When A uses B, B's children end up with both names.
            if (!c.contains(kChainKey) || !c[kChainKey].is_array()) c[kChainKey] = Json::array();
            c[kChainKey].push_back(name);
          }
      merge(base, node);
      node = std::move(base);
      // The instance is built all the same; the mark only keeps apply_override from reporting
      // missing children as a further problem.
      if (defined_twice.count(name)) applied = false;
    }
    if (!applied) node[kFailedUseKey] = true;
  }
  // Replaces the chain that came with the template's node, which also names the template itself.
  if (chain.empty()) node.erase(kChainKey);
  else node[kChainKey] = chain;
  // Overrides expand the template's children, which carry the template in their chain.
  if (has_override) {
    if (!over.is_object())
      report_(path, "override", "expected an object of child names and node keys", &stamps);
    else apply_override(node, over, path);
  }
  // Must come after the override, whose expansion saves and restores using_ around its own work.
  using_.resize(depth);
  return node;
}

// Expands the node's children at once, as an override may name an item that exists only after its
// repetition is expanded. The keys are merged but not resolved here: a "use" among them stays in
// the child until that child is resolved again.
void Expander::apply_override(Json& node, const Json& overrides, const std::string& path) {
  Json expanded = Json::array();
  if (node.contains("children") && node["children"].is_array())
    for (auto& c : children(std::move(node["children"]), path, path.empty(), node)) expanded.push_back(std::move(c));
  node["children"] = std::move(expanded);
  for (const auto& [target, keys] : overrides.items()) {
    const auto slash = target.find('/');
    const std::string first = target.substr(0, slash);
    Json* child = nullptr;
    for (auto& c : node["children"])
      if (name_of(c) == first) {
        child = &c;
        break;
      }
    if (!child) {
      // Without its template the node lacks the children the override is for; the "use" is reported.
      if (!node.contains(kFailedUseKey)) report_(path, "override", "no child \"" + first + "\" to override", &node);
      continue;
    }
    // A path is followed one name at a time: "a/b" finds child "a" and applies {"b": keys} to it.
    if (slash == std::string::npos) merge(*child, keys);
    else apply_override(*child, Json::object({{target.substr(slash + 1), keys}}), join(path, first));
  }
}

// The path for messages is needed before the template is merged, so a missing name is looked up in
// the template. This goes one level deep; a name the template itself gets from another template is
// not found.
std::string Expander::entry_name(const Json& entry) const {
  std::string name = name_of(entry);
  if (name.empty() && entry.is_object() && entry.contains("use") && entry["use"].is_string() &&
      templates_.contains(entry["use"].get<std::string>()))
    name = name_of(templates_[entry["use"].get<std::string>()]);
  return name;
}

std::vector<Json> Expander::children(Json list, const std::string& parent_path, bool parent_is_root,
                                     const Json& parent) {
  std::vector<Json> out;
  if (!list.is_array()) return out;
  // The list may be expanded while other templates are in progress, so the cycle check starts from
  // the parent's chain alone. The old list is put back before returning.
  const std::vector<std::string> saved = std::move(using_);
  using_.clear();
  if (parent.is_object() && parent.contains(kChainKey) && parent[kChainKey].is_array())
    for (const auto& t : parent[kChainKey])
      if (t.is_string()) using_.push_back(t.get<std::string>());
  const std::string prefix = parent_is_root ? "" : parent_path;
  // A list that makes more entries than the node limit leaves room for is refused before any is made.
  std::size_t planned = 0;
  for (const auto& c : list) {
    // Planned quietly, because expand_repeat plans the entry again and reports its problems then.
    // An unusable repetition adds nothing.
    if (!c.is_object() || !c.contains("repeat")) ++planned;
    else if (const auto plan = plan_repeat(c, parent_path, /*quiet=*/true)) planned += static_cast<std::size_t>(plan->count);
  }
  // With a limit of 200000 and 199990 nodes made, 4 plain entries and a repetition of 10 are
  // refused together.
  if (!exhausted_ && nodes_ + planned > limits_.nodes) exhaust_nodes(parent_path);
  for (auto& c : list) {
    if (exhausted_) break;
    if (c.is_object() && c.contains("repeat")) {
      expand_repeat(c, parent_path, prefix, out);
    } else {
      // Worked out in its own statement, as `c` is moved from in the next one.
      const std::string child_path = join(prefix, entry_name(c));
      out.push_back(resolve(std::move(c), child_path));
      // Charged after resolving, so that what the template brought in is counted too. The entry
      // that passes a limit is dropped.
      if (!charge(out.back(), parent_path)) out.pop_back();
    }
  }
  using_ = saved;
  return out;
}

bool Expander::charge(const Json& entry, const std::string& parent_path) {
  if (exhausted_) return false;
  // Takes in the entry's whole subtree, including children lists not yet expanded.
  values_ += count_values(entry, limits_.values);
  // Exactly the limit is still allowed.
  if (++nodes_ > limits_.nodes) {
    exhaust_nodes(parent_path);
  } else if (values_ > limits_.values) {
    report_(parent_path, "children", "nodes of more than " + std::to_string(limits_.values) + " values in all", nullptr);
    exhausted_ = true;
  }
  return !exhausted_;
}

// `entry` must hold "repeat". With `quiet` the same checks run without reports, so the count
// planned beforehand agrees with what expand_repeat later makes.
std::optional<Expander::RepeatPlan> Expander::plan_repeat(const Json& entry, const std::string& parent_path,
                                                         bool quiet) const {
  const Json& r = entry["repeat"];
  auto fail = [&](const std::string& message) {
    if (!quiet) report_(parent_path, "repeat", message, &entry);
    return std::nullopt;
  };
  if (!r.is_object()) return fail("expected an object {\"name\", \"count\", ...}");
  static constexpr const char* kKeys[] = {"use", "name", "from", "count", "columns", "origin", "step"};
  // An unknown key is reported but does not stop the plan, since the result of `fail` is not
  // returned here.
  for (const auto& [key, _] : r.items())
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
      fail("unknown key \"" + key + "\"");
  // Without {n} the items would share one name, and "items" could not tell them apart.
  if (!r.contains("name") || !r["name"].is_string() || r["name"].get<std::string>().find("{n}") == std::string::npos)
    return fail("\"name\" must be a text containing {n}");
  // An unsigned number too large for long long turns negative in the conversion and fails the test
  // against 0.
  if (!r.contains("count") || !r["count"].is_number_integer() || r["count"].get<long long>() < 0 ||
      r["count"].get<long long>() > kMaxRepeat)
    return fail("\"count\" must be an int from 0 to " + std::to_string(kMaxRepeat));
  RepeatPlan plan;
  plan.count = r["count"].get<long long>();
  // By default the items form one row. An empty repetition gets 1, so that `columns` is at least 1
  // in any plan.
  plan.columns = plan.count > 0 ? plan.count : 1;
  if (r.contains("from")) {
    // Item numbers become int values and names: all of them must fit in 32 bits.
    int first = 0;
    // The sum is made in long long and cannot wrap: from 2147483640, a count of 8 ends exactly at
    // 2147483647 and 9 is refused.
    if (!json_int(r["from"], first) || first + plan.count - 1 > INT32_MAX)
      return fail("\"from\" must be an int with room for " + std::to_string(plan.count) + " numbers within 32 bits");
    plan.from = first;
  }
  if (r.contains("columns")) {
    if (!r["columns"].is_number_integer() || r["columns"].get<long long>() < 1)
      return fail("\"columns\" must be an int of at least 1");
    plan.columns = r["columns"].get<long long>();
  }
  if (r.contains("origin") && !read_triplet(r["origin"], plan.origin))
    return fail("\"origin\" must be [x, y] or [x, y, z]");
  // read_triplet also accepts three numbers, hence the separate size test.
  if (r.contains("step") && (!read_triplet(r["step"], plan.step) || r["step"].size() != 2))
    return fail("\"step\" must be [x, y]");
  if (r.contains("use") && !r["use"].is_string()) return fail("\"use\" must be a template name");
  plan.pattern = r["name"].get<std::string>();
  return plan;
}

// Callers test exhausted_ first, so the limit is reported once.
void Expander::exhaust_nodes(const std::string& parent_path) {
  report_(parent_path, "children", "more than " + std::to_string(limits_.nodes) + " nodes", nullptr);
  exhausted_ = true;
}

void Expander::expand_repeat(const Json& entry, const std::string& parent_path, const std::string& prefix,
                             std::vector<Json>& out) {
  const std::optional<RepeatPlan> plan = plan_repeat(entry, parent_path, /*quiet=*/false);
  if (!plan) return;
  const Json& r = entry["repeat"];
  // The names are bound by position and must follow the order of RepeatPlan's members.
  const auto& [pattern, count, from, columns, origin, step] = *plan;
  // The items are still made; this position is overwritten below.
  if (entry.contains("position"))
    report_(parent_path, "position", "a repetition places its items by \"origin\" and \"step\"; set a position per item in \"items\"", &entry);

  Json items = entry.contains("items") ? entry["items"] : Json::object();
  if (!items.is_object()) {
    report_(parent_path, "items", "expected an object of item names and node keys", &entry);
    items = Json::object();
  }
  // The entry's own keys, copied into each item (the repetition and its items are not).
  Json body = Json::object();
  for (const auto& [key, value] : entry.items())
    if (key != "repeat" && key != "items") body[key] = value;
  if (r.contains("use")) {
    // Takes the place of a "use" written beside the repetition.
    body["use"] = r["use"];
    // The items' "use" stands in the repetition: a problem with it is found there, one place for all
    // items (the entry's own places still come first for every other key).
    if (entry.contains(kSourceKey) && entry[kSourceKey].is_array()) {
      // Places [A, B] become [A/repeat, B/repeat, A, B]. The entry's own go last because set_key
      // drops from the front.
      Json stamps = Json::array();
      for (const auto& at : entry[kSourceKey])
        if (at.is_string()) stamps.push_back(at.get<std::string>() + "/repeat");
      for (const auto& at : entry[kSourceKey]) stamps.push_back(at);
      body[kSourceKey] = std::move(stamps);
    }
  }
  std::set<std::string> names;
  for (long long k = 0; k < count && !exhausted_; ++k) {
    // `k` counts from 0 for the grid and `n` from "from" for the names. With from 1 and 2 columns,
    // k = 4 is item 5 in column 0, row 2.
    const long long n = from + k;
    const long long col = k % columns, row = k / columns;
    Json item = body;
    // Done before "items" and the template are merged, so a {n} in either is not replaced by this
    // number.
    substitute(item, n);
    // The name stays a text even when the pattern is exactly "{n}" (children named "0", "1", ...).
    item["name"] = pattern;
    substitute_text(item["name"], n);
    // With origin [10, 20] and step [5, 8], column 0 of row 2 lies at [10, 36, 0].
    item["position"] = Json::array({origin[0] + static_cast<float>(col) * step[0],
                                    origin[1] + static_cast<float>(row) * step[1],
                                    origin[2]});
    const std::string name = item["name"].get<std::string>();
    names.insert(name);
    // Merged after the position is set, so an item can have its own. The lookup and the path use
    // the generated name even if these keys change "name".
    if (items.contains(name)) merge(item, items[name]);
    out.push_back(resolve(std::move(item), join(prefix, name)));
    if (!charge(out.back(), parent_path)) out.pop_back();
  }
  // When cut short, `names` lacks the items not made, and their keys would be reported wrongly.
  if (exhausted_) return;
  for (const auto& [name, _] : items.items())
    if (!names.count(name))
      report_(parent_path, "items", "no repeated item named \"" + name + "\"", &entry);
}

}  // namespace corv
