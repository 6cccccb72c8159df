#pragma once
// ORGCOM as the PC meets it on the serial line, for tests and for trying the
// Psion link without a Psion: the PAKs A and B are folders of files, the
// configuration reply is given or counted from the folders, a comms log text
// is sent on request, and faults can be switched on.
//
// The peer is pure: bytes from the PC go in, ORGCOM's answer comes out. The
// in-process tests put it behind the fake serial port; orgcom-sim puts it on
// a pseudo-terminal.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lampcom::orgcom_sim {

struct Faults {
  bool silent = false;           // answers nothing at all
  bool quiet_config = false;     // echoes the link check, never answers the PAK query
  bool pak_full = false;         // answers 0x02 to every "1111111111"
  bool short_reply = false;      // the configuration reply stops after 6 characters
  bool stop_mid_file = false;    // a get stops after 200 bytes of the first file
  bool untrusted_names = false;  // a get sends names no PC should take as paths
  bool no_name_end = false;      // a get or a list sends text without 0x01 or 0x02
  bool endless_log = false;      // the comms log never ends
};

struct Options {
  // Holds A/ and B/, the two PAKs; a PAK whose folder is missing is not in
  // its slot (A/ is made when a file is sent to it).
  std::filesystem::path folder = ".";
  // The 12 characters of the configuration reply; counted from the folders
  // when empty.
  std::string configuration;
  int model_code = 13;  // 13 = LZ64
  int pak_b_size = 2;   // units of 8 K bytes, when B/ exists
  int capacity = 20;    // files a PAK holds
  // The comms log as ORGCOM sends it (lines end in CR); ENDOFPLOG follows.
  std::string log_text =
      "15/06 09:12 SITE 0042 SCHOOL LANE CHECKED\r"
      "15/06 10:40 SITE 0043 HIGH STREET NEW DATA\r";
  // What a get of an empty PAK sends before its 0x02.
  std::string empty_message = "NO FILES";
  // How much of an endless log one answer holds.
  std::size_t endless_chunk = 4096;
  Faults faults;
};

class Peer {
 public:
  explicit Peer(Options options);

  // Bytes from the PC; returns what ORGCOM sends back, at once.
  std::vector<std::uint8_t> take(std::span<const std::uint8_t> bytes);
  // An endless log goes on: the next bytes of it while this is true.
  bool log_streaming() const { return log_streaming_; }
  std::vector<std::uint8_t> more_log();
  // Back to waiting for a command, as ORGCOM is after a pause on the line.
  void reset();

  // The configuration reply as it stands.
  std::string configuration_reply() const;
  // What a PAK holds: the Psion names (12 characters), in order.
  std::vector<std::string> pak_names(char pak) const;
  // The faults can be switched on and off while the link runs.
  Faults& faults() { return options_.faults; }
  // A short account of the last command, for the simulator's log.
  const std::string& last_event() const { return last_event_; }

 private:
  void command(char c, std::vector<std::uint8_t>& out);
  void next_file(std::vector<std::uint8_t>& out);
  void store_received();
  std::filesystem::path pak_folder(char pak) const;
  std::vector<std::filesystem::path> pak_files(char pak) const;

  Options options_;
  enum class State { kCommand, kReceiving } state_ = State::kCommand;
  std::string pending_;
  std::vector<std::uint8_t> received_;
  char pak_ = 'A';
  bool in_get_ = false;
  std::size_t get_index_ = 0;
  std::vector<std::filesystem::path> get_files_;
  bool log_streaming_ = false;
  std::size_t log_counter_ = 0;
  std::string last_event_;
};

// The 12-character Psion name of a PAK file's host name: "TEST.191" gives
// "TEST    .191".
std::string psion_name_of(const std::string& host_name);
// The host name a received Psion name is kept under in a PAK folder: blanks
// dropped, and nothing that could leave the folder.
std::string host_name_of(const std::string& psion_name);

}  // namespace lampcom::orgcom_sim
