#pragma once
// A script with `reload` put in at seeded random points: between two commands, or inside a `wait` or
// `frames` (split in two), so that a reload lands in any state the script passes through.
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace corv::testing {

// CORV_LONG=1 runs `long_value`, else `short_value`.
inline long short_or_long(long short_value, long long_value) {
  const char* v = std::getenv("CORV_LONG");
  return v && *v && std::string(v) != "0" ? long_value : short_value;
}

// `script` with `count` reloads at points picked by `seed` (never before its first command).
inline std::string with_reloads(const std::string& script, std::uint32_t seed, int count) {
  std::vector<std::string> lines;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<std::size_t> commands;  // lines after which a reload may go
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!lines[i].empty() && !lines[i].starts_with("#")) commands.push_back(i);
  std::vector<int> reloads_after(lines.size(), 0);
  std::mt19937 random(seed);
  for (int k = 0; k < count && !commands.empty(); ++k)
    ++reloads_after[commands[std::uniform_int_distribution<std::size_t>(0, commands.size() - 1)(random)]];

  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int n = reloads_after[i];
    // A wait or a run of frames takes its reloads inside it, after a random number of its frames (a
    // wait of s seconds is ceil(60 s) frames, as the script driver counts it).
    const bool wait = line.starts_with("wait "), frames = line.starts_with("frames ");
    if (n > 0 && (wait || frames)) {
      const double value = std::strtod(line.c_str() + (wait ? 5 : 7), nullptr);
      long left = static_cast<long>(wait ? std::ceil(value * 60.0 - 1e-6) : value);
      for (int k = 0; k < n; ++k) {
        const long part = std::uniform_int_distribution<long>(0, left)(random);
        if (part > 0) out += "frames " + std::to_string(part) + "\n";
        out += "reload\n";
        left -= part;
      }
      if (left > 0) out += "frames " + std::to_string(left) + "\n";
      continue;
    }
    out += line + "\n";
    for (int k = 0; k < n; ++k) out += "reload\n";
  }
  return out;
}

}  // namespace corv::testing
