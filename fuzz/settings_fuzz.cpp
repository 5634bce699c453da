// The settings reader on any settings file, with its typed getters.
#include "fuzz_folder.h"
#include "platform/content/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = corv::fuzz::write_input("settings.json", data, size);
  corv::Settings settings;
  settings.secret_keys = {"spreadsheet_api_key"};
  // The harness creates neither of these files, so the fuzzed settings.json is the only input that
  // varies.
  settings.secrets_file = dir + "/absent.json";
  settings.user_config_file = dir + "/absent.json";
  std::vector<corv::LoadProblem> problems;
  settings.load(dir, "settings.json", problems);
  // Each key goes through every getter whatever its JSON type, which exercises the mismatched
  // conversions too.
  for (const std::string& key : settings.keys()) {
    settings.get_string(key);
    settings.get_int(key);
    settings.get_float(key);
    settings.get_bool(key);
    settings.get_strings(key);
  }
  return 0;
}
