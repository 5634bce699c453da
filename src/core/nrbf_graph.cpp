/*
 * Reads a .NET binary serialization stream into a Graph of objects keyed by id. A Parser takes the
 * header, then top-level object records until the message end; members that hold inline objects
 * recurse through value_record back into object_record. The readers share one cursor, pos_, and
 * malformed input ends the parse with a FormatError that names an offset. References and library
 * ids may point forward, so they are collected with their offsets and checked after the last
 * record. Objects become plain data: no class named in the stream is instantiated.
 */
#include "core/nrbf_graph.h"

#include <cstring>
#include <unordered_set>

namespace corv::nrbf {
namespace {

// Bounds the C++ recursion, which goes one level deeper for each inline object. A top-level object
// has depth 0, so depth 32 is accepted and 33 fails; objects linked by reference add no depth.
constexpr int kMaxDepth = 32;

enum class ArrayShape : std::uint8_t { Single = 0 };

// Bytes per element of a fixed-size primitive; 0 for Char and Decimal (variable), -1 if not allowed.
int primitive_size(std::uint8_t type) {
  switch (static_cast<Primitive>(type)) {
    case Primitive::Boolean:
    case Primitive::Byte:
    case Primitive::SByte:
      return 1;
    case Primitive::Int16:
    case Primitive::UInt16:
      return 2;
    case Primitive::Int32:
    case Primitive::UInt32:
    case Primitive::Single:
      return 4;
    case Primitive::Int64:
    case Primitive::UInt64:
    case Primitive::Double:
    case Primitive::TimeSpan:
    case Primitive::DateTime:
      return 8;
    case Primitive::Char:
    case Primitive::Decimal:
      return 0;
    default:
      return -1;
  }
}

// Serves one run: run moves the graph out at the end. The bytes are viewed, not copied, so they
// must stay alive until run returns.
class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  Graph run() {
    header();
    for (;;) {
      const std::size_t at = pos_;
      const std::uint8_t type = record_type("a record");
      if (type == code(Record::MessageEnd)) break;
      if (!is_object_record(type)) fail(at, "record type " + std::to_string(type) + " is not allowed at the top level");
      object_record(type, at, 0);
    }
    // The stream has to end exactly at the message end; trailing bytes are an error, not ignored.
    if (pos_ != bytes_.size()) fail(pos_, std::to_string(bytes_.size() - pos_) + " bytes follow the message end");
    // Checked only now because a reference may come before the object it names.
    for (auto [id, at] : references_)
      if (!graph_.objects.contains(id))
        fail(at, "reference to object " + std::to_string(id) + " that is never defined");
    for (auto [id, at] : library_uses_)
      if (!libraries_.contains(id)) fail(at, "library " + std::to_string(id) + " is never defined");
    // Offset 1 is where the root id stands, right after the header's type byte.
    if (!graph_.objects.contains(graph_.root_id))
      fail(1, "root object " + std::to_string(graph_.root_id) + " is never defined");
    return std::move(graph_);
  }

 private:
  [[noreturn]] static void fail(std::size_t at, const std::string& what) {
    throw FormatError("offset " + std::to_string(at) + ": " + what);
  }

  std::size_t remaining() const { return bytes_.size() - pos_; }
  // Compares with what is left instead of adding n to pos_, so a huge n cannot wrap around and
  // pass. Readers call this before they advance, which keeps pos_ within the stream and the
  // subtraction in remaining from underflowing.
  void need(std::size_t n, const char* what) const {
    if (remaining() < n) fail(pos_, std::string("stream ends inside ") + what);
  }
  std::uint8_t u8(const char* what) {
    need(1, what);
    return bytes_[pos_++];
  }
  std::uint64_t little_endian(std::size_t n, const char* what) {
    need(n, what);
    std::uint64_t v = 0;
    // The first byte is the lowest: 2C 01 00 00 gives 0x2C + 0x01 * 256 = 300.
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += n;
    return v;
  }
  std::int32_t i32(const char* what) { return static_cast<std::int32_t>(little_endian(4, what)); }

  // A count that must be >= 0 and, at `min_bytes` per item, fit in what is left of the stream.
  std::int32_t count(const char* what, std::size_t min_bytes) {
    const std::size_t at = pos_;
    const std::int32_t n = i32(what);
    if (n < 0) fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
    // Rejects an impossible count before anything is reserved or looped over: 1000 items of at
    // least 2 bytes fail when 500 bytes are left. The product is taken in 64 bits so it cannot
    // overflow. A min_bytes of 0 switches this test off.
    if (static_cast<std::uint64_t>(n) * min_bytes > remaining())
      fail(at, std::string(what) + " " + std::to_string(n) + " exceeds the rest of the stream");
    return n;
  }

