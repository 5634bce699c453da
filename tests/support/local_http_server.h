/*
 * Serves canned replies to a client under test from background threads, over real loopback
 * sockets. The constructor has the port open before it returns, then one thread accepts
 * connections and hands each to a thread of its own, which reads the request headers, looks up the
 * path and sends the reply. Routes and the thread list share one mutex, while the stop flag and
 * request count are atomic. Waits are short or recheck the stop flag, so destruction need not sit
 * out a long delay.
 */
#pragma once
// A tiny blocking HTTP/1.0 server on 127.0.0.1 for tests: fixed replies per path, optional delay,
// optionally without a Content-Length (the body then ends when the connection closes).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corv::testing {

class LocalHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    double delay_seconds = 0;   // wait before answering
    bool send_length = true;    // false: no Content-Length, close after the body
    std::string content_type = "text/plain";
    std::string extra_headers;  // whole lines, each ending in \r\n
  };

  LocalHttpServer() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so test processes running in parallel don't
    // collide; getsockname then reads back the number url() needs.
    addr.sin_port = 0;
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(listen_fd_, 16);
    accept_thread_ = std::thread([this] { accept_loop(); });
  }
  ~LocalHttpServer() {
    stop_ = true;
    // The accept thread ends first, so no connection can be added after the swap below. The joins
    // run without the lock because serve() takes the same mutex, and joining while holding it
    // could deadlock.
    accept_thread_.join();
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(connections_);
    }
    for (auto& t : threads) t.join();
    ::close(listen_fd_);
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int requests() const { return requests_; }

 private:
  void accept_loop() {
    while (!stop_) {
      pollfd p{listen_fd_, POLLIN, 0};
      // The 20 ms timeout bounds how long the loop can go without checking stop_.
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(listen_fd_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, fd] { serve(fd); });
    }
  }

  void serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    ++requests_;
    // For "GET /a HTTP/1.0" the spaces are at 3 and 6, so the path is the 2 characters from 4:
    // "/a". A query string stays part of it and must be in the route key.
    const std::size_t a = request.find(' '), b = request.find(' ', a + 1);
    const std::string path = a == std::string::npos || b == std::string::npos ? "" : request.substr(a + 1, b - a - 1);
    Reply reply{404, "not found"};
    {
      std::lock_guard lock(mutex_);
      // Copying the reply frees the lock before the delay, so a slow route doesn't block others or
      // a call to route().
      if (auto it = routes_.find(path); it != routes_.end()) reply = it->second;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.delay_seconds);
    while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string head = "HTTP/1.0 " + std::to_string(reply.status) + " X\r\nContent-Type: " + reply.content_type + "\r\n";
    if (reply.send_length) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += reply.extra_headers + "Connection: close\r\n\r\n";
    if (!stop_) send_all(fd, head) && send_all(fd, reply.body);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
  }

  bool send_all(int fd, const std::string& data) {
    std::size_t off = 0;
    while (off < data.size() && !stop_) {
      // MSG_NOSIGNAL turns a client that hung up into an error return instead of a SIGPIPE that
      // would kill the test process.
      const ssize_t n = ::send(fd, data.data() + off, std::min<std::size_t>(data.size() - off, 65536), MSG_NOSIGNAL);
      if (n <= 0) return false;
      off += static_cast<std::size_t>(n);
    }
    return true;
  }

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::map<std::string, Reply> routes_;
  std::thread accept_thread_;
  std::vector<std::thread> connections_;
};

}  // namespace corv::testing
