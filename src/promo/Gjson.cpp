/*
 * Fetches a spreadsheet as JSON and writes its first cells to the log. On start a task builds the
 * address from three settings, awaits the reply and hands the text to spreadsheet_cells, which
 * parses it and picks out one cell at a time. Address building and cell reading both report
 * trouble through a string argument, which the task turns into a log line.
 */
#include "promo/Gjson.h"

#include <cctype>
#include <optional>

#include "core/JsonHelper.h"
#include "platform/base/json.h"
#include "platform/content/settings.h"
#include "platform/scene/scene.h"
#include "promo/promo_address.h"

namespace corv {

namespace {

// Percent-encodes everything but unreserved characters, so a setting cannot add query parts.
std::string encoded(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken as unsigned, because a negative char is outside what isalnum accepts and would
  // spoil the table index. The byte 0x2F ("/") splits into 2 and 15 and becomes "%2F".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// sheets[0] -> data[0] -> rowData[0] -> values[k] -> userEnteredValue -> its first member.
std::optional<std::string> cell(const Json& doc, std::size_t k) {
  const Json* at = &doc;
  for (const char* step : {"sheets", "data", "rowData"}) {
    // Each level is tested for type, presence and emptiness before it is indexed, so a reply of
    // another shape ends as "no value".
    if (!at->is_object() || !at->contains(step) || !(*at)[step].is_array() || (*at)[step].empty()) return std::nullopt;
    at = &(*at)[step][0];
  }
  if (!at->is_object() || !at->contains("values") || !(*at)["values"].is_array() || (*at)["values"].size() <= k)
    return std::nullopt;
  const Json& value = (*at)["values"][k];
  if (!value.is_object() || !value.contains("userEnteredValue")) return std::nullopt;
  const Json& entered = value["userEnteredValue"];
  if (!entered.is_object() || entered.empty()) return std::nullopt;
  // The member's name is not looked at. A string comes back without quotes, while a number such as
  // 42 is dumped as "42".
  const Json& first = entered.begin().value();
  return first.is_string() ? first.get<std::string>() : first.dump();
}

}  // namespace

std::vector<std::string> spreadsheet_cells(std::string_view reply, std::string& error) {
  std::vector<std::string> out;
  const std::optional<Json> doc = JsonHelper::parse(reply, error);
  if (!doc) return out;
  // Stops at the first gap: if the second cell is missing, the result holds one value and error
  // reads "no cell 2".
  for (std::size_t k = 0; k < 3; ++k) {
    std::optional<std::string> value = cell(*doc, k);
    if (!value) {
      error = "no cell " + std::to_string(k + 1);
      break;
    }
    out.push_back(std::move(*value));
  }
  return out;
}

void Gjson::on_start() { start_task(g_json_load()); }

// Names the first absent setting in the order host, id, key. The caller must pass `missing` empty,
// because text left in it would count as a failure.
std::string Gjson::request_address(std::string& missing) const {
  const Settings* settings = scene().services().settings;
  const std::string host = promo_host(scene(), "spreadsheet_host");
  const std::string id = settings ? settings->get_string("spreadsheet_id") : std::string();
  const std::string key = settings ? settings->get_string("spreadsheet_api_key") : std::string();
  if (host.empty())
    missing = "spreadsheet_host";
  else if (id.empty())
    missing = "spreadsheet_id";
  else if (key.empty())
    missing = "spreadsheet_api_key";
  if (!missing.empty()) return {};
  return host + "/v4/spreadsheets/" + encoded(id) + "?includeGridData=true&key=" + encoded(key);
}

Task Gjson::g_json_load() {
  Log& log = scene().log();
  std::string missing;
  const std::string address = request_address(missing);
  if (address.empty()) {
    log.warning("spreadsheet request skipped: the setting " + missing + " is not set");
    co_return;
  }
  const HttpResult reply = co_await WebRequest(address, HttpKind::text);
  // Error texts of the client may quote the address; none is logged.
  if (!reply.ok()) {
    log.debug("not_load_gjson");
    co_return;
  }
  std::string error;
  const std::vector<std::string> cells = spreadsheet_cells(reply.text, error);
  // Cells read before a gap are still logged, ahead of the reason.
  for (const std::string& value : cells) log.debug(value);
  if (!error.empty()) {
    log.debug("spreadsheet reply not read: " + error);
    log.debug("not_load_gjson");
  }
}

}  // namespace corv
