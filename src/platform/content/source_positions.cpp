#include "platform/content/source_positions.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/content/scene_loader.h"

namespace corv {

// Each character is escaped on its own, so no escape is escaped again: "a/b~c" gives "a~1b~0c".
std::string pointer_token(std::string_view key) {
  std::string out;
  for (char c : key) out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
  return out;
}

// Walks a text the scene reader accepted (nlohmann's lexer with comments, src/platform/base/json.cpp)
// by that reader's rules: a UTF-8 byte order mark at the start is skipped; whitespace is space, tab,
// \n and \r; a // comment ends at \n, \r or a NUL byte, which it takes; a /* comment at the first */;
// lines end at \n only, as the reader counts them; nesting deeper than kMaxJsonDepth is refused. On
// anything the reader refuses the scan stops, keeping what it found. Every pass of every loop takes at
// least one byte or ends the scan, so any text is scanned in one pass.
class PositionScanner {
 public:
  PositionScanner(std::string_view text, SourcePositions& out) : text_(text), out_(out) {}

  void run() {
    if (text_.starts_with("\xEF\xBB\xBF")) i_ = 3;  // not a character of the first line's columns
    skip();
    value(SourcePositions::kDocument, 0);
  }

 private:
  bool at_end() const { return stopped_ || i_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[i_]; }
  char next() const { return at_end() || i_ + 1 >= text_.size() ? '\0' : text_[i_ + 1]; }
  void stop() { stopped_ = true; }
  void advance() {
    if (at_end()) return;
    const auto c = static_cast<unsigned char>(text_[i_++]);
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column_;  // a character's first byte
    }
  }
  SourcePos here() const {
    // The column counts the characters before this one.
    return {line_, column_};
  }
  // Whitespace and comments.
  void skip() {
    while (!at_end()) {
      const char c = peek();
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        advance();
      } else if (c == '/' && next() == '/') {
        advance();
        advance();
        while (!at_end() && peek() != '\n' && peek() != '\r' && peek() != '\0') advance();
        advance();
      } else if (c == '/' && next() == '*') {
        advance();
        advance();
        while (!at_end() && !(peek() == '*' && next() == '/')) advance();
        advance();
        advance();
      } else {
        return;
      }
    }
  }
  // A string from its opening quote, its value decoded.
  std::string string_token() {
    const std::size_t start = i_;
    bool escaped = false;
    advance();  // the opening quote
    while (!at_end() && peek() != '"') {
      if (static_cast<unsigned char>(peek()) < 0x20) return stop(), std::string();
      if (peek() == '\\') {
        escaped = true;
        advance();
      }
      advance();
    }
    if (at_end()) return stop(), std::string();
    advance();
    const std::string_view raw = text_.substr(start, i_ - start);
    if (!escaped) return std::string(raw.substr(1, raw.size() - 2));
    try {
      return Json::parse(raw).get<std::string>();
    } catch (const Json::exception&) {
      stop();
      return {};
    }
  }
  // A number, true, false or null: takes at least one byte or stops the scan.
  void scalar() {
    const std::size_t start = i_;
    while (!at_end() &&
           (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '-' || peek() == '+' || peek() == '.'))
      advance();
    if (i_ == start) stop();
  }
  // Takes at least one byte or stops the scan.
  void value(std::size_t pointer, int depth) {
    const char c = peek();
    if ((c == '{' || c == '[') && depth >= kMaxJsonDepth) return stop();
    if (c == '{') {
      object(pointer, depth);
    } else if (c == '[') {
      array(pointer, depth);
    } else if (c == '"') {
      string_token();
    } else {
      scalar();
    }
  }
  void object(std::size_t pointer, int depth) {
    advance();
    skip();
    if (peek() == '}') return advance();
    // Each pass takes the key's opening quote, or stops.
    while (!at_end()) {
      if (peek() != '"') return stop();
      const SourcePos key_at = here();
      const std::size_t member = out_.add(pointer, pointer_token(string_token()), key_at);
      skip();
      if (peek() != ':') return stop();
      advance();
      skip();
      value(member, depth + 1);
      skip();
      if (peek() == '}') return advance();
      if (peek() != ',') return stop();
      advance();
      skip();
    }
  }
  void array(std::size_t pointer, int depth) {
    advance();
    skip();
    if (peek() == ']') return advance();
    // Each pass takes the element's first byte, or stops.
    for (std::size_t index = 0; !at_end(); ++index) {
      const std::size_t element = out_.add(pointer, std::to_string(index), here());
      value(element, depth + 1);
      skip();
      if (peek() == ']') return advance();
      if (peek() != ',') return stop();
      advance();
      skip();
    }
  }

  std::string_view text_;
  SourcePositions& out_;
  std::size_t i_ = 0;
  int line_ = 1, column_ = 1;
  bool stopped_ = false;
};

