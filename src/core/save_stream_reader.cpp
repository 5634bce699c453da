// Reads the SaveData record out of the object graph of a save stream: the root must be the record's
// class with exactly its eight members, the arrays Boolean arrays, the list the platform's list class
// with its backing array, item count and modification count.
#include <algorithm>

#include "core/nrbf_graph.h"
#include "core/save_stream.h"

namespace corv {
namespace {

using nrbf::FormatError;
using nrbf::Graph;
using nrbf::Object;
using nrbf::Primitive;
using nrbf::Value;

// Turns a parsed graph into a SaveData, throwing FormatError at the first mismatch. It keeps
// references only, so the graph and the names must outlive it.
class RecordReader {
 public:
  RecordReader(const Graph& graph, const SaveStreamNames& names) : graph_(graph), names_(names) {}

  SaveData read() const {
    const Object& root = *graph_.find(graph_.root_id);
    const auto& members = kSaveRecordMembers;
    expect_class(root, kSaveRecordClass, members, "the root object");
    SaveData d;
    FlagArray* arrays[] = {&d.hit_arr, &d.obj_eff_arr1, &d.obj_arr, &d.seen_arr, &d.code_arr, &d.door_arr};
    // Pairs arrays[i] with members[i], so the local array must follow the order of the first six
    // names in kSaveRecordMembers. Swapping two entries in just one of them would load flags into
    // the wrong array without an error. The member lookup cannot give nullptr here because
    // expect_class has already found each name.
    for (int i = 0; i < 6; ++i) *arrays[i] = flags(*root.member(members[i]), members[i]);
    d.inv_arr = list(*root.member("inv_arr"));
    d.resume = boolean(*root.member("resume"), "resume");
    return d;
  }

 private:
  [[noreturn]] static void fail(const std::string& what) { throw FormatError(what); }

  void expect_class(const Object& o, std::string_view name, std::span<const std::string_view> members,
                    const std::string& what) const {
    // The kind is tested before the layout is touched, since only class objects have one.
    if (o.kind != Object::Kind::Class)
      fail(what + " (object " + std::to_string(o.id) + ") is " + nrbf::kind_name(o.kind) + ", not class " +
           std::string(name));
    if (o.layout->name != name)
      fail(what + " (object " + std::to_string(o.id) + ") is of class \"" + o.layout->name + "\", not \"" +
           std::string(name) + "\"");
    // Requiring each expected name exactly once, and then an equal total, rules out missing,
    // repeated and extra members. Their order in the stream is left free because values are looked
    // up by name.
    for (std::string_view m : members)
      if (std::count(o.layout->members.begin(), o.layout->members.end(), m) != 1)
        fail("class " + std::string(name) + " (object " + std::to_string(o.id) + ") must have one member \"" +
             std::string(m) + "\"");
    if (o.layout->members.size() != members.size())
      fail("class " + std::string(name) + " (object " + std::to_string(o.id) + ") has " +
           std::to_string(o.layout->members.size()) + " members, not " + std::to_string(members.size()));
  }

  const Object& referenced(const Value& v, const std::string& what) const {
    if (v.kind != Value::Kind::Reference) fail(what + " is " + (v.kind == Value::Kind::Null ? "null" : "a primitive"));
    return *graph_.find(v.id);  // every reference resolves once the graph is read
  }

  static bool boolean(const Value& v, const std::string& what) {
    if (v.kind != Value::Kind::Primitive || v.type != Primitive::Boolean) fail(what + " is not a boolean");
    if (v.number != 0 && v.number != 1) fail(what + " holds " + std::to_string(v.number) + ", not 0 or 1");
    return v.number == 1;
  }

  static std::int32_t int32(const Value& v, const std::string& what) {
    if (v.kind != Value::Kind::Primitive || v.type != Primitive::Int32) fail(what + " is not a 32-bit integer");
    // The type check above means the 64-bit number carries an Int32 value, so the cast loses
    // nothing.
    return static_cast<std::int32_t>(v.number);
  }

  FlagArray flags(const Value& v, std::string_view member) const {
    const std::string what(member);
    const Object& o = referenced(v, what);
    if (o.kind != Object::Kind::PrimitiveArray || o.element_type != Primitive::Boolean)
      fail(what + " (object " + std::to_string(o.id) + ") is not an array of booleans");
    // The size comes from the stored array, not from kFlagCount: 90 stored flags load as 90, and
    // an empty array loads as empty.
    FlagArray a(o.raw.size());
    for (std::size_t i = 0; i < o.raw.size(); ++i) {
      if (o.raw[i] > 1) fail(what + "[" + std::to_string(i) + "] holds " + std::to_string(o.raw[i]) + ", not 0 or 1");
      a[i] = o.raw[i] == 1;
    }
    return a;
  }

  TrackedIntList list(const Value& v) const {
    const Object& o = referenced(v, "inv_arr");
    const std::string_view members[] = {names_.list_items, names_.list_size, names_.list_version};
    expect_class(o, names_.list_class, members, "inv_arr");
    const Object& items = referenced(*o.member(names_.list_items), "inv_arr's " + names_.list_items);
    if (items.kind != Object::Kind::ObjectArray)
      fail("inv_arr's " + names_.list_items + " (object " + std::to_string(items.id) + ") is " +
           nrbf::kind_name(items.kind) + ", not an object array");
    const std::int32_t size = int32(*o.member(names_.list_size), "inv_arr's " + names_.list_size);
    const std::int32_t version = int32(*o.member(names_.list_version), "inv_arr's " + names_.list_version);
    // The backing array's length is the list's capacity, so it may exceed the size: 5 entries in 8
    // slots are fine, 9 in 8 are not.
    if (size < 0 || size > items.length)
      fail("inv_arr holds " + std::to_string(size) + " entries in a backing array of " + std::to_string(items.length));
    // Entries are sorted by index; the first `size` slots must all be present and be integers.
    const auto used = static_cast<std::size_t>(size);
    std::vector<int> values;
    // A long run of nulls takes few bytes in the stream, so the claimed size alone must not decide
    // the allocation. A size of 1000000 with 3 stored entries reserves room for 3, and the loop
    // then fails at entry 3.
    values.reserve(std::min(used, items.entries.size()));
    for (std::size_t i = 0; i < used; ++i) {
      const std::string what = "inv_arr entry " + std::to_string(i);
      // Nulls are absent from entries, so a gap shows as an index that runs ahead. With entries at
      // 0, 1 and 3 and a size of 4, i = 2 finds index 3 and entry 2 is reported as null. The
      // bounds test must stay first.
      if (i >= items.entries.size() || items.entries[i].first != static_cast<std::int32_t>(i)) fail(what + " is null");
      values.push_back(int32(items.entries[i].second, what));
    }
    // The size check above also keeps this constructor from throwing std::invalid_argument, which
    // read_save_stream does not catch.
    return TrackedIntList(std::move(values), items.length, version);
  }

  const Graph& graph_;
  const SaveStreamNames& names_;
};

}  // namespace

// Only FormatError becomes an error text; other exceptions, such as a failed allocation, reach the
// caller.
SaveReadResult read_save_stream(std::span<const std::uint8_t> bytes, const SaveStreamNames& names) {
  try {
    const Graph graph = nrbf::parse(bytes);
    return {RecordReader(graph, names).read(), {}};
  } catch (const FormatError& e) {
    return {std::nullopt, e.what()};
  }
}

}  // namespace corv
