/*
 * Builds the command bytes for the unit, turns its replies into typed values and compares its
 * clock with the PC's. The free functions touch no port; UnitLink sends what they build, reads
 * replies of fixed length and keeps the pauses between steps. A caller opens the link, waits out
 * the wake-up pause, makes its requests and closes. Clock bytes run year, month, day, hour,
 * minute, second, while record numbers count from 1 here and from 0 on the wire.
 */
#include "unit/unit_protocol.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "model/text_values.h"
#include "unit/unit_timing.h"

namespace lampcom::unit {
namespace {

// A clock byte as the report writes it: its hexadecimal digits without
// leading zeros, with a "0" in front when the number its leading decimal
// digits make is below 10. BCD bytes give exactly their two digits.
std::string clock_field(std::uint8_t b) {
  std::ostringstream hex;
  hex << std::uppercase << std::hex << static_cast<int>(b);
  std::string text = hex.str();
  if (decimal_value(text) < 10) text = "0" + text;
  return text;
}

std::string clock_text(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  // A byte that is not BCD can give three characters (0xA5 becomes "0A5"), so the text is cut to
  // the eight that HH:MM:SS takes.
  return (clock_field(a) + ":" + clock_field(b) + ":" + clock_field(c)).substr(0, 8);
}

// Seconds of the day from a HH:MM:SS text.
long seconds_of_day(const std::string& time_text) {
  return 3600 * decimal_value(mid(time_text, 1, 2)) + 60 * decimal_value(mid(time_text, 4, 2)) +
         decimal_value(mid(time_text, 7, 2));
}

constexpr long long kNearMoment = 3600;  // seconds

}  // namespace

std::optional<long long> seconds_since_1970(const DateTime& t) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{t.year}, std::chrono::month{unsigned(t.month)},
                            std::chrono::day{unsigned(t.day)}};
  // Impossible dates such as 31 February are refused here, before sys_days would turn them into
  // some other day.
  if (!date.ok() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
      t.second > 59)
    return std::nullopt;
  return static_cast<long long>(sys_days{date}.time_since_epoch().count()) * 86400 + t.hour * 3600 +
         t.minute * 60 + t.second;
}

