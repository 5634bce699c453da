#pragma once
// A libcurl client against a real local server: the fixture and a blocking fetch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "backends/curl/curl_http.h"
#include "local_http_server.h"

namespace corv::testing {

inline std::string read_binary(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Polls until the request's callback ran (or `seconds` passed).
inline std::optional<HttpResult> fetch(CurlHttp& http, const std::string& url, HttpKind kind = HttpKind::text,
                                       double seconds = 10) {
  std::optional<HttpResult> got;
  http.get(url, kind, [&](const HttpResult& r) { got = r; });
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!got && std::chrono::steady_clock::now() < until) {
    http.wait_for_result(0.05);
    http.poll();
  }
  return got;
}

struct CurlHttpTest : ::testing::Test {
  LocalHttpServer server;
  std::string dir = ::testing::TempDir() + "curl_http_test_" + std::to_string(::getpid());
  void SetUp() override { std::filesystem::create_directories(dir); }
};

}  // namespace corv::testing
