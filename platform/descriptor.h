#pragma once
// A file descriptor owned by one object and closed with it, and the one loop
// that writes a buffer whole.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lampcom {

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) noexcept : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const noexcept { return fd_; }
  bool valid() const noexcept { return fd_ >= 0; }
  // The descriptor is the caller's from now on.
  int release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) noexcept;

 private:
  int fd_;
};

// Writes every byte, again after a signal. 0 when all were written, else
// the errno of the write that failed (ENOSPC for one that took nothing).
int write_all(int fd, std::span<const std::uint8_t> bytes);
int write_all(int fd, std::string_view text);

}  // namespace lampcom
