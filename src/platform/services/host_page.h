#pragma once
// The web page the game runs in: functions of the page's script called by name, and script lines the
// page evaluates. Only the web build has a real one; elsewhere the calls are recorded.
#include <string>
#include <vector>

namespace corv {

class HostPage {
 public:
  virtual ~HostPage() = default;
  // Calls the page function `name` with no arguments and returns its text ("" when it returns
  // nothing or is missing). Page functions return at once.
  virtual std::string call(const std::string& name) = 0;
  // Has the page evaluate one line of script.
  virtual void eval(const std::string& line) = 0;
};

// A page that runs nothing and remembers every call and line, in order.
class RecordingHostPage : public HostPage {
 public:
  std::string call(const std::string& name) override {
    calls.push_back(name);
    return {};
  }
  void eval(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> calls;
  std::vector<std::string> lines;
};

}  // namespace corv

#include <optional>
#include <string_view>

namespace corv {

// The script line that has the page open `address` in a new tab: window.open('…', '_blank').
// Only http and https addresses are opened (nullopt otherwise: a `javascript:` or `data:` address
// would run script). Every character outside a URL-safe set is written as \xHH or \uHHHH, so the
// string keeps its value and no address can end the string, the line or a surrounding <script>.
std::optional<std::string> window_open_line(std::string_view address);

}  // namespace corv
