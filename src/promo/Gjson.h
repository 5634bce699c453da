#pragma once
// Reads three cells of a spreadsheet from the spreadsheet service and logs them. The request carries
// the API key (a secret setting): the address is never logged, and without a key no request is made.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace corv {

// The first three cells of a spreadsheet reply, in order; fewer when the reply stops short, with
// the reason in `error` (not JSON, nested too deeply, a cell missing).
std::vector<std::string> spreadsheet_cells(std::string_view reply, std::string& error);

class Gjson : public Component {
 public:
  void on_start() override;

  Task g_json_load();

  // The request address, or empty (with the reason in `missing`) when a setting is absent.
  std::string request_address(std::string& missing) const;
};

}  // namespace corv
