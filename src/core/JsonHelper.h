#pragma once
// Reads the game's JSON documents. Every document is a bare top-level array of objects whose member
// names are a record's field names; members the record does not have are ignored, members a record
// has that an object lacks keep the record's start value.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/json.h"
#include "platform/content/assets.h"

namespace corv {

// One entry of the popup list (entry 0 is the control entry).
struct Popup_Game {
  std::string No, Account, Name, Play_Type, Gameurl, IconUrl;
  SpriteRef Icon;  // filled by the game once the icon has arrived

  static constexpr auto json_fields =
      std::make_tuple(std::pair{"No", &Popup_Game::No}, std::pair{"Account", &Popup_Game::Account},
                      std::pair{"Name", &Popup_Game::Name}, std::pair{"Play_Type", &Popup_Game::Play_Type},
                      std::pair{"Gameurl", &Popup_Game::Gameurl}, std::pair{"IconUrl", &Popup_Game::IconUrl});
};

// One entry of the completion list.
struct Game {
  std::string Gameurl;
  SpriteRef Icon;
  std::string IconUrl;

  static constexpr auto json_fields =
      std::make_tuple(std::pair{"Gameurl", &Game::Gameurl}, std::pair{"IconUrl", &Game::IconUrl});
};

// The ad-controller record: which portals each ad provider serves.
struct WebNames {
  std::string gd_websites, vrek_websites, adinplay_websites, cpm_websites, others_ad;

  static constexpr auto json_fields = std::make_tuple(
      std::pair{"gd_websites", &WebNames::gd_websites}, std::pair{"vrek_websites", &WebNames::vrek_websites},
      std::pair{"adinplay_websites", &WebNames::adinplay_websites}, std::pair{"cpm_websites", &WebNames::cpm_websites},
      std::pair{"others_ad", &WebNames::others_ad});
};

class JsonHelper {
 public:
  // The records of `document`, or nullopt when it is not a readable array of records: not JSON
  // (nesting deeper than kMaxJsonDepth included), not an array, an element that is not an object, or
  // a record's member that is not text (a number is taken as its JSON text, null as empty text).
  // "[]" gives an empty array. The reason for a nullopt goes to `error` when given.
  template <class T>
  static std::optional<std::vector<T>> GetArray(std::string_view document, std::string* error = nullptr) {
    std::string reason;
    std::optional<Json> doc = parse(document, reason);
    if (doc && !doc->is_array()) reason = "not a JSON array";
    std::vector<T> out;
    for (std::size_t i = 0; reason.empty() && i < doc->size(); ++i) {
      const Json& item = (*doc)[i];
      if (!item.is_object()) {
        reason = "entry " + std::to_string(i) + " is not an object";
        break;
      }
      T record;
      const char* bad = nullptr;
      std::apply(
          [&](const auto&... field) {
            ((bad = bad ? bad : read_text(item, field.first, record.*field.second) ? nullptr : field.first), ...);
          },
          T::json_fields);
      if (bad) reason = "entry " + std::to_string(i) + ": " + bad + " is not text";
      out.push_back(std::move(record));
    }
    if (!reason.empty()) {
      if (error) *error = reason;
      return std::nullopt;
    }
    return out;
  }

  // The document parsed as strict JSON, or nullopt with the reason: too deeply nested, or not JSON
  // and the byte where reading stopped (the reply's own text is not quoted).
  static std::optional<Json> parse(std::string_view document, std::string& reason);

 private:
  // False when the member is there but holds no text.
  static bool read_text(const Json& object, const char* name, std::string& out);
};

}  // namespace corv
