#pragma once
// Component fields read from scene files by name. FieldTraits<M> says how one member type is read
// from JSON, named in messages, and remapped when a subtree is copied.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/math.h"

namespace corv {

class AssetLibrary;
class Component;
class Node;

// What reading a field may need of the loader. Errors are reported, not thrown, so that one load
// lists every problem; each message is prefixed with the file, the node path and the field.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  virtual void error(const std::string& message) = 0;
  // Runs `fn` once the whole tree is built (node and component references).
  virtual void defer(std::function<void()> fn) = 0;
  // Resolves a node reference: "a/b" from the scene root, "./a" or "../a" from the field's node; reports
  // and returns nullptr when it names nothing.
  virtual Node* resolve_node(const std::string& path) = 0;
  // Checks a content-relative asset path; returns it normalised, or reports and returns "".
  virtual std::string asset(const std::string& path, const char* kind) = 0;
  virtual AssetLibrary* assets() = 0;
  // A text as the player reads it: "@id" is the text of string id `id` in the chosen language
  // (reported when no table has it), "@@..." a text that starts with "@", anything else itself.
  virtual std::string text(const std::string& written) { return written; }

  // Adds `step` to where below the field the reader stands ("[2]", "[0].tracks[1]") for its lifetime:
  // the problems it reports meanwhile are placed there.
  class Within {
   public:
    Within(FieldContext& ctx, std::string_view step) : ctx_(ctx), size_(ctx.place_.size()) { ctx.place_ += step; }
    ~Within() { ctx_.place_.resize(size_); }
    Within(const Within&) = delete;
    Within& operator=(const Within&) = delete;

   private:
    FieldContext& ctx_;
    std::size_t size_;
  };

 protected:
  std::string place_;  // kept by the loader with each problem
};

using NodeMapper = std::function<Node*(Node*)>;

// A JSON number as a float; false for other values and for numbers beyond a float's range.
inline bool json_float(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  out = static_cast<float>(d);
  return true;
}

// A JSON whole number within an int's range (large unsigned numbers do not wrap).
inline bool json_int(const Json& j, int& out) {
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) return false;
  } else if (!j.is_number_integer()) {
    return false;
  }
  const auto v = j.get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

template <class M, class Enable = void>
struct FieldTraits;  // specialised per member type

template <>
struct FieldTraits<int> {
  static std::string type_name() { return "int"; }
  static void read(int& out, const Json& j, FieldContext& ctx) {
    if (json_int(j, out)) return;
    if (j.is_number_integer()) ctx.error(j.dump() + " is outside an int's range");
    else ctx.error("expected an int, found " + j.dump());
  }
  static void remap(int&, const NodeMapper&) {}
};

template <>
struct FieldTraits<float> {
  static std::string type_name() { return "float"; }
  static void read(float& out, const Json& j, FieldContext& ctx) {
    if (json_float(j, out)) return;
    if (j.is_number()) ctx.error(j.dump() + " is outside a float's range");
    else ctx.error("expected a number, found " + j.dump());
  }
  static void remap(float&, const NodeMapper&) {}
};

template <>
struct FieldTraits<double> {
  static std::string type_name() { return "float"; }
  static void read(double& out, const Json& j, FieldContext& ctx) {
    if (j.is_number()) out = j.get<double>();
    else ctx.error("expected a number, found " + j.dump());
  }
  static void remap(double&, const NodeMapper&) {}
};

template <>
struct FieldTraits<bool> {
  static std::string type_name() { return "bool"; }
  static void read(bool& out, const Json& j, FieldContext& ctx) {
    if (j.is_boolean()) out = j.get<bool>();
    else ctx.error("expected true or false, found " + j.dump());
  }
  static void remap(bool&, const NodeMapper&) {}
};

template <>
struct FieldTraits<std::string> {
  static std::string type_name() { return "text"; }
  static void read(std::string& out, const Json& j, FieldContext& ctx) {
    if (j.is_string()) out = ctx.text(j.get<std::string>());
    else ctx.error("expected a text, found " + j.dump());
  }
  static void remap(std::string&, const NodeMapper&) {}
};

struct FieldInfo {
  std::string name;
  std::string type;  // for messages and the format's documentation
  std::string range;  // "0 to 10000" for a number field with bounds, else ""
  std::function<void(Component&, const Json&, FieldContext&)> read;
  std::function<void(Component&, const NodeMapper&)> remap;
};

}  // namespace corv
