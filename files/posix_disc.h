#pragma once
#include <optional>
#include <string>

#include "platform/devices.h"

namespace lampcom {

// Files in one directory of the host. Names are found as DOS found them,
// whatever the case of their letters on disc; a write is the atomic save
// (platform/atomic_save.h), a read the bounded read.
class PosixDisc : public Disc {
 public:
  // Files kept aside go to `aside_directory`: $TMPDIR or /tmp when empty.
  explicit PosixDisc(std::string directory = ".", std::string aside_directory = "");

  std::optional<std::vector<std::uint8_t>> read_file(const std::string& name,
                                                     std::size_t max_bytes) override;
  void write_file(const std::string& name, std::span<const std::uint8_t> bytes) override;
  std::string write_aside(const std::string& name, std::span<const std::uint8_t> bytes) override;
  void remove_file(const std::string& name) override;
  std::vector<std::string> list_names() override;
  bool exists(const std::string& name) override;

  // For tests: every later write to the working directory fails once this
  // many bytes are written, as a full disc would; the aside directory is on
  // another disc.
  void fail_writes_after(std::optional<std::size_t> bytes) { fail_after_ = bytes; }

  // The host path of a name: the file of that name in any letter case when
  // one exists, else the name as given.
  std::string host_path(const std::string& name);

 private:
  bool inside_directory(const std::string& path) const;

  std::string directory_;
  std::string aside_directory_;
  std::optional<std::size_t> fail_after_;
};

}  // namespace lampcom