SourcePositions SourcePositions::scan(std::string_view text) {
  SourcePositions out;
  out.at_.push_back({1, 1});  // kDocument
  PositionScanner scanner(text, out);
  scanner.run();
  return out;
}

std::string SourcePositions::child_key(std::size_t parent, std::string_view token) {
  return std::to_string(parent) + "/" + std::string(token);
}

std::size_t SourcePositions::add(std::size_t parent, std::string_view token, SourcePos at) {
  const auto [it, fresh] = children_.try_emplace(child_key(parent, token), at_.size());
  if (fresh) at_.push_back(at);
  else at_[it->second] = at;  // a key repeated: the last one counts
  return it->second;
}

const SourcePos* SourcePositions::find(const std::string& pointer) const {
  if (!pointer.empty() && pointer[0] != '/') return nullptr;
  std::size_t node = kDocument;
  for (std::size_t from = 1; from <= pointer.size();) {
    const std::size_t slash = std::min(pointer.find('/', from), pointer.size());
    const auto it = children_.find(child_key(node, std::string_view(pointer).substr(from, slash - from)));
    if (it == children_.end()) return nullptr;
    node = it->second;
    from = slash + 1;
  }
  return &at_[node];
}

namespace {

void stamp(Json& object, const std::string& pointer) {
  if (object.is_object()) object[kSourceKey] = Json::array({pointer});
}

// Descends through children and through the named entries of "items" and "override", which are
// treated as nodes too. Stamps go into the entries, not into the containers being walked.
void stamp_node(Json& node, const std::string& pointer) {
  if (!node.is_object()) return;
  stamp(node, pointer);
  if (node.contains("components") && node["components"].is_array())
    for (std::size_t i = 0; i < node["components"].size(); ++i)
      stamp(node["components"][i], pointer + "/components/" + std::to_string(i));
  if (node.contains("children") && node["children"].is_array())
    for (std::size_t i = 0; i < node["children"].size(); ++i)
      stamp_node(node["children"][i], pointer + "/children/" + std::to_string(i));
  for (const char* key : {"items", "override"})
    if (node.contains(key) && node[key].is_object())
      for (auto& [name, sub] : node[key].items())
        stamp_node(sub, pointer + "/" + key + "/" + pointer_token(name));
}

}  // namespace

// Must see the document before anything moves or inserts entries: the array indexes in the stamps
// have to agree with those scan() recorded.
void stamp_scene_sources(Json& doc) {
  if (!doc.is_object()) return;
  if (doc.contains("templates") && doc["templates"].is_object())
    for (auto& [name, t] : doc["templates"].items()) stamp_node(t, "/templates/" + pointer_token(name));
  if (doc.contains("root")) stamp_node(doc["root"], "/root");
}

SourcePos SourceMap::locate(const Json& object, std::string_view key, std::string* pointer) const {
  if (!object.is_object() || !object.contains(kSourceKey) || !object[kSourceKey].is_array()) return {};
  const Json& from = object[kSourceKey];
  const std::string token = pointer_token(key);
  if (!key.empty())
    for (auto it = from.rbegin(); it != from.rend(); ++it) {
      if (!it->is_string()) continue;
      const std::string p = it->get<std::string>() + "/" + token;
      if (const SourcePos* at = positions().find(p)) {
        if (pointer) *pointer = p;
        return *at;
      }
    }
  for (auto it = from.rbegin(); it != from.rend(); ++it)
    if (it->is_string())
      if (const SourcePos* at = positions().find(it->get<std::string>())) {
        if (pointer) *pointer = it->get<std::string>();
        return *at;
      }
  return {};
}

namespace {

Json stamps_of(const Json& object) {
  Json out = Json::object();
  if (object.is_object() && object.contains(kSourceKey)) out[kSourceKey] = object[kSourceKey];
  return out;
}

}  // namespace

const SourcePositions& SourceMap::positions() const {
  if (!positions_) positions_ = SourcePositions::scan(text_);
  return *positions_;
}

// The first node added for a path stays. It must be there before its components, since
// add_component() drops those of an unknown path.
void SourceMap::add_node(const std::string& path, const Json& node) {
  nodes_.try_emplace(path, NodeSource{stamps_of(node), {}});
}

void SourceMap::add_component(const std::string& path, const std::string& type, const Json& entry) {
  const auto it = nodes_.find(path);
  if (it != nodes_.end()) it->second.components.emplace_back(type, stamps_of(entry));
}

