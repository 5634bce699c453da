/*
 * Reads a content folder's scene file, parses it and builds its nodes and components under the
 * scene's root. load_scene drives a Loader that lives for one load: settings and sprite import
 * values come first, then templates are expanded and the tree is built depth first, and last the
 * deferred callbacks run, when the nodes they may refer to exist. Field readers call back into the
 * Loader through FieldContext, so the current node, path and field must be set before a reader
 * runs. Mistakes are collected as LoadProblem entries and loading goes on where it can; source
 * positions, when wanted, are filled in from a SourceMap.
 */
#include "platform/content/scene_loader.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/read_file.h"
#include "platform/content/assets.h"
#include "platform/content/field_traits.h"
#include "platform/content/scene_expand.h"
#include "platform/content/settings.h"
#include "platform/content/source_positions.h"
#include "platform/content/string_table.h"
#include "platform/content/suggest.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"

namespace corv {

std::string LoadProblem::format() const {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
  out += ": " + (node_path.empty() ? "-" : node_path) + ": " + (field.empty() ? "-" : field) + ": " + message;
  if (instances > 1)
    out += " (" + (template_name.empty() ? std::string() : "template \"" + template_name + "\", ") +
           std::to_string(instances) + " instances)";
  else if (!template_name.empty())
    out += " (template \"" + template_name + "\")";
  return out;
}

LoadProblem invalid_json(const std::string& file, const std::exception& e) {
  std::string what = e.what();
  if (const auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    what = what.substr(close + 2);
  LoadProblem p{file, "", "", ""};
  int line = 0, column = 0, used = 0;
  // sscanf does not count %n in its result, so 2 means both numbers were read. `used` stays 0
  // unless the text after them matched too, and it is then the length to erase.
  if (std::sscanf(what.c_str(), "parse error at line %d, column %d: %n", &line, &column, &used) == 2 && used > 0) {
    p.line = line;
    p.column = column;
    what.erase(0, static_cast<std::size_t>(used));
  }
  p.message = "invalid JSON: " + what;
  return p;
}

// The duplicates are reported only after a successful parse. A file that holds just the word null
// also returns null, but without a problem.
Json parse_content_json(const std::string& file, const std::string& text, std::vector<LoadProblem>& problems,
                        const std::string& what) {
  Json doc;
  std::vector<std::string> duplicates;
  try {
    doc = parse_json_with_comments(text, &duplicates);
  } catch (const Json::exception& e) {
    problems.push_back(invalid_json(file, e));
    return nullptr;
  }
  for (const auto& at : duplicates)
    problems.push_back({file, "", "", "duplicate " + what + " " + at + ": the last value counts", false});
  return doc;
}

namespace {

// Deeper node trees are refused before recursion could exhaust the stack.
constexpr int kMaxNodeDepth = 256;

// Carries the state of one load. node_, node_path_, field_ and place_ say where reading stands:
// error() stamps them on a problem, defer() saves them, and resolve_node() starts relative paths
// at node_. Code that moves to another node or key must update them first, or problems point to
// the wrong place.
class Loader final : public FieldContext {
 public:
  Loader(Scene& scene, const LoadOptions& options, LoadResult& result)
      : scene_(scene), options_(options), result_(result), file_(options.scene_file) {
    assets_ = scene.services().assets;
    // A scene without an asset library gets one that dies with this Loader; assets_ points to
    // whichever is in use.
    if (!assets_) {
      own_assets_ = std::make_unique<AssetLibrary>(options.content_dir);
      assets_ = own_assets_.get();
    }
    assets_->forget_folders();
  }

  // The order matters: pixels_per_unit is the starting value for the sprites, and the sprites are
  // defined before any component field is read. Most mistakes are reported and passed over; an
  // unreadable file, a document that is no object or a missing root ends the load early.
  void run() {
    Json doc;
    if (!parse(doc)) return;
    if (!doc.is_object()) {
      problem("", "", "the scene file must hold a JSON object");
      return;
    }
    static const std::vector<std::string> kKeys = {"settings", "sprites", "templates", "root", "pixels_per_unit"};
    for (const auto& [key, _] : doc.items())
      if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end())
        problem_at_pointer("/" + pointer_token(key), "", key, "unknown key of the scene file" + did_you_mean(key, kKeys));
    if (doc.contains("pixels_per_unit")) {
      // Zero, a negative number or another type is reported, and the library keeps the default it
      // had.
      if (float ppu = 0; json_float(doc["pixels_per_unit"], ppu) && ppu > 0)
        assets_->default_pixels_per_unit = ppu;
      else
        problem("", "pixels_per_unit", "expected a positive number, found " + doc["pixels_per_unit"].dump());
    }
    read_settings(doc);
    if (doc.contains("sprites")) read_sprites(doc["sprites"]);
    // Loading goes on without a registry: the nodes are still built, and read_components skips
    // their components without repeating this problem.
    if (!scene_.registry()) problem("", "", "the scene has no component registry");

    // The templates and the root move out of the document: nothing reads them there again.
    Expander expander(doc.contains("templates") ? std::move(doc["templates"]) : Json::object(),
                      [this](const std::string& path, const std::string& field, const std::string& msg,
                             const Json* where) {
                        // problem() appends, so back() below is the entry just made. locate() gets
                        // pointer_ to fill in, and the template name is then derived from it, so
                        // the two calls must stay in this order.
                        problem(path, field, msg);
                        if (where && sources_) {
                          const SourcePos at = sources_->locate(*where, field, &pointer_);
                          result_.problems.back().line = at.line;
                          result_.problems.back().column = at.column;
                          result_.problems.back().template_name = template_of_pointer(pointer_);
                        }
                      },
                      options_.limits);
    // Must be set before resolve(), the first call that can expand a template.
    expander.defined_twice = defined_twice_;
    // contains() comes first because operator[] on a non-const Json object would insert a null
    // "root".
    if (!doc.contains("root") || !doc["root"].is_object()) {
      problem("", "root", "the scene file needs a \"root\" node object");
      return;
    }
    Node& root = scene_.root();
    // Taken before the root object is moved into the expander. Without a usable "name" the root
    // node's present name serves as the path in messages.
    const std::string root_name = doc["root"].contains("name") && doc["root"]["name"].is_string()
                                      ? doc["root"]["name"].get<std::string>()
                                      : root.name;
    Json root_json = expander.resolve(std::move(doc["root"]), root_name);
    build_node(root, root_json, root_name, expander, true);
    // Runs after the whole tree is built, so a field of the first node can refer to the last one.
    // Each callback gets back the context it was deferred in; otherwise its errors and relative
    // paths would start from the root, where build_node left off.
    for (auto& d : deferred_) {
      node_ = d.node;
      node_path_ = d.node_path;
      field_ = d.field;
      place_ = d.place;
      d.fn();
      place_.clear();
    }
    deferred_.clear();
  }

  // Kept apart from finish(), which returns early without a source map; the ids are wanted in
  // either case.
  void finish_text_ids() { result_.text_ids.assign(text_ids_.begin(), text_ids_.end()); }

  // Gives the scene file's problems their positions and merges a template's copies of one mistake.
  void finish() {
    // Without a source map problems keep the positions they already have, such as those of a JSON
    // syntax error, and repeated ones are not merged.
    if (!sources_) return;
    // Problems from the settings, secrets and player files sit in the same list; their positions
    // do not belong to the scene's text, so they are left alone.
    for (auto& p : result_.problems)
      if (p.file == file_) sources_->locate(p);
    merge_repeated_problems(result_.problems);
    result_.sources = sources_;
  }

  // FieldContext
  void error(const std::string& message) override {
    problem(node_path_, field_, message);
    result_.problems.back().within = place_;
  }
  void defer(std::function<void()> fn) override {
    // The context is copied now, because node_, node_path_ and field_ will have moved on when the
    // callback runs.
    deferred_.push_back({std::move(fn), node_, node_path_, field_, place_});
  }
  Node* resolve_node(const std::string& path) override;
  std::string asset(const std::string& path, const char* kind) override;
  AssetLibrary* assets() override { return assets_; }
  std::string text(const std::string& written) override;

 private:
  // What the content folder holds for a file name the scene gives: looked up once a load, as the
  // scene names most files many times (on the web each look-up is several calls into the page).
  struct AssetCheck {
    // Empty when the library refused the path, which asset() reports differently from a file that
    // is merely missing.
    std::optional<std::string> normalised;
    bool exists = false;
  };

  struct Deferred {
    std::function<void()> fn;
    Node* node;
    std::string node_path;
    std::string field;
    std::string place;
  };

  void problem(const std::string& node_path, const std::string& field, const std::string& message, bool is_error = true) {
    result_.problems.push_back({file_, node_path, field, message, is_error});
  }
  // A problem at a key or element of the scene file, found by its JSON pointer.
  void problem_at_pointer(const std::string& pointer, const std::string& node_path, const std::string& field,
                          const std::string& message, bool is_error = true) {
    problem(node_path, field, message, is_error);
    if (!sources_) return;
    if (const SourcePos* at = sources_->at_pointer(pointer)) {
      result_.problems.back().line = at->line;
      result_.problems.back().column = at->column;
    }
  }

  // Returns false once a problem has been recorded, so the caller just stops. On success sources_
  // is set only if positions were asked for; the rest of the loader tests it for null.
  bool parse(Json& doc) {
    std::optional<std::string> read = read_file(options_.content_dir + "/" + options_.scene_file);
    if (!read) {
      problem("", "", "cannot read the scene file in \"" + options_.content_dir + "\"");
      return false;
    }
    std::string text = std::move(*read);
    std::vector<std::string> duplicates;
    try {
      doc = parse_json_with_comments(text, &duplicates);
    } catch (const JsonTooDeep& e) {
      problem("", "", e.what());
      return false;
    } catch (const Json::exception& e) {
      result_.problems.push_back(invalid_json(file_, e));
      return false;
    }
    // The text is moved away here, so it cannot be read below this line; parsing is already done.
    if (options_.source_positions) sources_ = std::make_shared<SourceMap>(std::move(text));
    for (const auto& at : duplicates) {
      // A template defined twice is an error: its instances are built from the last definition and
      // checked only once it is mended.
      static const std::string kTemplates = "/templates/";
      // Only the template's own key counts as a second definition: "/templates/door" matches,
      // while "/templates/door/name" has a further slash and falls to the warning below.
      if (at.starts_with(kTemplates) && at.find('/', kTemplates.size()) == std::string::npos) {
        std::string name = at.substr(kTemplates.size());
        // Undoes JSON pointer escapes. "~1" must go before "~0": "a~01b" stands for "a~1b", and
        // the other order would turn it into "a/b". Each search resumes behind the replacement, so
        // a "~" just produced is not decoded again.
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"~1", "/"}, {"~0", "~"}})
          for (auto k = name.find(from); k != std::string::npos; k = name.find(from, k + to.size()))
            name.replace(k, from.size(), to);
        problem_at_pointer(at, "", "templates", "template \"" + name + "\" is defined twice: the last definition counts");
        defined_twice_.insert(name);
      } else {
        problem_at_pointer(at, "", "", "duplicate key " + at + ": the last value counts", false);
      }
    }
    if (sources_) stamp_scene_sources(doc);
    return true;
  }

  // The settings file named by "settings", else "settings.json" when there is one.
  void read_settings(const Json& doc) {
    // A scene without a settings service still has its files read and their problems reported; the
    // values go into this local object and are dropped on return.
    Settings local;
    Settings* settings = scene_.services().settings ? scene_.services().settings : &local;
    // Added before loading, as Settings::load refuses these keys when it finds them in the
    // content.
    settings->secret_keys.insert(options_.secret_keys.begin(), options_.secret_keys.end());
    std::string file;
    // asset() reports through error(), so field_ has to name "settings" while it runs. A named
    // file that fails its check ends the function; settings.json is not tried in its place.
    if (doc.contains("settings")) {
      field_ = "settings";
      if (doc["settings"].is_string()) file = asset(doc["settings"].get<std::string>(), "settings");
      else error("expected a file name, found " + doc["settings"].dump());
      field_.clear();
      if (file.empty()) return;
    } else if (assets_->exists("settings.json")) {
      file = "settings.json";
    }
    // Secrets and player keys do not depend on a settings file. Settings::load fetches both
    // itself, so they are called directly only here.
    if (file.empty()) {
      settings->load_secrets(options_.content_dir, result_.problems);
      settings->load_user_keys(result_.problems);
    } else {
      settings->load(options_.content_dir, file, result_.problems);
    }
  }

  // Each entry starts from the default pixels per unit and a centred pivot, so {"ppu": 32} alone
  // keeps the pivot at (0.5, 0.5). A bad value is reported and its default stays; the sprite is
  // defined all the same, under its normalised path.
  void read_sprites(const Json& sprites) {
    if (!sprites.is_object()) {
      problem("", "sprites", "expected an object of sprite import settings");
      return;
    }
    for (const auto& [path, settings] : sprites.items()) {
      node_path_.clear();
      field_ = "sprites." + path;
      const std::string norm = asset(path, "sprite");
      // An empty result means that asset() has already reported the path.
      if (norm.empty()) continue;
      if (!settings.is_object()) {
        error("expected {\"ppu\": number, \"pivot\": [x, y]}, found " + settings.dump());
        continue;
      }
      float ppu = assets_->default_pixels_per_unit;
      Vec2 pivot{0.5f, 0.5f};
      for (const auto& [key, value] : settings.items()) {
        if (key == "ppu") {
          if (float v = 0; json_float(value, v) && v > 0) ppu = v;
          else error("ppu: expected a positive number, found " + value.dump());
        } else if (key == "pivot") {
          read_vec2(pivot, value, *this);
        } else {
          error("unknown import setting \"" + key + "\"");
        }
      }
      assets_->define_sprite(norm, ppu, pivot);
    }
    field_.clear();
  }

  void build_node(Node& node, Json& j, const std::string& path, Expander& expander, bool is_root = false,
                  int depth = 0);
  void read_components(Node& node, const Json& list);
  void report_duplicate_name(const std::string& parent_path, const std::string& name, const Json& child);

  Scene& scene_;
  // Held by reference, so the caller's options must outlive the Loader.
  const LoadOptions& options_;
  LoadResult& result_;
  std::string file_;
  AssetLibrary* assets_ = nullptr;
  std::unique_ptr<AssetLibrary> own_assets_;
  std::vector<Deferred> deferred_;
  std::unordered_map<std::string, AssetCheck> asset_checks_;  // by the name the scene gives
  std::unordered_set<const Node*> unexpanded_;  // nodes made without the template they use
  std::set<std::string> defined_twice_;  // templates whose name the file gives twice
  // Null when positions are switched off or the file did not parse.
  std::shared_ptr<SourceMap> sources_;
  std::set<std::string> text_ids_;  // named by "@id"
  std::string pointer_;
  bool stopped_ = false;  // a limit was hit: no more nodes are built
  Node* node_ = nullptr;
  std::string node_path_;
  std::string field_;
};

