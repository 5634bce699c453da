#pragma once
// A name stored once per process: equal names share one immutable copy, so a handle copies and
// compares as a pointer. For the asset and font paths of draw items (a finite set, never freed).
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace corv {

class InternedName {
 public:
  InternedName() = default;
  InternedName(std::string_view text);  // NOLINT: implicit, as a path is given where a name is wanted
  InternedName(const std::string& text) : InternedName(std::string_view(text)) {}
  InternedName(const char* text) : InternedName(std::string_view(text)) {}

  const std::string& str() const { return text_ ? *text_ : empty_text(); }
  operator const std::string&() const { return str(); }  // NOLINT
  bool empty() const { return !text_; }
  // The same for equal names, for the whole run.
  const void* key() const { return text_; }

  friend bool operator==(const InternedName& a, const InternedName& b) { return a.text_ == b.text_; }
  friend bool operator==(const InternedName& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const InternedName& a, const char* b) { return a.str() == b; }
  friend std::ostream& operator<<(std::ostream& out, const InternedName& n) { return out << n.str(); }

 private:
  static const std::string& empty_text();
  const std::string* text_ = nullptr;  // nullptr: the empty name
};

}  // namespace corv

template <>
struct std::hash<corv::InternedName> {
  std::size_t operator()(const corv::InternedName& n) const noexcept { return std::hash<const void*>{}(n.key()); }
};
