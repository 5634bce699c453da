/*
 * Keeps log lines in memory and prints them as two separate choices: capture decides the first,
 * print_level the second. A line below the print level can therefore still be found by contains().
 */
#include "platform/base/log.h"

#include <cstdio>

namespace corv {

const char* level_name(LogLevel level) {
  switch (level) {
    case LogLevel::debug: return "debug";
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
  }
  return "?";
}

// Matches the exact lower-case names; on failure, out is left untouched.
bool parse_log_level(std::string_view text, LogLevel& out) {
  for (LogLevel l : {LogLevel::debug, LogLevel::warning, LogLevel::error})
    if (text == level_name(l)) { out = l; return true; }
  return false;
}

void Log::write(LogLevel level, std::string_view text) {
  if (capture) lines_.push_back({level, std::string(text)});
  if (level >= print_level) emit(level, text);
}

bool Log::contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::emit(LogLevel level, std::string_view text) {
  // The view need not end in a null byte, so its length is passed along.
  std::fprintf(stderr, "[%s] %.*s\n", level_name(level), static_cast<int>(text.size()), text.data());
}

}  // namespace corv
