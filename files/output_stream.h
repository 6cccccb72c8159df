#pragma once
// A stream onto a descriptor (standard output) that keeps the reason its
// first write failed: a full disc or a closed file is the command's failure
// too, said as coreutils' close_stdout says it, never lost in a buffer.

#include <array>
#include <ostream>
#include <streambuf>
#include <string>

namespace lampcom {

class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd);
  ~DescriptorBuffer() override;
  // The errno of the first write that failed; 0 while none has.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();

  int fd_;
  int error_ = 0;
  std::array<char, 8192> buffer_{};
};

// Flushes `out`; the reason it could not take everything ("No space left
// on device"), or an empty string when it took it all.
std::string output_failure(std::ostream& out);

}  // namespace lampcom