  std::string string(const char* what) {
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    // The length comes in groups of 7 bits, lowest first, and the high bit says that another byte
    // follows: AC 02 gives 0x2C + (2 << 7) = 300.
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = u8(what);
      // The fifth byte may add only the top bits of a non-negative 32-bit length, and ends it.
      if (shift == 28 && (b & 0xF8) != 0) fail(at, std::string("length of ") + what + " exceeds 31 bits");
      length |= std::uint32_t{b & 0x7Fu} << shift;
      if ((b & 0x80) == 0) break;
    }
    need(length, what);
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return s;
  }

  std::int32_t object_id(const char* what) {
    const std::size_t at = pos_;
    const std::int32_t id = i32(what);
    // Only 0 is refused; negative ids are accepted like others.
    if (id == 0) fail(at, std::string(what) + " is 0");
    return id;
  }

  void library() {
    const std::size_t at = pos_;
    const std::int32_t id = i32("a library record");
    // The name is read to move the cursor past it; only the id is kept.
    string("a library name");
    if (!libraries_.insert(id).second) fail(at, "library " + std::to_string(id) + " defined twice");
  }

  void use_library(const char* what) {
    // The offset is kept so that run can point at this use if the library never turns up.
    const std::size_t at = pos_;
    library_uses_.emplace_back(i32(what), at);
  }

  // The next record's type byte, after any library records in front of it.
  std::uint8_t record_type(const char* what) {
    for (;;) {
      // Library records are consumed here, so callers never see that type and is_object_record
      // need not list it.
      const std::uint8_t type = u8(what);
      if (type != code(Record::BinaryLibrary)) return type;
      library();
    }
  }