DateTime date_time_at(long long seconds) {
  using namespace std::chrono;
  long long days_count = seconds / 86400;
  long long rest = seconds % 86400;
  // Division truncates towards zero, so a moment before 1970 needs a day borrowed: -1 becomes day
  // -1 with 86399 seconds, 23:59:59 on 31 December 1969.
  if (rest < 0) {
    rest += 86400;
    --days_count;
  }
  const year_month_day d{sys_days{days{days_count}}};
  DateTime t;
  t.year = static_cast<int>(d.year());
  t.month = static_cast<int>(static_cast<unsigned>(d.month()));
  t.day = static_cast<int>(static_cast<unsigned>(d.day()));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::optional<DateTime> clock_date_time(const UnitClock& u, int near_year) {
  int parts[6];
  for (int i = 0; i < 6; ++i) {
    const auto value = bcd_value(u[i]);
    if (!value) return std::nullopt;
    parts[i] = *value;
  }
  // The two-digit year goes into the century that puts it within 50 years of near_year: near 2026,
  // 99 is first 2099, then 1999; near 1991, 05 is first 1905, then 2005.
  int year = near_year - near_year % 100 + parts[0];
  if (year - near_year > 50) year -= 100;
  if (near_year - year > 50) year += 100;
  const DateTime t{year, parts[1], parts[2], parts[3], parts[4], parts[5], 0};
  if (!seconds_since_1970(t)) return std::nullopt;
  return t;
}

UnitClock clock_bytes(const DateTime& t) {
  return {bcd(t.year % 100), bcd(t.month), bcd(t.day), bcd(t.hour), bcd(t.minute), bcd(t.second)};
}

std::vector<std::uint8_t> write_block_command(const ScheduleBlock& block) {
  std::vector<std::uint8_t> out{kWriteBlock};
  // The marker goes out as zero, and pc_checksum counts it as zero too; the two must change
  // together or the sums shown after a send would differ.
  for (const std::uint8_t b : block) out.push_back(b == kBlockByteNotSent ? 0x00 : b);
  return out;
}

std::vector<std::uint8_t> set_clock_command(const DateTime& t) {
  std::vector<std::uint8_t> out{kWakeUp, kSetClock};
  for (const std::uint8_t b : clock_bytes(t)) out.push_back(b);
  return out;
}

std::vector<std::uint8_t> write_record_command(int record, const SwitchRecord& data) {
  std::vector<std::uint8_t> out(2 + data.size());
  out[0] = kWriteRecord;
  out[1] = static_cast<std::uint8_t>(record - 1);
  std::copy(data.begin(), data.end(), out.begin() + 2);
  return out;
}

std::vector<std::uint8_t> read_record_command(int record) {
  return {kReadRecord, static_cast<std::uint8_t>(record - 1)};
}

int unit_number(std::span<const std::uint8_t> reply) {
  // Each byte is plain binary, worth 0 to 255, and the first counts hundreds: 12 and 34 give 1234.
  // The reply must hold at least two bytes.
  return 100 * reply[0] + reply[1];
}

std::string number_text(long value) {
  // A blank stands where a minus sign would: 42 gives " 42", -42 gives "-42".
  return (value < 0 ? "" : " ") + std::to_string(value);
}

long pc_checksum(const ScheduleBlock& block, const SwitchRecords& records) {
  long sum = 0;
  for (const std::uint8_t b : block) sum += b == kBlockByteNotSent ? 0 : b;
  for (const auto& r : records)
    for (const std::uint8_t b : r) sum += b;
  return sum;
}

long unit_checksum(const ScheduleBlock& block, const SwitchRecords& records) {
  long sum = 0;
  // No marker is replaced here, unlike in pc_checksum: these bytes were read from the unit and
  // count as they came.
  for (const std::uint8_t b : block) sum += b;
  for (const auto& r : records)
    for (const std::uint8_t b : r) sum += b;
  return sum;
}

ClockComparison compare_clocks(const UnitClock& u, const DateTime& pc) {
  ClockComparison c;
  c.unit_date_text = clock_text(u[2], u[1], u[0]);
  c.unit_time_text = clock_text(u[3], u[4], u[5]);
  c.pc_date_text =
      two_digits(pc.day) + ":" + two_digits(pc.month) + ":" + two_digits(pc.year % 100);
  c.pc_time_text = two_digits(pc.hour) + ":" + two_digits(pc.minute) + ":" + two_digits(pc.second);
  const auto unit_time = clock_date_time(u, pc.year);
  const auto pc_at = seconds_since_1970(pc);
  // When either clock is not a real date and time, the fallback equals the limit, so the test
  // below fails and the texts decide.
  const long long apart =
      unit_time && pc_at ? seconds_since_1970(*unit_time).value_or(0) - *pc_at : kNearMoment;
  // Judged on whole moments, so midnight does no harm: 00:00:05 against 23:59:55 the day before is
  // " 10", although the dates differ.
  if (std::llabs(apart) < kNearMoment) {
    c.error_text = number_text(static_cast<long>(apart));
  } else if (c.unit_date_text != c.pc_date_text) {
    // The operation record looks for this exact text and reads any other as a number, so both
    // places must change together.
    c.error_text = "GROSS ERROR";
  } else {
    // Same date but an hour or more apart, or a clock that could not be read as a date: 12:00:00
    // against 10:30:00 gives " 5400".
    c.error_text = number_text(seconds_of_day(c.unit_time_text) - seconds_of_day(c.pc_time_text));
  }
  return c;
}

void UnitLink::send(std::span<const std::uint8_t> bytes) {
  port_.write(bytes);
}

std::vector<std::uint8_t> UnitLink::reply(std::size_t count) {
  // The time limit is worked out from the number of bytes awaited.
  return port_.read_exact(count, reply_limit(count));
}

UnitLink::~UnitLink() {
  // Reached with the port still open when an exception cut the operation short; nothing is drained
  // then.
  if (open_) port_.close();
}

void UnitLink::open() {
  port_.open();
  // Set before the wake-up byte is sent, so that if the sending throws, the destructor still
  // closes the port.
  open_ = true;
  const std::uint8_t wake[] = {kWakeUp};
  send(wake);
}

void UnitLink::wake_up_pause() {
  // Draining first makes the pause count from when the wake-up byte has left, not from when it was
  // queued.
  drain();
  clock_.sleep(kWakeUpPause);
}

void UnitLink::settle_pause() {
  clock_.sleep(kSettlePause);
}

void UnitLink::drain() {
  port_.drain();
}

void UnitLink::close() {
  // Queued bytes must leave before the port closes. If this throws, open_ stays true and the
  // destructor closes the port.
  drain();
  port_.close();
  open_ = false;
}

void UnitLink::send_schedule_block(const ScheduleBlock& block) {
  send(write_block_command(block));
}

ScheduleBlock UnitLink::read_schedule_block() {
  const std::uint8_t command[] = {kReadBlock};
  send(command);
  const auto bytes = reply(kBlockReply);
  ScheduleBlock block{};
  std::copy_n(bytes.begin(), block.size(), block.begin());
  return block;
}

void UnitLink::set_clock(const DateTime& t) {
  // Returns without draining; the clock reset drains afterwards, before it reports success.
  send(set_clock_command(t));
}

UnitClock UnitLink::read_clock() {
  const std::uint8_t command[] = {kReadClock};
  send(command);
  const auto bytes = reply(kClockReply);
  UnitClock c{};
  std::copy_n(bytes.begin(), c.size(), c.begin());
  return c;
}

void UnitLink::send_records(const SwitchRecords& records) {
  for (int r = 1; r <= kTables; ++r) {
    send(write_record_command(r, records[r - 1]));
    // The gap counts from when the record is on the wire, not in a buffer.
    drain();
    clock_.sleep(kRecordGap);
  }
}

SwitchRecords UnitLink::read_records(bool paced) {
  SwitchRecords records{};
  for (int r = 1; r <= kTables; ++r) {
    send(read_record_command(r));
    const auto bytes = reply(kRecordReply);
    std::copy_n(bytes.begin(), kRecordSize, records[r - 1].begin());
    // The check asks for this gap between records; getting the unit's data does without it.
    if (paced) clock_.sleep(kRecordGap);
  }
  return records;
}

int UnitLink::read_unit_number() {
  const std::uint8_t command[] = {kReadNumber};
  send(command);
  return unit_number(reply(kNumberReply));
}

}  // namespace lampcom::unit
