// The game's JSON documents from the network (popup list, completion list, ad controller, the
// spreadsheet reply) on any reply text.
#include "core/JsonHelper.h"
#include "promo/Gjson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  corv::JsonHelper::GetArray<corv::Popup_Game>(text, &error);
  corv::JsonHelper::GetArray<corv::Game>(text);
  corv::JsonHelper::GetArray<corv::WebNames>(text);
  corv::spreadsheet_cells(text, error);
  return 0;
}
