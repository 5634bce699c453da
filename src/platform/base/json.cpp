/*
 * Turns JSON text into a Json value by way of a SAX handler that looks at each event before
 * passing it to nlohmann's DOM builder. Both public parsers share parse_limited() and differ in
 * whether they accept comments and can list repeated keys. The handler keeps one frame per open
 * container, so the size of the stack is the depth and the frames together spell the path to the
 * current key. Syntax errors and excess depth both leave as exceptions.
 */
#include "platform/base/json.h"

#include <unordered_set>

namespace corv {

JsonTooDeep::JsonTooDeep()
    : Json::exception(0, ("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels").c_str()) {}

namespace {

// Builds the document like nlohmann's own DOM parser, counting depth and noting repeated keys. No
// parser callback: nlohmann's callback parser rescans an object's members as each one closes.
class LimitedSax {
 public:
  LimitedSax(Json& out, std::vector<std::string>* duplicates) : dom_(out), duplicates_(duplicates) {}

  bool null() { return value(), dom_.null(); }
  bool boolean(bool v) { return value(), dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return value(), dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return value(), dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return value(), dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return value(), dom_.string(v); }
  bool binary(Json::binary_t& v) { return value(), dom_.binary(v); }
  bool start_object(std::size_t n) { return open(false), dom_.start_object(n); }
  bool end_object() { return frames_.pop_back(), dom_.end_object(); }
  bool start_array(std::size_t n) { return open(true), dom_.start_array(n); }
  bool end_array() { return frames_.pop_back(), dom_.end_array(); }
  // The parser reports keys only inside an object, so a frame is open here.
  bool key(Json::string_t& k) {
    Frame& f = frames_.back();
    f.key = k;
    // Keys are collected only when a list was asked for. A key found three times is listed twice.
    if (duplicates_ && !f.keys.insert(k).second) duplicates_->push_back(pointer());
    return dom_.key(k);
  }
  template <class Exception>
  bool parse_error(std::size_t pos, const std::string& token, const Exception& ex) {
    return dom_.parse_error(pos, token, ex);
  }

 private:
  struct Frame {
    bool array = false;
    std::size_t next = 0;  // arrays: the index of the next element
    std::string key;       // objects: the key being read
    std::unordered_set<std::string> keys;
  };

  void value() {
    // Counts an element as it begins, so the current index is next - 1.
    if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
  }
  void open(bool array) {
    // The new container is itself an element of the enclosing array, so it is counted before its
    // own frame is pushed.
    value();
    // Checked before the push: 256 open containers are accepted and the 257th throws.
    if (static_cast<int>(frames_.size()) >= kMaxJsonDepth) throw JsonTooDeep();
    frames_.push_back({array, 0, {}, {}});
  }
  std::string pointer() const {
    std::string out;
    for (const Frame& f : frames_) {
      out += '/';
      if (f.array) {
        out += std::to_string(f.next - 1);
        continue;
      }
      // JSON Pointer escaping: the key a/b~c becomes a~1b~0c.
      for (char c : f.key) out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    }
    return out;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<std::string>* duplicates_;
  std::vector<Frame> frames_;
};

}  // namespace

namespace {

Json parse_limited(std::string_view text, std::vector<std::string>* duplicates, bool comments) {
  Json out;
  LimitedSax sax(out, duplicates);
  // The result needs no check, since the DOM builder throws on a syntax error. Strict mode also
  // refuses text after the value.
  Json::sax_parse(text.begin(), text.end(), &sax, Json::input_format_t::json, /*strict=*/true, comments);
  return out;
}

}  // namespace

Json parse_json_with_comments(std::string_view text, std::vector<std::string>* duplicates) {
  return parse_limited(text, duplicates, /*comments=*/true);
}

Json parse_json_strict(std::string_view text) { return parse_limited(text, nullptr, /*comments=*/false); }

}  // namespace corv
