#pragma once
// The engine's log: three levels; backends decide where lines go. Tests capture them.
#include <string>
#include <string_view>
#include <vector>

namespace corv {

enum class LogLevel { debug = 0, warning = 1, error = 2 };

const char* level_name(LogLevel level);
bool parse_log_level(std::string_view text, LogLevel& out);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  virtual ~Log() = default;
  void debug(std::string_view text) { write(LogLevel::debug, text); }
  void warning(std::string_view text) { write(LogLevel::warning, text); }
  void error(std::string_view text) { write(LogLevel::error, text); }
  void write(LogLevel level, std::string_view text);

  // Every line since start, whatever the print level (for tests and the script driver).
  const std::vector<LogLine>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

  LogLevel print_level = LogLevel::debug;
  bool capture = true;  // keep lines in memory (off in long desktop runs)

 protected:
  // Where printable lines go; the default writes to standard error.
  virtual void emit(LogLevel level, std::string_view text);

 private:
  std::vector<LogLine> lines_;
};

// A log that prints nothing (tests read lines()).
class SilentLog : public Log {
 protected:
  void emit(LogLevel, std::string_view) override {}
};

}  // namespace corv
