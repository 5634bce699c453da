#pragma once
// Web requests sent by address prefix to one of several clients (canned replies, a real client that
// talks to a local server, ...); addresses that match no route go to the fallback.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/services/http.h"

namespace corv {

class RoutedHttp : public Http {
 public:
  explicit RoutedHttp(Http& fallback) : fallback_(fallback) {}
  ~RoutedHttp() override;  // cancels what is outstanding: the clients may outlive the router
  RoutedHttp(const RoutedHttp&) = delete;
  RoutedHttp& operator=(const RoutedHttp&) = delete;
  // Requests whose address starts with `prefix` go to `target` (the longest matching prefix wins).
  void route(std::string prefix, Http& target);
  void clear_routes() { routes_.clear(); }

  std::uint64_t get(const std::string& url, HttpKind kind, HttpCallback done) override;
  void cancel(std::uint64_t id) override;
  void poll() override;
  std::size_t pending() const override;

 private:
  struct Route {
    std::string prefix;
    Http* target;
  };
  struct Outstanding {
    Http* target;
    std::uint64_t inner_id;
  };
  Http& target_for(const std::string& url);
  std::vector<Http*> targets();

  Http& fallback_;
  std::vector<Route> routes_;
  std::map<std::uint64_t, Outstanding> outstanding_;
  std::uint64_t next_id_ = 1;
};

}  // namespace corv
