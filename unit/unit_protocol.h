#pragma once
// The BEACONEER unit's serial protocol: what the PC sends, what it reads
// back, and the two computations made on them (the checksums and the clock
// comparison). The PC is the master: a command is one ASCII digit with fixed
// arguments, answered by nothing or by a fixed number of bytes, the last of
// which is padding. No screen code here; the operations and the simulator
// share it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/bcd.h"
#include "model/control_data.h"
#include "platform/devices.h"

namespace lampcom::unit {

inline constexpr std::uint8_t kWakeUp = 0x7F;
inline constexpr std::uint8_t kWriteBlock = '0', kReadBlock = '1', kSetClock = '2',
                              kReadClock = '3', kWriteRecord = '4', kReadRecord = '5',
                              kReadNumber = '6';
// The unit takes 0x53 in the block as a command letter; the PC sends 0x00.
inline constexpr std::uint8_t kBlockByteNotSent = 0x53;

// Reply lengths: what is kept and one byte of padding.
inline constexpr std::size_t kBlockReply = kScheduleBlockSize + 1;  // 391
inline constexpr std::size_t kClockReply = 7;
inline constexpr std::size_t kRecordReply = kRecordSize + 1;  // 49
inline constexpr std::size_t kNumberReply = 3;

// YY, MM, DD, hh, mm, ss, each two decimal digits as BCD.
using UnitClock = std::array<std::uint8_t, 6>;

UnitClock clock_bytes(const DateTime& t);
// The unit's clock as a date and time (the one reading of its bytes, for
// the PC and for the simulated unit): its two-digit year in the century that
// brings it nearest `near_year`, the PC's. Nothing when a byte is not BCD or
// the fields are no real date and time.
std::optional<DateTime> clock_date_time(const UnitClock& clock, int near_year);
// Seconds since 1 January 1970 of a date and time (its milliseconds left
// out), nothing when it is no real one; and back.
std::optional<long long> seconds_since_1970(const DateTime& t);
DateTime date_time_at(long long seconds);

// The bytes on the wire for each command.
std::vector<std::uint8_t> write_block_command(const ScheduleBlock& block);
std::vector<std::uint8_t> set_clock_command(const DateTime& t);
// Record number 1-4; k on the wire is the binary byte number - 1.
std::vector<std::uint8_t> write_record_command(int record, const SwitchRecord& data);
std::vector<std::uint8_t> read_record_command(int record);

// 100 x byte 1 + byte 2 of the reply to "6".
int unit_number(std::span<const std::uint8_t> reply);
// The number as the reports show it: one blank, then the digits.
std::string number_text(long value);

// The PC counts 0x53 in its block as 0, since the unit receives 0x00 there.
long pc_checksum(const ScheduleBlock& block, const SwitchRecords& records);
long unit_checksum(const ScheduleBlock& block, const SwitchRecords& records);

struct ClockComparison {
  std::string unit_date_text;  // DD:MM:YY
  std::string unit_time_text;  // HH:MM:SS
  std::string pc_date_text;
  std::string pc_time_text;
  std::string error_text;  // " 5", "-2" or "GROSS ERROR"
};
// Compares the unit's clock with the PC's (taken right after the read). The
// two are compared as moments: less than an hour apart gives the signed
// seconds even across midnight; further apart on different dates gives
// "GROSS ERROR"; on the same date the seconds between the two times.
ClockComparison compare_clocks(const UnitClock& unit, const DateTime& pc);

// The unit at the other end of the port. Every step works on the one open
// port; a reply that is not in full within its limit (see unit_timing.h)
// ends the operation as a SerialError.
class UnitLink {
 public:
  UnitLink(SerialPort& port, Clock& clock) : port_(port), clock_(clock) {}
  // An operation that a break ends gives the port back too: its lock and
  // exclusive mode would otherwise keep every other program off the device
  // while the menu waits.
  ~UnitLink();
  UnitLink(const UnitLink&) = delete;
  UnitLink& operator=(const UnitLink&) = delete;

  // Opens the port (closing it first if a broken operation left it open) and
  // sends the wake-up byte. The caller then shows its message and waits the
  // wake-up pause.
  void open();
  void wake_up_pause();
  // Waits until every byte sent has left the port, then closes it.
  void close();
  // Every byte sent so far has left the port.
  void drain();

  void send_schedule_block(const ScheduleBlock& block);
  ScheduleBlock read_schedule_block();
  void set_clock(const DateTime& t);
  UnitClock read_clock();
  // Each record once its bytes have left, then the record gap.
  void send_records(const SwitchRecords& records);
  // With `paced`, the record gap follows each record (the check); a get
  // reads them one after the other.
  SwitchRecords read_records(bool paced);
  int read_unit_number();
  void settle_pause();

 private:
  void send(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> reply(std::size_t count);

  SerialPort& port_;
  Clock& clock_;
  bool open_ = false;
};

}  // namespace lampcom::unit
