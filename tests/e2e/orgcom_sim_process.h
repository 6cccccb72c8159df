#pragma once
// build/orgcom-sim as a child process: started with its options, it prints
// the path of its pseudo-terminal, which LAMPCOM_COM1 then names.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace lampcom::testing {

class OrgcomSimProcess {
 public:
  explicit OrgcomSimProcess(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("no pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDERR_FILENO);
      ::close(out[0]);
      std::vector<char*> argv;
      std::string program = ORGCOM_SIM_BINARY;
      argv.push_back(program.data());
      std::vector<std::string> copy = args;
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line is the path.
    char c;
    pollfd p{out[0], POLLIN, 0};
    while (::poll(&p, 1, 5000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') path_ += c;
    ::close(out[0]);
    if (path_.empty()) throw std::runtime_error("orgcom-sim gave no path");
  }
  ~OrgcomSimProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  OrgcomSimProcess(const OrgcomSimProcess&) = delete;
  OrgcomSimProcess& operator=(const OrgcomSimProcess&) = delete;

  const std::string& path() const { return path_; }
  std::string com1() const { return "LAMPCOM_COM1=" + path_; }

 private:
  pid_t pid_ = -1;
  std::string path_;
};

}  // namespace lampcom::testing