void SourceMap::set(LoadProblem& problem, const Json& stamps, std::string_view key, std::string_view path) const {
  std::string pointer;
  SourcePos at = locate(stamps, key, &pointer);
  if (at.line == 0) return;
  // Elements and members below the key ("bindings[2]", "clips[0].tracks[1].path"), while the pointer reaches them.
  if (pointer.ends_with("/" + pointer_token(key)))
    while (!path.empty()) {
      std::string_view token;
      if (path.front() == '[') {
        const auto close = path.find(']');
        if (close == std::string_view::npos) break;
        token = path.substr(1, close - 1);
        path.remove_prefix(close + 1);
      } else if (path.front() == '.') {
        path.remove_prefix(1);
        token = path.substr(0, path.find_first_of(".["));
        path.remove_prefix(token.size());
      } else {
        break;
      }
      const std::string next = pointer + "/" + pointer_token(token);
      const SourcePos* element = positions().find(next);
      if (!element) break;
      at = *element;
      pointer = next;
    }
  problem.line = at.line;
  problem.column = at.column;
  problem.template_name = template_of_pointer(pointer);
}

void SourceMap::locate(LoadProblem& problem) const {
  if (problem.line != 0) return;
  if (problem.node_path.empty()) {
    // Top-level keys: "pixels_per_unit", "sprites.art/x.svg".
    if (problem.field.empty()) return;
    const std::string pointer = problem.field.starts_with("sprites.")
                                    ? "/sprites/" + pointer_token(std::string_view(problem.field).substr(8))
                                    : "/" + pointer_token(problem.field);
    if (const SourcePos* at = positions().find(pointer)) {
      problem.line = at->line;
      problem.column = at->column;
    }
    return;
  }
  const auto it = nodes_.find(problem.node_path);
  if (it == nodes_.end()) return;
  const NodeSource& node = it->second;
  const std::string full_field = problem.field + problem.within;
  const std::string_view field = full_field;
  // "Type.key[i]...", "key[i]", "Type" or "".
  const auto dot = field.find('.');
  const std::string_view head = field.substr(0, dot);
  // "name[i]..." -> name and the rest after it (up to a ':' or ' ').
  auto split = [](std::string_view part, std::string_view& name, std::string_view& rest) {
    part = part.substr(0, part.find_first_of(": "));
    const auto end = part.find_first_of(".[");
    name = part.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : part.substr(end);
  };
  std::string_view name, index;
  if (dot != std::string_view::npos) split(field.substr(dot + 1), name, index);
  // The entry of the class that sets the key, else the first of the class.
  const Json* first = nullptr;
  const Json* with_key = nullptr;
  for (const auto& [type, entry] : node.components) {
    if (type != head) continue;
    if (!first) first = &entry;
    std::string p;
    if (!with_key && !name.empty() && (locate(entry, name, &p), p.ends_with("/" + pointer_token(name)))) with_key = &entry;
  }
  if (first) return set(problem, with_key ? *with_key : *first, name, index);
  split(field, name, index);
  set(problem, node.node, name, index);
}

std::string template_of_pointer(std::string_view pointer) {
  constexpr std::string_view prefix = "/templates/";
  if (!pointer.starts_with(prefix)) return {};
  std::string_view token = pointer.substr(prefix.size());
  token = token.substr(0, token.find('/'));
  std::string out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    // Undoes pointer_token() in one pass, so "~01" becomes "~1" and not "/".
    if (token[i] == '~' && i + 1 < token.size()) {
      out += token[i + 1] == '1' ? '/' : '~';
      ++i;
    } else {
      out += token[i];
    }
  }
  return out;
}

namespace {

// The message with the instance's own path taken out, so that copies of one mistake compare equal.
std::string message_key(const LoadProblem& p) {
  std::string m = p.message;
  // An empty path would be found at every position, and the loop below would never end.
  if (p.node_path.empty()) return m;
  for (std::size_t at = 0; (at = m.find(p.node_path, at)) != std::string::npos;) m.replace(at, p.node_path.size(), "\x01");
  return m;
}

}  // namespace

// The first of each group stays, in order and with its own node path; the others add to its count.
// Problems without a position are not merged, and an error and a warning stay apart.
void merge_repeated_problems(std::vector<LoadProblem>& problems) {
  std::vector<LoadProblem> out;
  std::unordered_map<std::string, std::size_t> seen;
  for (auto& p : problems) {
    if (p.line == 0) {
      out.push_back(std::move(p));
      continue;
    }
    const std::string key = p.file + '\n' + std::to_string(p.line) + ':' + std::to_string(p.column) + '\n' +
                            p.field + '\n' + message_key(p) + (p.error ? "" : "\n(warning)");
    const auto [it, fresh] = seen.try_emplace(key, out.size());
    if (fresh) out.push_back(std::move(p));
    else out[it->second].instances += p.instances;
  }
  problems = std::move(out);
}

}  // namespace corv
