#pragma once
#include <optional>
#include <string>

#include "platform/devices.h"

namespace lampcom {

// Files in one directory of the host. Names are found as DOS found them,
// whatever the case of their letters on disc; a write goes to a new file
// beside the old one and is renamed into place only when every byte is
// written and flushed.
class PosixDisc : public Disc {
 public:
  explicit PosixDisc(std::string directory = ".");

  std::optional<std::vector<std::uint8_t>> read_file(const std::string& name,
                                                     std::size_t max_bytes) override;
  void write_file(const std::string& name, std::span<const std::uint8_t> bytes) override;
  void remove_file(const std::string& name) override;
  std::vector<std::string> list_names() override;
  bool exists(const std::string& name) override;

  // For tests: every later write fails once this many bytes are written, as
  // a full disc would.
  void fail_writes_after(std::optional<std::size_t> bytes) { fail_after_ = bytes; }

  // The host path of a name: the file of that name in any letter case when
  // one exists, else the name as given.
  std::string host_path(const std::string& name);

 private:
  bool inside_directory(const std::string& path) const;

  std::string directory_;
  std::optional<std::size_t> fail_after_;
};

}  // namespace lampcom
