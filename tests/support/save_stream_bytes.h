#pragma once
// Save streams laid out by hand, record by record, for checking the writer and feeding the reader.
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace corv::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes le32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

inline Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A string shorter than 128 bytes: one length byte, then the bytes.
inline Bytes str(std::string_view s) {
  assert(s.size() < 128);
  return cat({{static_cast<std::uint8_t>(s.size())}, text(s)});
}

inline Bytes repeat(std::size_t n, std::uint8_t b) { return Bytes(n, b); }

inline const Bytes kHeader = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                              0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
inline const Bytes kEnd = {0x0B};

inline Bytes header_with_root(std::uint32_t root) {
  return cat({{0x00}, le32(root), {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}});
}

// Library 2, the game's code library.
inline Bytes library_record() {
  return cat(
      {{0x0C, 0x02, 0x00, 0x00, 0x00, 0x40}, text("Corvanth, Version=0.0.26.0, Culture=neutral, PublicKeyToken=null")});
}

// The class record of Global+SaveData with object id `id`: names, member types, library 2.
inline Bytes record_class(std::uint32_t id = 1) {
  return cat({{0x05},
              le32(id),
              str("Global+SaveData"),
              {0x08, 0x00, 0x00, 0x00},
              str("hit_arr"),
              str("obj_eff_arr1"),
              str("obj_arr"),
              str("seen_arr"),
              str("code_arr"),
              str("door_arr"),
              str("inv_arr"),
              str("resume"),
              {0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x03, 0x00},
              {0x01, 0x01, 0x01, 0x01, 0x01, 0x01},
              str("System.Collections.ArrayList"),
              {0x01},
              {0x02, 0x00, 0x00, 0x00}});
}

inline Bytes ref(std::uint32_t id) { return cat({{0x09}, le32(id)}); }

// The record's member values: references to the six arrays and the list, then the resume byte.
inline Bytes member_refs(std::initializer_list<std::uint32_t> ids, std::uint8_t resume) {
  Bytes out;
  for (std::uint32_t id : ids) out = cat({out, ref(id)});
  return cat({out, {resume}});
}

inline Bytes bool_array(std::uint32_t id, const Bytes& flags) {
  return cat({{0x0F}, le32(id), le32(static_cast<std::uint32_t>(flags.size())), {0x01}, flags});
}

inline Bytes list_class(std::uint32_t id, std::uint32_t items_id, std::uint32_t size, std::uint32_t version) {
  return cat({{0x04},
              le32(id),
              str("System.Collections.ArrayList"),
              {0x03, 0x00, 0x00, 0x00},
              str("_items"),
              str("_size"),
              str("_version"),
              {0x05, 0x00, 0x00},
              {0x08, 0x08},
              ref(items_id),
              le32(size),
              le32(version)});
}

inline Bytes int_entry(std::int32_t v) { return cat({{0x08, 0x08}, le32(static_cast<std::uint32_t>(v))}); }

inline Bytes int_entries(std::initializer_list<std::int32_t> values) {
  Bytes out;
  for (std::int32_t v : values) out = cat({out, int_entry(v)});
  return out;
}

inline Bytes object_array(std::uint32_t id, std::uint32_t length, const Bytes& elements) {
  return cat({{0x10}, le32(id), le32(length), elements});
}

// Arrays 3..8 of the given flags (105 false entries when empty), in member order.
inline Bytes six_arrays(const Bytes& flags = repeat(105, 0x00)) {
  Bytes out;
  for (std::uint32_t id = 3; id <= 8; ++id) out = cat({out, bool_array(id, flags)});
  return out;
}

inline Bytes standard_refs(std::uint8_t resume = 0) { return member_refs({3, 4, 5, 6, 7, 8, 9}, resume); }

// The stream of a fresh game: 105 false flags in every array, four 0 entries, count 4, resume false.
inline Bytes fresh_game_stream() {
  return cat({kHeader, library_record(), record_class(), standard_refs(), six_arrays(), list_class(9, 10, 4, 4),
              object_array(10, 4, int_entries({0, 0, 0, 0})), kEnd});
}

}  // namespace corv::testing