  void header() {
    if (u8("the header") != code(Record::SerializedStreamHeader)) fail(0, "not a serialization header");
    graph_.root_id = i32("the header");
    i32("the header");  // header id
    const std::int32_t major = i32("the header");
    const std::int32_t minor = i32("the header");
    // Offset 9 is the major version: one type byte, then the root id and the header id at 4 bytes
    // each.
    if (major != 1 || minor != 0)
      fail(9, "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
  }

  static bool is_object_record(std::uint8_t type) {
    switch (static_cast<Record>(type)) {
      case Record::ClassWithId:
      case Record::SystemClassWithMembers:
      case Record::ClassWithMembers:
      case Record::SystemClassWithMembersAndTypes:
      case Record::ClassWithMembersAndTypes:
      case Record::BinaryObjectString:
      case Record::BinaryArray:
      case Record::ArraySinglePrimitive:
      case Record::ArraySingleObject:
      case Record::ArraySingleString:
        return true;
      default:
        return false;
    }
  }

  Object& define(std::int32_t id, Object::Kind kind, std::size_t at) {
    // The id is taken before the caller reads the object's members, so a nested object that
    // repeats its holder's id is refused as well.
    auto [it, inserted] = graph_.objects.try_emplace(id);
    if (!inserted) fail(at, "object " + std::to_string(id) + " defined twice");
    it->second.id = id;
    it->second.kind = kind;
    it->second.offset = at;
    return it->second;
  }

  // Parses the object record whose type byte (at `at`) was just read; returns its id.
  std::int32_t object_record(std::uint8_t type, std::size_t at, int depth) {
    if (depth > kMaxDepth) fail(at, "objects nested deeper than " + std::to_string(kMaxDepth));
    switch (static_cast<Record>(type)) {
      case Record::ClassWithId:
        return class_with_id(at, depth);
      case Record::SystemClassWithMembers:
        return class_record(at, depth, false, false);
      case Record::ClassWithMembers:
        return class_record(at, depth, false, true);
      case Record::SystemClassWithMembersAndTypes:
        return class_record(at, depth, true, false);
      case Record::ClassWithMembersAndTypes:
        return class_record(at, depth, true, true);
      case Record::BinaryObjectString: {
        const std::int32_t id = object_id("a string record");
        std::string text = string("a string record");
        define(id, Object::Kind::String, at).text = std::move(text);
        return id;
      }
      case Record::BinaryArray:
        return binary_array(at, depth);
      case Record::ArraySinglePrimitive: {
        const std::int32_t id = object_id("a primitive array");
        // Any allowed primitive takes at least one byte, which bounds the length before the
        // element type is known; primitive_elements then checks the real size.
        const std::int32_t length = count("array length", 1);
        const std::uint8_t element = primitive_code("a primitive array");
        Object& o = define(id, Object::Kind::PrimitiveArray, at);
        primitive_elements(o, element, length);
        return id;
      }
      case Record::ArraySingleObject:
      case Record::ArraySingleString: {
        const bool strings = type == code(Record::ArraySingleString);
        const std::int32_t id = object_id("an array record");
        // No minimum per element applies, since a null run covers many slots with a few bytes. The
        // length is therefore not evidence of size, and record_elements reserves nothing from it.
        const std::int32_t length = count("array length", 0);
        Object& o = define(id, strings ? Object::Kind::StringArray : Object::Kind::ObjectArray, at);
        o.length = length;
        record_elements(o, depth);
        return id;
      }
      default:
        fail(at, "record type " + std::to_string(type) + " does not define an object");
    }
  }

  std::uint8_t primitive_code(const char* what) {
    const std::size_t at = pos_;
    const std::uint8_t p = u8(what);
    if (primitive_size(p) < 0) fail(at, "primitive type " + std::to_string(p) + " is not valid here");
    return p;
  }

  std::vector<MemberType> member_types(std::size_t n) {
    std::vector<MemberType> types(n);
    // Type bytes for all members come first, and the extra information follows in a second pass in
    // the same order. For Primitive, String, Class that is three type bytes, then a primitive
    // code, nothing for the string, then a class name and a library id. Merging the loops would
    // misread the stream.
    for (MemberType& t : types) {
      const std::size_t at = pos_;
      const std::uint8_t b = u8("member types");
      if (b > code(BinaryType::PrimitiveArray)) fail(at, "binary type " + std::to_string(b) + " is not valid");
      t.binary = static_cast<BinaryType>(b);
    }
    for (MemberType& t : types) {
      switch (t.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
          t.primitive = static_cast<Primitive>(primitive_code("member type information"));
          break;
        case BinaryType::SystemClass:
          // Class names of members are skipped over, not stored; the value's own record brings its
          // class.
          string("a member's class name");
          break;
        case BinaryType::Class:
          string("a member's class name");
          use_library("a member's library id");
          break;
        default:
          break;
      }
    }
    return types;
  }

  std::int32_t class_record(std::size_t at, int depth, bool typed, bool with_library) {
    const std::int32_t id = object_id("a class record");
    auto layout = std::make_shared<ClassLayout>();
    layout->name = string("a class name");
    // Each member takes at least a one-byte name (and a type byte and a value when typed).
    const std::int32_t n = count("member count", typed ? 3 : 2);
    // Reserving is bounded, because count has already held n to what the rest of the stream could
    // contain.
    layout->members.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) layout->members.push_back(string("a member name"));
    if (typed) layout->types = member_types(static_cast<std::size_t>(n));
    if (with_library) use_library("a class's library id");
    define(id, Object::Kind::Class, at).layout = layout;
    // Stored before the members are read, so that an inline object among them can already reuse
    // this class. The key is the id of the object that brought the layout; define has just refused
    // a repeated id, so the emplace finds it free.
    layouts_.emplace(id, layout);
    class_members(id, *layout, depth);
    return id;
  }

  std::int32_t class_with_id(std::size_t at, int depth) {
    const std::int32_t id = object_id("a class record");
    const std::size_t meta_at = pos_;
    const std::int32_t meta = i32("a class record");
    // Unlike a reference, this id must be known already, because the layout decides how the next
    // bytes are read. It has to name an object that carried a full class record; objects built
    // here share that layout but add no entry of their own.
    auto it = layouts_.find(meta);
    if (it == layouts_.end()) fail(meta_at, "class of object " + std::to_string(meta) + " is not defined before");
    define(id, Object::Kind::Class, at).layout = it->second;
    // The layout stays valid while nested classes extend layouts_, since the shared pointers keep
    // it alive at a fixed address.
    class_members(id, *it->second, depth);
    return id;
  }

