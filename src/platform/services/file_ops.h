#pragma once
// The POSIX calls that write the data folder's files, behind an interface so that a test can stand
// between the saver and the disk (record what it does, or fail a call). Each returns what the call
// returns, with errno set as the call leaves it.
#include <sys/types.h>

#include <cstddef>

namespace corv {

class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
  virtual int fsync(int fd) = 0;
  virtual int close(int fd) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
};

// The calls themselves.
FileOps& posix_file_ops();

}  // namespace corv
