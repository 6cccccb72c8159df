#pragma once
// The program in-process with ORGCOM behind the fake serial port: the
// simulator's peer answers every write as the Psion would.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "tests/fakes/harness.h"
#include "simulators/orgcom_peer.h"

namespace lampcom::testing {

// A control data file of 583 bytes whose start date is day:month:year and
// whose other bytes count up, so every byte on the wire can be checked.
inline std::vector<std::uint8_t> control_file(int day, int month, int year) {
  ControlData d;
  for (std::size_t i = 0; i < d.schedule_block.size(); ++i)
    d.schedule_block[i] = static_cast<std::uint8_t>(i % 5);
  d.block(32) = static_cast<std::uint8_t>(day);
  d.block(64) = static_cast<std::uint8_t>(month);
  d.block(96) = static_cast<std::uint8_t>(year);
  for (int t = 0; t < kTables; ++t)
    for (std::size_t i = 0; i < kRecordSize; ++i)
      d.records[t][i] = static_cast<std::uint8_t>(0x10 * (t + 1) + i % 16);
  return control_data_file_bytes(d);
}

// A text as the bytes a peer answers with.
inline std::vector<std::uint8_t> wire_bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

class PsionHarness {
 public:
  explicit PsionHarness(DateTime start = DateTime{2026, 12, 22, 10, 30, 0, 0}) : h(start) {
    options.folder = paks.path();
    std::filesystem::create_directories(paks.path() / "A");
    std::filesystem::create_directories(paks.path() / "B");
  }

  // Puts ORGCOM on the line with the options as they stand.
  void attach() {
    peer = std::make_unique<orgcom_sim::Peer>(options);
    h.serial.peer = [this](std::span<const std::uint8_t> bytes) { return peer->take(bytes); };
  }

  // A file on a PAK, as ORGCOM keeps it.
  void on_pak(char pak, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(paks.path() / std::string(1, pak));
    paks.write(std::string(1, pak) + "/" + name, bytes);
  }

  std::string wire() const { return std::string(h.serial.written.begin(), h.serial.written.end()); }

  Harness h;
  TempDir paks;
  orgcom_sim::Options options;
  std::unique_ptr<orgcom_sim::Peer> peer;
};

}  // namespace lampcom::testing
