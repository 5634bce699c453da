#pragma once
// The `corvanth` program: command line, backend choice, content loading, the script driver.
#include <iosfwd>
#include <string>
#include <vector>

namespace corv {

// Runs the program with argv[1..]; returns the exit code (0 done, 1 failure, 2 bad command line or
// bad script). Normal output (--help, --version, dump-state) goes to `out`, messages to `err`.
int run_corvanth(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace corv
