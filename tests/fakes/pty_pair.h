#pragma once
// A pseudo-terminal for tests of the serial line: the port under test opens
// the slave by its path, the test plays the peer on the master.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "serial/tty.h"

namespace lampcom::testing {

class PtyPair {
 public:
  const std::string& slave_path() const { return pty_.slave_path(); }
  int master() const { return pty_.master(); }
  void close_master() { pty_.close_master(); }

  void send(const std::vector<std::uint8_t>& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master(), bytes.data() + done, bytes.size() - done);
      if (n <= 0) throw std::runtime_error("cannot write to the pseudo-terminal");
      done += static_cast<std::size_t>(n);
    }
  }

  // What the port sent, up to `count` bytes, waiting at most `timeout`.
  std::vector<std::uint8_t> receive(std::size_t count,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::vector<std::uint8_t> out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (out.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{master(), POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      std::uint8_t buf[512];
      const ssize_t n = ::read(master(), buf, std::min(sizeof buf, count - out.size()));
      if (n <= 0) break;
      out.insert(out.end(), buf, buf + n);
    }
    return out;
  }

 private:
  PseudoTerminal pty_;
};

}  // namespace lampcom::testing
