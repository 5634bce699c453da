/*
 * Forwards each file operation straight to the system through one stateless object shared by all
 * callers.
 */
#include "platform/services/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace corv {

namespace {

class PosixFileOps final : public FileOps {
 public:
  // The leading :: matters: a bare open() here would find this method and call itself without end.
  int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  ssize_t write(int fd, const void* data, std::size_t size) override { return ::write(fd, data, size); }
  int fsync(int fd) override { return ::fsync(fd); }
  int close(int fd) override { return ::close(fd); }
  int rename(const char* from, const char* to) override { return std::rename(from, to); }
  int unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

FileOps& posix_file_ops() {
  // Built on the first call, then kept until the program exits.
  static PosixFileOps ops;
  return ops;
}

}  // namespace corv
