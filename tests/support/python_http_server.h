#pragma once
// The Python web server of tests/support/http_server.py as a test fixture: started on a free port of
// 127.0.0.1 serving a folder, stopped with the fixture. Unlike LocalHttpServer (fixed replies per
// path, in process) it is a separate real server that serves files and answers the special paths of
// the script (status codes, dropped and stalled connections, slow and oversized replies), and it
// records every path it was asked for. Stalled requests end after `stall_seconds` or when the test
// ends them with end_stalls().
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace corv::testing {

class PythonHttpServer {
 public:
  explicit PythonHttpServer(const std::string& root, double stall_seconds = 30) {
    log_path_ = std::filesystem::temp_directory_path() /
                ("corvanth-http-" + std::to_string(::getpid()) + "-" + std::to_string(next_serial()) + ".log");
    std::ofstream(log_path_).close();
    release_path_ = log_path_.string() + ".release";
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    const std::string script = std::string(CORV_TEST_DATA) + "/../support/http_server.py";
    const std::string stall = std::to_string(stall_seconds);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execlp("python3", "python3", script.c_str(), "--root", root.c_str(), "--log", log_path_.c_str(), "--stall",
               stall.c_str(), "--release", release_path_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    FILE* in = ::fdopen(out[0], "r");
    char line[64] = {};
    const bool got = in && std::fgets(line, sizeof line, in) && std::sscanf(line, "port %d", &port_) == 1;
    if (in) std::fclose(in);
    if (!got) {
      stop();
      throw std::runtime_error("the test web server did not start (python3 " + script + ")");
    }
  }
  ~PythonHttpServer() {
    stop();
    std::error_code ec;
    std::filesystem::remove(log_path_, ec);
    std::filesystem::remove(release_path_, ec);
  }
  PythonHttpServer(const PythonHttpServer&) = delete;
  PythonHttpServer& operator=(const PythonHttpServer&) = delete;

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return base() + path; }

  // The paths asked for so far, in the order the server received them.
  std::vector<std::string> requests() const {
    std::vector<std::string> out;
    std::ifstream in(log_path_);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  void clear_requests() const { std::ofstream(log_path_, std::ios::trunc).close(); }
  // Ends every stalled request, those under way and those to come.
  void end_stalls() const { std::ofstream(release_path_).close(); }

 private:
  static int next_serial() {
    static int serial = 0;  // test-process bookkeeping, not game state
    return ++serial;
  }
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path log_path_;
  std::filesystem::path release_path_;
};

}  // namespace corv::testing
