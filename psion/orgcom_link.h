#pragma once
// ORGCOM's side of the serial link as the PC speaks it: ten-character
// commands, the control bytes that frame names and files, the configuration
// reply, and the names a file has on each side. No screen code here: the
// operations beside this file draw their own screens.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/control_data.h"
#include "model/file_layouts.h"
#include "platform/devices.h"

namespace lampcom::orgcom {

using std::chrono::milliseconds;

// The commands: ten equal characters, no line end.
inline constexpr char kLinkCheck = 'H';  // answered by HHHHHHHHHH; in a get: "next file"
inline constexpr char kSendToPak = '1';  // answered by 1 byte, 0x02 = the PAK is full
inline constexpr char kGetFromPak = '2';
inline constexpr char kListPak = '3';
inline constexpr char kSendLog = 'L';
inline constexpr std::size_t kCommandLength = 10;
std::string command(char c);

// Control bytes.
inline constexpr std::uint8_t kNameEnd = 0x01;  // Psion to PC: ends a name
inline constexpr std::uint8_t kListEnd = 0x02;  // ends a list or a get; "PAK full"
// PC to Psion: ends a file sent, as DOS's mark ends the file on disc.
inline constexpr std::uint8_t kFileEnd = kDosEndOfFile;

inline constexpr std::size_t kPsionNameLength = 12;  // "NAME    .EXT"
// A name is 12 characters; a few more are taken (and cut down to a DOS name
// on the PC), more than this without 0x01 or 0x02 is not a name.
inline constexpr std::size_t kMaxNameText = 16;
inline constexpr std::size_t kConfigurationLength = 12;
inline constexpr std::size_t kFileBytes = kControlDataBytes;
// Blanks sent after a file's data, before its 0x1A.
inline constexpr std::size_t kTrailingBlanks = 20;
// The lists of names on the PC have 41 entries.
inline constexpr std::size_t kMaxFiles = 41;
// What the PC sends to the PAK in one go: 40 names (entries 1 to 40).
inline constexpr std::size_t kMaxSendNames = 40;

// How long the PC waits. The original counted polls; these are times.
//
// The link check reads for a fixed window and keeps the last group of ten it
// got: the echo takes 21 ms on the wire at 4800 bit/s, the rest is ORGCOM's
// time to answer.
inline constexpr milliseconds kLinkCheckWindow{1000};
// More groups than the line carries in that window (48 at 4800 bit/s) are a
// line that never stops: the check fails.
inline constexpr std::size_t kMaxEchoGroups = 50;
// ORGCOM looks at both PAKs before it answers the configuration query.
inline constexpr milliseconds kConfigurationWait{10000};
// A reply that has begun is a few bytes on the wire: a group of 12 takes
// 25 ms, the 390 bytes of a schedule block 0.8 s.
inline constexpr milliseconds kGroupWait{5000};
// ORGCOM writes a file to its PAK before it answers the 20 blanks and 0x1A.
inline constexpr milliseconds kStoreWait{10000};
// Between the names and files of a get or a list ORGCOM reads its PAK.
inline constexpr milliseconds kStreamWait{5000};
// How often a wait looks again at the port.
inline constexpr milliseconds kPollStep{1};

// One character at 4800 bit/s, 8 data bits, no parity, 1 stop bit: 10 bits,
// 2083 us. The PC waits this long after each byte of a file it sends, so
// ORGCOM has the time of one character to take each byte and the file goes
// out at the line's own speed.
inline constexpr std::chrono::microseconds kCharacterTime{10'000'000 / 4800};

// The configuration reply: six fields of two characters, each read as a
// decimal number (leading digits; none gives 0).
struct Configuration {
  long model_code = 0;
  long pak_b_size = 0;  // units of 8 K bytes; 0 = no PAK in slot B
  long files_a = 0;
  long files_b = 0;
  long room_a = 0;
  long room_b = 0;
};
Configuration parse_configuration(std::string_view reply);
// "LZ64" for model code 13, else "LZ  ".
std::string model_text(const Configuration& c);
// "  NO PAK in slot B:" or " 16K PAK in slot B:".
std::string pak_b_text(const Configuration& c);

// The Psion name of a PC file: up to 8 characters before the first ".",
// blanks to 8, "." and the last three characters of the PC name (blank
// filled, so the name on the wire is always 12 characters).
std::string psion_name_for(std::string_view pc_name);
// The PC name of a received file. Always one plain name in the working
// directory: characters DOS does not allow are left out, and an extension
// that is not "." and three characters of the control data form is made from
// the file's start date (or ".$$$").
std::string pc_name_for(std::string_view psion_name, const ScheduleBlock& block);
// The comms log's file name: "P", month as one hex digit, day, hour, minute.
std::string log_file_name(const DateTime& t);

// The port as ORGCOM's link: commands, paced file bytes, reads with limits.
class Link {
 public:
  Link(SerialPort& port, Clock& clock) : port_(port), clock_(clock) {}
  // The port goes back when the link does, however the operation ends, so
  // the lock on the device never outlives the operation that took it.
  ~Link() { port_.close(); }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Closes the port if it is open, then opens it; nothing is sent.
  void open();
  void close();
  void send_command(char c);
  // Bytes sent as they are, at once.
  void send(std::span<const std::uint8_t> bytes);
  void send(std::string_view text);
  // Bytes sent one at a time, each followed by the time of one character.
  void send_paced(std::span<const std::uint8_t> bytes);
  // One more pause of a character's time.
  void pace();

  // The link check: HHHHHHHHHH sent, then the last group of ten read within
  // the window. True when it is HHHHHHHHHH.
  bool check();

  bool byte_waiting() { return port_.bytes_waiting() > 0; }
  std::size_t bytes_waiting() { return port_.bytes_waiting(); }
  // Exactly `count` bytes, or SerialError with `what` once `limit` passes
  // (NoReplyError when not a byte came).
  std::vector<std::uint8_t> read_group(std::size_t count, milliseconds limit,
                                       const std::string& what);
  std::uint8_t read_byte(milliseconds limit, const std::string& what);
  // Waits up to `limit` for a byte to come; true when one is waiting.
  bool wait_for_byte(milliseconds limit);

 private:
  SerialPort& port_;
  Clock& clock_;
  // Pacing owed but not yet slept, in microseconds: the clock sleeps whole
  // milliseconds, so 2083 us a byte is slept as 2, 2, ... and now and then 3.
  std::chrono::microseconds owed_{0};
};

}  // namespace lampcom::orgcom
