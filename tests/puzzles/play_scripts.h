/*
 * Turns a folder of .script files into one test body: each script runs once per platform name with
 * the same seed and its own scratch data folder, and a non-zero exit code fails the test with that
 * run's stderr.
 */
#pragma once
// Plays every script of a fixture folder with the built binary, headless, on each platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "binary_run.h"

namespace corv::testing {

inline void play_scripts(const std::string& fixture) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(CORV_TEST_DATA) / fixture;
  int played = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".script") continue;
    for (const char* platform : {"desktop", "web", "android"}) {
      ScratchFolder scratch;
      const RunResult r =
          run_corvanth({"--headless", "--content", dir.string(), "--platform", platform, "--seed", "5", "--data-dir",
                        (scratch.path() / "data").string(), "--script", entry.path().string()},
                       scratch.path());
      EXPECT_EQ(r.code, 0) << entry.path().filename() << " on " << platform << ":\n" << r.err;
    }
    ++played;
  }
  // Without this a folder that holds no scripts would pass without a single run.
  EXPECT_GT(played, 0) << fixture;
}

}  // namespace corv::testing
