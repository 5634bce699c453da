// Writes the SaveData record as the serialiser lays it out: header, library, the record's class with
// member types, its member values, the six flag arrays, the list and its backing array, message end.
#include <limits>
#include <stdexcept>
#include <string_view>

#include "core/nrbf_records.h"
#include "core/save_stream.h"

namespace corv {
namespace {

using nrbf::BinaryType;
using nrbf::code;
using nrbf::Primitive;
using nrbf::Record;

// Object ids within the stream. The references in the root record and the ids written with the
// objects must agree, so both sides draw on these constants.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstArrayId = 3;  // the six arrays take 3..8
constexpr std::int32_t kListId = 9;
constexpr std::int32_t kBackingArrayId = 10;

class ByteSink {
 public:
  explicit ByteSink(std::vector<std::uint8_t>& out) : out_(out) {}
  void byte(std::uint8_t b) { out_.push_back(b); }
  void record(Record r) { byte(code(r)); }
  // Writes four bytes, low byte first: 105 becomes 69 00 00 00 in hex and -1 becomes FF FF FF FF.
  // Going through unsigned keeps the shifts free of sign bits.
  void int32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(u >> shift));
  }
  // Length-prefixed UTF-8: the byte length in 7-bit groups, low group first, then the bytes.
  void string(std::string_view s) {
    if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      throw std::length_error("string too long for the stream");
    auto n = static_cast<std::uint32_t>(s.size());
    // The high bit marks that another group follows. A length of 300 gives AC, then 300 >> 7 = 2
    // gives 02. An empty string is the single byte 0.
    while (n >= 0x80) {
      byte(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    byte(static_cast<std::uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.end());
  }

 private:
  std::vector<std::uint8_t>& out_;
};

std::int32_t length_of(const FlagArray& a) {
  if (a.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("flag array too long for the stream");
  return static_cast<std::int32_t>(a.size());
}

// Picks the shortest record for a run of nulls: one byte for a single null, two bytes up to 255,
// five bytes beyond. A count of 0 writes nothing, as when the list fills its capacity.
void write_nulls(ByteSink& out, std::int32_t count) {
  if (count == 1) {
    out.record(Record::ObjectNull);
  } else if (count >= 2 && count <= 255) {
    out.record(Record::ObjectNullMultiple256);
    out.byte(static_cast<std::uint8_t>(count));
  } else if (count >= 256) {
    out.record(Record::ObjectNullMultiple);
    out.int32(count);
  }
}

}  // namespace

std::vector<std::uint8_t> write_save_stream(const SaveData& data, const SaveStreamNames& names) {
  const FlagArray* arrays[] = {&data.hit_arr,  &data.obj_eff_arr1, &data.obj_arr,
                               &data.seen_arr, &data.code_arr,     &data.door_arr};
  std::vector<std::uint8_t> bytes;
  // Only a reservation hint. A low guess costs a reallocation and never cuts the output short.
  std::size_t estimate =
      512 + names.library.size() + 2 * names.list_class.size() + 9 * static_cast<std::size_t>(data.inv_arr.size());
  for (const FlagArray* a : arrays) estimate += a->size();
  bytes.reserve(estimate);
  ByteSink out(bytes);

  out.record(Record::SerializedStreamHeader);
  out.int32(kRootId);
  out.int32(-1);  // header id
  out.int32(1);   // major version
  out.int32(0);   // minor version

  out.record(Record::BinaryLibrary);
  out.int32(kLibraryId);
  out.string(names.library);

  out.record(Record::ClassWithMembersAndTypes);
  out.int32(kRootId);
  out.string(kSaveRecordClass);
  out.int32(static_cast<std::int32_t>(std::size(kSaveRecordMembers)));
  for (std::string_view m : kSaveRecordMembers) out.string(m);
  // The type codes of all eight members come first, in member order. The extra details follow in
  // the same order: six element types, the list's class name, then the primitive type of resume.
  for (int i = 0; i < 6; ++i) out.byte(code(BinaryType::PrimitiveArray));
  out.byte(code(BinaryType::SystemClass));
  out.byte(code(BinaryType::Primitive));
  for (int i = 0; i < 6; ++i) out.byte(code(Primitive::Boolean));
  out.string(names.list_class);
  out.byte(code(Primitive::Boolean));
  out.int32(kLibraryId);

  // Seven references, ids 3 to 9, stand for the six arrays and the list, whose own records come
  // later.
  for (std::int32_t id = kFirstArrayId; id <= kListId; ++id) {
    out.record(Record::MemberReference);
    out.int32(id);
  }
  // The value is a bare byte with no record code, because the class record has already declared it
  // a Boolean.
  out.byte(data.resume ? 1 : 0);

  // Numbers the arrays 3 to 8 in the order of `arrays`, which must match kSaveRecordMembers for
  // the references above to reach the right flags.
  std::int32_t id = kFirstArrayId;
  for (const FlagArray* a : arrays) {
    out.record(Record::ArraySinglePrimitive);
    out.int32(id++);
    out.int32(length_of(*a));
    out.byte(code(Primitive::Boolean));
    for (bool flag : *a) out.byte(flag ? 1 : 0);
  }

  const TrackedIntList& list = data.inv_arr;
  // Unlike the root's class record, this one ends without a library id.
  out.record(Record::SystemClassWithMembersAndTypes);
  out.int32(kListId);
  out.string(names.list_class);
  out.int32(3);
  out.string(names.list_items);
  out.string(names.list_size);
  out.string(names.list_version);
  out.byte(code(BinaryType::ObjectArray));
  out.byte(code(BinaryType::Primitive));
  out.byte(code(BinaryType::Primitive));
  out.byte(code(Primitive::Int32));
  out.byte(code(Primitive::Int32));
  out.record(Record::MemberReference);
  out.int32(kBackingArrayId);
  out.int32(list.size());
  out.int32(list.modification_count());

  out.record(Record::ArraySingleObject);
  out.int32(kBackingArrayId);
  // The array length is the capacity, so the items and the nulls after them must add up to it.
  // Five items with capacity 8 are followed by a run of 3 nulls.
  out.int32(list.capacity());
  for (int item : list.items()) {
    // Slots of an object array have no declared primitive type, so each integer carries its own
    // type code, unlike the bare size and count above.
    out.record(Record::MemberPrimitiveTyped);
    out.byte(code(Primitive::Int32));
    out.int32(item);
  }
  write_nulls(out, list.capacity() - list.size());

  out.record(Record::MessageEnd);
  return bytes;
}

}  // namespace corv