  void class_members(std::int32_t id, const ClassLayout& layout, int depth) {
    std::vector<Value> values;
    for (std::size_t i = 0; i < layout.members.size(); ++i) {
      // A member declared as primitive is stored as bare bytes without a record type. Other
      // members, and all members of a class without type information, come as records.
      if (!layout.types.empty() && layout.types[i].binary == BinaryType::Primitive)
        values.push_back(primitive_value(static_cast<std::uint8_t>(layout.types[i].primitive)));
      else
        values.push_back(value_record(depth));
    }
    // Looked up again: inline objects among the members may have grown the table.
    graph_.objects.at(id).members = std::move(values);
  }

  // A member value given as a record: a typed primitive, a reference, a null or an inline object.
  Value value_record(int depth) {
    const std::size_t at = pos_;
    const std::uint8_t type = record_type("a member value");
    Value v;
    switch (static_cast<Record>(type)) {
      case Record::MemberPrimitiveTyped:
        // Here the value carries its own type byte, as the class layout did not give one.
        return primitive_value(primitive_code("a typed primitive"));
      case Record::MemberReference:
        return reference();
      case Record::ObjectNull:
        return v;
      default:
        if (!is_object_record(type)) fail(at, "record type " + std::to_string(type) + " is not allowed as a value");
        v.kind = Value::Kind::Reference;
        // The one place where depth grows. The inline object goes into the graph's table under its
        // own id, and the member keeps only that id, just as for a reference.
        v.id = object_record(type, at, depth + 1);
        return v;
    }
  }

  Value reference() {
    const std::size_t at = pos_;
    Value v;
    v.kind = Value::Kind::Reference;
    v.id = object_id("a member reference");
    // Recorded with its offset and resolved by id in run, after all objects have been read.
    references_.emplace_back(v.id, at);
    return v;
  }

  Value primitive_value(std::uint8_t type) {
    Value v;
    v.kind = Value::Kind::Primitive;
    v.type = static_cast<Primitive>(type);
    const int size = primitive_size(type);
    if (size > 0) {
      const std::uint64_t raw = little_endian(static_cast<std::size_t>(size), "a primitive value");
      const bool is_signed = v.type == Primitive::SByte || v.type == Primitive::Int16 || v.type == Primitive::Int32 ||
                             v.type == Primitive::Int64;
      if (is_signed && size < 8) {
        // Extends the sign of narrow signed types: for the SByte FF, sign is 0x80, FF ^ 80 = 7F,
        // and 7F - 80 = -1; for 05 the result is 5 again. Int64 already fills the number.
        const std::uint64_t sign = std::uint64_t{1} << (8 * size - 1);
        v.number = static_cast<std::int64_t>((raw ^ sign) - sign);
      } else {
        // Single and Double keep their bit pattern here, not a converted value, and a UInt64 of
        // 2^63 or more reads as negative.
        v.number = static_cast<std::int64_t>(raw);
      }
    } else {
      // Char and Decimal are only stepped over: the value carries the type but no number.
      skip_variable_primitive(v.type);
    }
    return v;
  }

  void skip_variable_primitive(Primitive type) {
    if (type == Primitive::Decimal) {
      // A decimal is stored as length-prefixed text, so the string reader finds its end.
      string("a decimal value");
      return;
    }
    const std::size_t at = pos_;
    const std::uint8_t lead = u8("a character");
    // The lead byte tells how many bytes follow: 41 none, C3 one, E2 two, F0 three. The 4 is no
    // length but marks a byte that cannot start a character.
    const std::size_t extra = lead < 0x80             ? 0
                              : (lead & 0xE0) == 0xC0 ? 1
                              : (lead & 0xF0) == 0xE0 ? 2
                              : (lead & 0xF8) == 0xF0 ? 3
                                                      : 4;
    if (extra == 4) fail(at, "a character is not UTF-8");
    need(extra, "a character");
    pos_ += extra;
  }

