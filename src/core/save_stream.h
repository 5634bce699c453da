#pragma once
// The save file's byte stream: the SaveData record in the platform serialiser's binary format
// (MS-NRBF), so files stay readable by that serialiser and its files readable here.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/save_data.h"

namespace corv {

// The record's class name and its members, in declaration order.
inline constexpr std::string_view kSaveRecordClass = "Global+SaveData";
inline constexpr std::string_view kSaveRecordMembers[] = {"hit_arr",  "obj_eff_arr1", "obj_arr", "seen_arr",
                                                          "code_arr", "door_arr",     "inv_arr", "resume"};

// The names the stream carries besides the record's own. Every file holds the same texts.
struct SaveStreamNames {
  std::string library = "Corvanth, Version=" CORV_VERSION ".0, Culture=neutral, PublicKeyToken=null";
  // The platform's untyped list class and its three members.
  std::string list_class = "System.Collections.ArrayList";
  std::string list_items = "_items";
  std::string list_size = "_size";
  std::string list_version = "_version";
};

// The stream of `data`, record by record in the serialiser's own layout.
std::vector<std::uint8_t> write_save_stream(const SaveData& data, const SaveStreamNames& names = {});

struct SaveReadResult {
  std::optional<SaveData> data;  // set when the stream was read
  std::string error;             // why it was not, otherwise empty
  explicit operator bool() const { return data.has_value(); }
};

// Reads any well-formed stream of the record (other object ids, other null runs, objects defined
// before or after they are referenced). Never reads past `bytes` and never allocates more than the
// remaining bytes could describe; anything else gives an error text.
SaveReadResult read_save_stream(std::span<const std::uint8_t> bytes, const SaveStreamNames& names = {});

}  // namespace corv
