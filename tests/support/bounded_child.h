#pragma once
// Runs work that must end by itself in a child process, so that a regression that loops or grows
// without end fails the test instead of hanging it or filling the machine's memory.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "wait_for.h"

namespace corv::testing {

// Resident memory of a process in KB, 0 when it cannot be read.
inline long resident_kb(pid_t pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Runs `work` in a child and waits until it ends, its resident memory grows `extra_mb` past this
// process's, or a generous deadline passes; the child is killed unless it ended. True when it ended
// by itself with status 0 (`work` returned).
template <class Work>
bool ends_within_bounds(Work work, long extra_mb = 512, double seconds = 60) {
  const long limit_kb = resident_kb(::getpid()) + extra_mb * 1024;
  const pid_t pid = ::fork();
  if (pid == 0) {
    work();
    ::_exit(0);
  }
  int status = 0;
  bool ended = false;
  wait_for(
      [&] {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        return ended || resident_kb(pid) > limit_kb;
      },
      seconds);
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace corv::testing