// The root's own name is no part of its descendants' paths: a child of the root is "door", and its
// child is "door/knob".
std::string child_path(const std::string& parent_path, const std::string& name, bool parent_is_root) {
  return parent_is_root ? name : parent_path + "/" + name;
}

// Applies the node's plain keys, then its components, then its children by recursion. `j` is used
// up on the way, as its children list is moved out. A wrong value leaves the node in place with a
// problem, so one mistake does not hide those further down.
void Loader::build_node(Node& node, Json& j, const std::string& path, Expander& expander, bool is_root,
                        int depth) {
  node_ = &node;
  node_path_ = path;
  auto fail = [&](const std::string& key, const std::string& message) { problem(path, key, message); };
  if (!j.is_object()) {
    fail("", "expected a node object, found " + j.dump());
    return;
  }
  if (sources_) sources_->add_node(path, j);
  for (const auto& [key, value] : j.items()) {
    // The readers below report through error(), which takes the key from field_.
    field_ = key;
    if (key == "name") {
      if (value.is_string()) node.name = value.get<std::string>();
      else fail(key, "expected a text, found " + value.dump());
    } else if (key == "active") {
      if (value.is_boolean()) node.set_active(value.get<bool>());
      else fail(key, "expected true or false, found " + value.dump());
    } else if (key == "position") {
      read_vec3(node.local_position, value, *this);
    } else if (key == "scale") {
      read_vec3(node.local_scale, value, *this, 1);
    } else if (key == "rotation") {
      // A plain number is a turn about z: 90 becomes {0, 0, 90}. A list sets the three axes.
      if (float z = 0; json_float(value, z)) node.local_rotation = {0, 0, z};
      else read_vec3(node.local_rotation, value, *this);
    } else if (key == "sort") {
      FieldTraits<int>::read(node.sort_order, value, *this);
    } else if (key == "tag") {
      FieldTraits<std::string>::read(node.tag, value, *this);
    } else if (key == "color") {
      read_color(node.color, value, *this);
    } else if (key == "components" || key == "children") {
      // Only the shape is checked here. Both lists are handled after the loop, so the order of
      // keys in the file has no effect.
      if (!value.is_array()) fail(key, "expected a list, found " + value.dump());
    } else if (key == Expander::kChainKey || key == Expander::kFailedUseKey || key == kSourceKey) {
      continue;
    } else {
      // These are the candidates for the hint. They include "use", "override", "repeat" and
      // "items", which have no branch of their own above.
      static const std::vector<std::string> kNodeKeys = {"name", "active", "position", "scale", "rotation", "sort",
                                                         "tag", "color", "components", "children", "use",
                                                         "override", "repeat", "items"};
      fail(key, "unknown node key" + did_you_mean(key, kNodeKeys));
    }
  }
  field_.clear();
  // A node whose template failed has been reported already.
  if (j.contains(Expander::kFailedUseKey)) {
    // Recorded twice: unexpanded_ lets resolve_node() keep quiet about paths into this node, and
    // the result's list tells later checks the same.
    unexpanded_.insert(&node);
    result_.unexpanded.push_back(node.path());
  } else if (!is_root && !j.contains("name")) {
    // Not fatal: the node keeps the name it was added under, such as "[2]" for the third child.
    fail("name", "a node needs a name");
  }

  // read_components uses node_path_, which still holds this node's path as no child has been
  // visited yet.
  if (j.contains("components") && j["components"].is_array()) read_components(node, j["components"]);

  if (j.contains("children") && j["children"].is_array() && !j["children"].empty() && !stopped_) {
    // The root has depth 0, so a node at depth 256 is still built but may not have children.
    // Hitting this limit sets stopped_ and so ends building for the whole tree, not just this
    // branch.
    if (depth >= kMaxNodeDepth) {
      fail("children", "nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels");
      stopped_ = true;
    }
    // The expander counts every entry it makes against the node limit. The list is not read again:
    // it moves into the expander.
    std::vector<Json> children =
        stopped_ ? std::vector<Json>{} : expander.children(std::move(j["children"]), path, is_root, j);
    // The loop below tests stopped_, so when the node limit is hit not even the children of this
    // list are built.
    if (expander.exhausted()) stopped_ = true;
    std::set<std::string> seen, reported;
    for (std::size_t i = 0; i < children.size() && !stopped_; ++i) {
      Json& cj = children[i];
      std::string name = cj.is_object() && cj.contains("name") && cj["name"].is_string()
                             ? cj["name"].get<std::string>()
                             : "[" + std::to_string(i) + "]";
      // Of three children named "door" the second is reported and the third is not, as `reported`
      // already holds the name. All three are built.
      if (!seen.insert(name).second && reported.insert(name).second) report_duplicate_name(path, name, cj);
      Node& child = node.add_child(name);
      build_node(child, cj, child_path(path, name, is_root), expander, false, depth + 1);
    }
  }
  // The recursion left these at the last descendant; the caller goes on with this node.
  node_ = &node;
  node_path_ = path;
}

