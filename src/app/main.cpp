/*
 * Passes the arguments after the program name to run_corvanth and returns its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/corvanth_app.h"
#ifdef __ANDROID__
#include "backends/sdl/android_main.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return corv::run_corvanth(args, std::cout, std::cerr);
}
