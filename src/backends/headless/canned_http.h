#pragma once
// Web requests answered from a table of canned replies; unknown addresses fail like a lost network.
// Replies are delivered on the next poll(), never inside get().
#include <map>
#include <string>
#include <vector>

#include "platform/services/http.h"

namespace corv {

class CannedHttp : public Http {
 public:
  void route(const std::string& url, HttpResult reply) { routes_[url] = std::move(reply); }
  std::uint64_t get(const std::string& url, HttpKind kind, HttpCallback done) override;
  void cancel(std::uint64_t id) override;
  void poll() override;
  std::size_t pending() const override { return queue_.size(); }
  const std::vector<std::string>& requested() const { return requested_; }

 private:
  struct Pending {
    std::uint64_t id;
    std::string url;
    HttpCallback done;
  };
  std::map<std::string, HttpResult> routes_;
  std::vector<Pending> queue_;
  std::vector<std::uint64_t> cancelled_in_poll_;
  std::vector<std::string> requested_;
  std::uint64_t next_id_ = 1;
};

}  // namespace corv