// Each entry stands alone: one without a usable type or class is reported and skipped, and an
// unknown or bad field does not remove the component already attached.
void Loader::read_components(Node& node, const Json& list) {
  const ComponentRegistry* registry = scene_.registry();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    node_ = &node;
    // Until the type is known the index names the entry, as in "components[2]"; from then on the
    // type does.
    field_ = "components[" + std::to_string(i) + "]";
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      error("a component needs a \"type\" text");
      continue;
    }
    const std::string type = entry["type"].get<std::string>();
    field_ = type;
    // Registered before the class is looked up, so an entry of unknown class is in the source map
    // too.
    if (sources_) sources_->add_component(node_path_, type, entry);
    if (!registry) continue;
    const ClassInfo* info = registry->find(type);
    if (!info) {
      error("unknown component class \"" + type + "\"" + did_you_mean(type, registry->names()));
      continue;
    }
    // The registry can know a class that has no factory function.
    if (!info->create) {
      error("component class \"" + type + "\" cannot be created from a scene file");
      continue;
    }
    Component& c = node.attach(info->create());
    for (const auto& [key, value] : entry.items()) {
      if (key == "type" || key == kSourceKey) continue;
      field_ = type + "." + key;
      // Handled before the class's own fields, so every component accepts it, and a class field of
      // that name would not be reached.
      if (key == "enabled") {
        if (value.is_boolean()) c.set_enabled(value.get<bool>());
        else error("expected true or false, found " + value.dump());
        continue;
      }
      const FieldInfo* f = info->find_field(key);
      if (!f) {
        std::string known;
        // "enabled" can be suggested for a misspelt key, but `known`, the list printed in the
        // message, holds only the class's fields.
        std::vector<std::string> names{"enabled"};
        for (const auto& fi : info->fields) {
          known += (known.empty() ? "" : ", ") + fi->name;
          names.push_back(fi->name);
        }
        const std::string near = nearest_name(key, names);
        error("unknown field" + (known.empty()    ? std::string(" (the class has no fields)")
                                 : near.empty() ? " (fields: " + known + ")"
                                                : " (did you mean " + near + "? fields: " + known + ")"));
        continue;
      }
      f->read(c, value, *this);
    }
  }
  field_.clear();
}

