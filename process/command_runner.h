#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/devices.h"

namespace lampcom {

// Starts a program directly (fork and exec, no shell; the PATH is searched
// when the name has no slash), hands it the terminal and waits for it.
// `before` gives the terminal away and `after` takes it back; `after` runs
// whenever `before` did, also when the program could not be started.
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
