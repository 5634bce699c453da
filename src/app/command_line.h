#pragma once
// The `corvanth` command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/app_services.h"

namespace corv {

struct CommandLine {
  bool headless = false;
  std::string content_dir;  // empty: the built-in content
  std::string data_dir;     // empty: the default data folder (desktop) or a temporary one (headless)
  bool data_dir_given = false;
  PlatformKind platform = PlatformKind::desktop;
  std::uint32_t seed = 0;
  bool seed_given = false;
  LogLevel log_level = LogLevel::warning;  // debug lines are still kept for scripts
  std::string script;
  std::optional<std::uint64_t> frames;
  std::string screenshot;
  std::string record;  // --record FILE: the player's input as a script
  std::string language;  // --lang: the texts' language; empty: the system's (desktop) or English
  std::string new_game;  // --new DIR: write a starter game there and exit
  int window_width = 0, window_height = 0;  // --window WxH; 0: the default size
  bool check = false;
  bool solve = false;  // --solve: write a walkthrough script of the game
  bool strict = false;  // a script fails on any error line
  bool keys = false;    // a script's taps and drags are played with the keys
  bool help = false;
  bool version = false;
};

// Parses argv[1..]; false with a one-line `error` for an unknown flag, a missing or bad value.
// Values follow their flag as the next word or after '=' (--seed=7).
bool parse_command_line(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// The --help text.
std::string usage_text();

}  // namespace corv