// At the second child's name: the first one keeps the path.
void Loader::report_duplicate_name(const std::string& parent_path, const std::string& name, const Json& child) {
  // A warning, filed under the parent's path, since the repeated name alone would not tell the two
  // children apart.
  problem(parent_path, "", "duplicate child name \"" + name + "\": paths find only the first", false);
  if (!sources_) return;
  const SourcePos at = sources_->locate(child, "name");
  result_.problems.back().line = at.line;
  result_.problems.back().column = at.column;
}

// Paths starting with "." or ".." steps are walked from node_, all others from the root. For
// "../door" the walk goes to the parent and then to its child "door". Null means either an error
// just reported or, below a node whose template failed, an entry in result_.unresolved.
Node* Loader::resolve_node(const std::string& path) {
  if (path.empty()) {
    error("empty node path (use null for none)");
    return nullptr;
  }
  const bool relative = path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0;
  // Walks the path as far as it leads: root-relative paths as Node::find does, others from this node.
  Node* n = relative ? node_ : &scene_.root();
  Node* deepest = n;
  std::string_view rest = path;
  while (n && !rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    // In a root-relative path each part is a child's name, ".." included; the steps up and the
    // skipping of "." and empty parts apply to relative paths only.
    if (!relative) n = n->find_child(part);
    else if (part == "..") n = n->parent();
    else if (!part.empty() && part != ".") n = n->find_child(part);
    // Keeps the last node reached, since n is null once a step fails and the search for a failed
    // template needs a place to start.
    if (n) deepest = n;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (n) return n;
  // A path into a node made without its template follows from that template's "use", reported already.
  for (const Node* at = deepest; at; at = at->parent())
    if (unexpanded_.count(at)) {
      // No error here, as the missing node follows from a problem already in the list; the
      // reference is noted so that later checks can leave it out.
      result_.unresolved.emplace_back(node_path_, field_);
      return nullptr;
    }
  if (relative)
    error("no node \"" + path + "\" from \"" + node_path_ + "\"" + (node_ ? did_you_mean_path(*node_, path) : ""));
  else
    error("no node \"" + path + "\" under the scene root" + did_you_mean_path(scene_.root(), path));
  return nullptr;
}

// "@title" is looked up as "title", "@@home" gives the literal "@home", and text without "@"
// passes unchanged. The id is recorded even if it is not found, and the text as written is then
// returned, so a missing string stays visible.
std::string Loader::text(const std::string& written) {
  if (!written.starts_with('@')) return written;
  if (written.starts_with("@@")) return written.substr(1);
  const std::string id = written.substr(1);
  text_ids_.insert(id);
  const StringTable* strings = scene_.services().strings;
  if (const std::string* found = strings ? strings->find(id) : nullptr) return *found;
  if (!strings || strings->empty()) {
    error("no string table for the text \"" + written + "\" (" + StringTable::file_of(StringTable::kBaseLanguage) +
          " of the content folder)");
  } else {
    const auto ids = strings->ids();
    error("no text \"" + id + "\" in " + StringTable::file_of(StringTable::kBaseLanguage) + did_you_mean(id, ids));
  }
  return written;
}

// Returns the normalised path, or an empty string after reporting an error.
std::string Loader::asset(const std::string& written, const char* kind) {
  // The language's face for a font that lacks its letters.
  const StringTable* strings = scene_.services().strings;
  const std::string* instead = strings && std::string_view(kind) == "font" ? strings->font_for(written) : nullptr;
  const std::string& path = instead ? *instead : written;
  // Keyed by the name after a font was replaced. Only the look-up is cached: a missing file is
  // reported at each field that names it.
  auto [it, added] = asset_checks_.try_emplace(path);
  AssetCheck& check = it->second;
  if (added) {
    check.normalised = assets_->normalise(path);
    check.exists = check.normalised && assets_->exists(*check.normalised);
  }
  if (!check.normalised) {
    error(std::string(kind) + " path \"" + path + "\" is absolute or leaves the content folder");
    return {};
  }
  if (!check.exists) {
    error(std::string("missing ") + kind + " file \"" + *check.normalised + "\"");
    return {};
  }
  return *check.normalised;
}

}  // namespace

// The result is created outside the try block, so problems found before an exception are kept and
// the exception becomes one more. In that case finish() may not have run, and the problems can
// lack positions.
LoadResult load_scene(Scene& scene, const LoadOptions& options) {
  LoadResult r;
  try {
    Loader loader(scene, options, r);
    loader.run();
    loader.finish_text_ids();
    loader.finish();
  } catch (const std::exception& e) {
    r.problems.push_back({options.scene_file, "", "", std::string("loading stopped: ") + e.what()});
  }
  return r;
}

}  // namespace corv
