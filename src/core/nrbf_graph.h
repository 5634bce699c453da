#pragma once
// A bounded reader of MS-NRBF streams into an object graph: every object record by id, member and
// array entry values, references left as ids and checked to resolve once the whole stream is read.
// It never reads past the input, allocates only what the bytes read so far describe, bounds the
// nesting of inline objects, and throws FormatError (with the byte offset) on anything malformed.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/nrbf_records.h"

namespace corv::nrbf {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  Primitive type = Primitive::Null;  // for Primitive
  std::int64_t number = 0;           // for integral and Boolean primitives: the value; else the raw bits
  std::int32_t id = 0;               // for Reference
};

struct MemberType {
  BinaryType binary = BinaryType::Object;
  Primitive primitive = Primitive::Null;  // for Primitive and PrimitiveArray
};

struct ClassLayout {
  std::string name;
  std::vector<std::string> members;
  std::vector<MemberType> types;  // empty when the record carried no member types
};

struct Object {
  enum class Kind : std::uint8_t { Class, PrimitiveArray, ObjectArray, StringArray, String };
  Kind kind = Kind::Class;
  std::int32_t id = 0;
  std::size_t offset = 0;  // where the object's record starts

  // Class: its layout and one value per member.
  std::shared_ptr<const ClassLayout> layout;
  std::vector<Value> members;
  // Arrays: the length; primitive arrays keep the element bytes as stored (one byte per Boolean),
  // object and string arrays only their non-null entries, by index, in ascending order.
  std::int32_t length = 0;
  Primitive element_type = Primitive::Null;
  std::vector<std::uint8_t> raw;
  std::vector<std::pair<std::int32_t, Value>> entries;
  // String
  std::string text;

  // The value of the member `name`, or nullptr.
  const Value* member(std::string_view name) const;
};

struct Graph {
  std::int32_t root_id = 0;
  std::unordered_map<std::int32_t, Object> objects;

  const Object* find(std::int32_t id) const;
};

Graph parse(std::span<const std::uint8_t> bytes);

const char* kind_name(Object::Kind kind);

}  // namespace corv::nrbf
