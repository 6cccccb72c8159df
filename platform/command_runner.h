#pragma once
#include <functional>

#include "platform/devices.h"

namespace lampcom {

// Starts a program directly (fork and exec, no shell), hands it the terminal
// and waits for it.
class PosixCommandRunner : public CommandRunner {
 public:
  PosixCommandRunner(std::function<void()> before, std::function<void()> after)
      : before_(std::move(before)), after_(std::move(after)) {}
  int run(const std::string& program, const std::vector<std::string>& args) override;

 private:
  std::function<void()> before_;
  std::function<void()> after_;
};

}  // namespace lampcom