  void primitive_elements(Object& o, std::uint8_t element, std::int32_t length) {
    o.element_type = static_cast<Primitive>(element);
    o.length = length;
    const int size = primitive_size(element);
    const std::size_t begin = pos_;
    if (size > 0) {
      // Fixed-size elements are checked and skipped as one block, so 3 Int32 values need 12 bytes.
      // The product is formed in 64 bits, as length times 8 can exceed 32 bits.
      const std::uint64_t total = static_cast<std::uint64_t>(length) * static_cast<unsigned>(size);
      need(total, "a primitive array");
      pos_ += total;
    } else {
      // Variable-size elements have to be walked one by one to find the end; the values are
      // dropped and the raw bytes kept below.
      for (std::int32_t i = 0; i < length; ++i) primitive_value(element);
    }
    o.raw.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(begin),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(pos_));
  }

  // The elements of an object or string array: values, with null runs covering several slots.
  void record_elements(Object& array, int depth) {
    // Copied up front, because array is not used again once nested records start adding objects;
    // the result is stored through the id at the end.
    const std::int32_t id = array.id;
    const std::int32_t length = array.length;
    // Only slots that are not null get an entry, paired with their index: one value, a run of 3
    // nulls and another value give the indexes 0 and 4.
    std::vector<std::pair<std::int32_t, Value>> entries;
    std::int32_t index = 0;
    while (index < length) {
      const std::size_t at = pos_;
      const std::uint8_t type = record_type("an array element");
      std::int64_t nulls = 0;
      if (type == code(Record::ObjectNull)) {
        nulls = 1;
      } else if (type == code(Record::ObjectNullMultiple256)) {
        nulls = u8("a null run");
      } else if (type == code(Record::ObjectNullMultiple)) {
        nulls = i32("a null run");
      } else {
        pos_ = at;
        entries.emplace_back(index, value_record(depth));
        ++index;
        continue;
      }
      // A run of 0 fills no slot, and a longer run than the slots left would push index past
      // length: at index 7 of 10, at most 3 nulls fit.
      if (nulls < 1 || nulls > length - index)
        fail(at, "null run of " + std::to_string(nulls) + " does not fit the " + std::to_string(length - index) +
                     " slots left in array " + std::to_string(id));
      index += static_cast<std::int32_t>(nulls);
    }
    graph_.objects.at(id).entries = std::move(entries);
  }

  std::int32_t binary_array(std::size_t at, int depth) {
    const std::int32_t id = object_id("an array record");
    const std::size_t shape_at = pos_;
    const std::uint8_t shape = u8("an array record");
    const std::int32_t rank = i32("an array record");
    if (shape != static_cast<std::uint8_t>(ArrayShape::Single) || rank != 1)
      fail(shape_at, "only single-dimension arrays are supported (shape " + std::to_string(shape) + ", rank " +
                         std::to_string(rank) + ")");
    const std::int32_t length = count("array length", 0);
    const MemberType element = member_types(1).front();
    if (element.binary == BinaryType::Primitive) {
      // The length comes before the element type, so count could set no minimum; now that the
      // elements are known to be primitives, each needs at least one byte.
      if (static_cast<std::uint64_t>(length) > remaining())
        fail(shape_at, "array length exceeds the rest of the stream");
      Object& o = define(id, Object::Kind::PrimitiveArray, at);
      primitive_elements(o, static_cast<std::uint8_t>(element.primitive), length);
      return id;
    }
    // Any other element type, arrays and classes included, is kept as an object array.
    const bool strings = element.binary == BinaryType::String;
    Object& o = define(id, strings ? Object::Kind::StringArray : Object::Kind::ObjectArray, at);
    o.length = length;
    record_elements(o, depth);
    return id;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  Graph graph_;
  // Keyed by the id of the object whose record brought the layout.
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> layouts_;
  std::unordered_set<std::int32_t> libraries_;
  // Pairs of library id and the offset where it was used; references_ holds object ids the same
  // way.
  std::vector<std::pair<std::int32_t, std::size_t>> library_uses_;
  std::vector<std::pair<std::int32_t, std::size_t>> references_;
};

}  // namespace

const Value* Object::member(std::string_view name) const {
  if (!layout) return nullptr;
  // Names and values are matched by position in stream order, and the first match wins. The second
  // bound covers an object whose values are not filled in. The pointer refers into this object's
  // members, so it lasts only as long as they do.
  for (std::size_t i = 0; i < layout->members.size() && i < members.size(); ++i)
    if (layout->members[i] == name) return &members[i];
  return nullptr;
}

// Gives null for an unknown id. The pointer refers into the graph's table, so the graph must
// outlive it.
const Object* Graph::find(std::int32_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

const char* kind_name(Object::Kind kind) {
  switch (kind) {
    case Object::Kind::Class:
      return "a class object";
    case Object::Kind::PrimitiveArray:
      return "a primitive array";
    case Object::Kind::ObjectArray:
      return "an object array";
    case Object::Kind::StringArray:
      return "a string array";
    case Object::Kind::String:
      return "a string";
  }
  return "an object";
}

Graph parse(std::span<const std::uint8_t> bytes) { return Parser(bytes).run(); }

}  // namespace corv::nrbf
