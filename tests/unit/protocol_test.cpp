// The unit protocol's bytes and computations, case by case.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "unit/unit_protocol.h"
#include "unit/unit_timing.h"

namespace lampcom::unit {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The encoder calls that fill bytes run while the suite's parameters are being built, before any
// test body, so the test itself only compares two finished byte strings.
struct WireCase {
  const char* name;
  Bytes bytes;
  Bytes expected;
};

// Positions count from 1, as the case names do, and bytes not listed stay zero. The index is not
// checked, so n must lie between 1 and 390; a 0 would write in front of the block.
ScheduleBlock block_with(std::initializer_list<std::pair<int, std::uint8_t>> bytes) {
  ScheduleBlock b{};
  for (const auto& [n, v] : bytes) b[n - 1] = v;
  return b;
}

// The caller must keep from + count within bytes, since the iterators are not checked against its
// end.
Bytes range(const Bytes& bytes, std::size_t from, std::size_t count) {
  return Bytes(bytes.begin() + from, bytes.begin() + from + count);
}

// Cases print as their names.
template <typename Case>
requires requires(const Case& c) {
  c.name;
}
// Having a name member is the only requirement, so this one template serves each of the case
// structs below. GoogleTest finds it by argument-dependent lookup, so it has to stay in the same
// namespace as they do.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class WireBytes : public ::testing::TestWithParam<WireCase> {};

TEST_P(WireBytes, AreExactlyTheseOnTheLine) {
  EXPECT_EQ(GetParam().bytes, GetParam().expected);
}

// Clock fields go out as packed decimal, so the 25th is 0x25 and not 0x19, and the year keeps its
// last two digits. The 999 in the midnight case must not round 23:59:59 up. In the block case,
// offset 10 on the wire is block byte 10, because the command byte takes offset 0.
INSTANTIATE_TEST_SUITE_P(
    Commands, WireBytes,
    ::testing::Values(
        WireCase{"ClockSetOnChristmasDay1991",
                 set_clock_command(DateTime{1991, 12, 25, 10, 5, 9, 0}),
                 {0x7F, 0x32, 0x91, 0x12, 0x25, 0x10, 0x05, 0x09}},
        WireCase{"ClockSetOnNewYearsDay2000HasYearByteZero",
                 set_clock_command(DateTime{2000, 1, 1, 0, 0, 0, 0}),
                 {0x7F, 0x32, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00}},
        WireCase{"ClockSetJustBeforeMidnight",
                 set_clock_command(DateTime{2026, 12, 31, 23, 59, 59, 999}),
                 {0x7F, 0x32, 0x26, 0x12, 0x31, 0x23, 0x59, 0x59}},
        WireCase{"BlockBytes10And11Of0x53And0x01GoOutAs0x00And0x01",
                 range(write_block_command(block_with({{10, 0x53}, {11, 0x01}})), 10, 2),
                 {0x00, 0x01}},
        WireCase{"Record3IsSentWithTheBinaryIndex2",
                 range(write_record_command(3, SwitchRecord{}), 0, 2),
                 {0x34, 0x02}},
        WireCase{"Record1IsReadWithTheBinaryIndex0", read_record_command(1), {0x35, 0x00}},
        WireCase{"Record4IsReadWithTheBinaryIndex3", read_record_command(4), {0x35, 0x03}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WireBytes, EveryByteOfTheBlockButThe0x53GoesOutUnchanged) {
  ScheduleBlock b{};
  // Multiplying by the odd number 7 takes the low byte through all 256 values before it repeats,
  // so the 390 bytes include each value at least once. The value 0x53 falls at i = 48 (48 * 7 + 3
  // = 339, less 256 is 83) and again at i = 304.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const Bytes wire = write_block_command(b);
  // One command byte and the 390 of the block. This has to stop the test on failure, because the
  // loop below indexes wire without a check.
  ASSERT_EQ(wire.size(), 391u);
  EXPECT_EQ(wire[0], '0');
  for (std::size_t i = 0; i < b.size(); ++i)
    EXPECT_EQ(wire[i + 1], b[i] == 0x53 ? 0x00 : b[i]) << "byte " << i + 1;
}

// The two expected sums differ only when the block holds 0x53: pc counts such a byte as zero, as
// it is sent, while unit counts the byte it is given.
struct SumCase {
  const char* name;
  ScheduleBlock block;
  SwitchRecords records;
  long pc;
  long unit;
};

class Checksums : public ::testing::TestWithParam<SumCase> {};

TEST_P(Checksums, CountTheBlockAndTheFourRecords) {
  EXPECT_EQ(pc_checksum(GetParam().block, GetParam().records), GetParam().pc);
  EXPECT_EQ(unit_checksum(GetParam().block, GetParam().records), GetParam().unit);
}

SwitchRecords records_of(std::uint8_t v) {
  SwitchRecords r{};
  for (auto& rec : r) rec.fill(v);
  return r;
}

ScheduleBlock all_of(std::uint8_t v) {
  ScheduleBlock b{};
  b.fill(v);
  return b;
}

// In the second case the unit's sum is 0x53 + 0x01 = 0x54 and the PC's is 1. Records have no such
// exception: 4 x 48 bytes of 0x53 count in full on both sides. The largest sum is 582 * 255 =
// 148410, which does not fit in 16 bits, so neither sum may wrap there.
INSTANTIATE_TEST_SUITE_P(
    Sums, Checksums,
    ::testing::Values(
        SumCase{"AllZero", {}, {}, 0, 0},
        SumCase{"The0x53CountsZeroForThePcOnly", block_with({{10, 0x53}, {11, 0x01}}), {}, 1, 0x54},
        SumCase{"RecordsCountWhole", {}, records_of(0x53), 192 * 0x53, 192 * 0x53},
        SumCase{"TheLargestPossible", all_of(0xFF), records_of(0xFF), 148410, 148410}),
    [](const auto& info) { return std::string(info.param.name); });

// Storing the wire bytes without the command byte turns both 0x53 bytes into zero, so the unit's
// plain sum meets the PC's adjusted one: 0x12 + 192 * 9 = 1746 on each side.
TEST(Checksums, AgreeAfterTheUnitStoredWhatItReceived) {
  ScheduleBlock sent = block_with({{1, 0x53}, {200, 0x53}, {390, 0x12}});
  const Bytes wire = write_block_command(sent);
  ScheduleBlock stored{};
  std::copy(wire.begin() + 1, wire.end(), stored.begin());
  EXPECT_EQ(pc_checksum(sent, records_of(9)), unit_checksum(stored, records_of(9)));
}

// 0x0C and 0x22 are 12 and 34, giving 12 * 100 + 34 = 1234; the bytes are plain binary here,
// unlike the clock's. The third byte has no effect on the number. The text has a blank where a
// minus sign would stand.
TEST(UnitNumber, IsAHundredTimesTheFirstByteAndTheSecond) {
  const Bytes reply = {0x0C, 0x22, 0xFF};
  EXPECT_EQ(unit_number(reply), 1234);
  EXPECT_EQ(number_text(unit_number(reply)), " 1234");
  EXPECT_EQ(unit_number(Bytes{0xFF, 0xFF, 0x00}), 25755);
  EXPECT_EQ(number_text(0), " 0");
}

struct ClockCase {
  const char* name;
  UnitClock unit;
  DateTime pc;
  const char* unit_date;
  const char* unit_time;
  // Unit time minus PC time in seconds, so a positive number means the unit is ahead, or the words
  // for a gross error.
  const char* error;
};

class ClockComparisons : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockComparisons, GiveTheTextsOfTheReport) {
  const ClockComparison c = compare_clocks(GetParam().unit, GetParam().pc);
  EXPECT_EQ(c.unit_date_text, GetParam().unit_date);
  EXPECT_EQ(c.unit_time_text, GetParam().unit_time);
  EXPECT_EQ(c.error_text, GetParam().error);
}

// Packed decimal in the order year, month, day, hour, minute, second.
constexpr UnitClock kChristmas = {0x91, 0x12, 0x25, 0x10, 0x00, 0x05};

// Size alone does not make an error gross: two hours within one date give 7200, while about 14
// hours across a date change are gross. A few seconds across midnight still count as seconds, even
// from 1999 into year byte 0x00. In the last case a byte with a hex letter takes three characters,
// as 01A does, and the text is cut at eight, losing its final digit.
INSTANTIATE_TEST_SUITE_P(
    Clocks, ClockComparisons,
    ::testing::Values(
        ClockCase{"FiveSecondsAhead",
                  kChristmas,
                  {1991, 12, 25, 10, 0, 0, 0},
                  "25:12:91",
                  "10:00:05",
                  " 5"},
        ClockCase{"TwoSecondsBehind",
                  kChristmas,
                  {1991, 12, 25, 10, 0, 7, 0},
                  "25:12:91",
                  "10:00:05",
                  "-2"},
        ClockCase{"OnTime", kChristmas, {1991, 12, 25, 10, 0, 5, 0}, "25:12:91", "10:00:05", " 0"},
        ClockCase{"ADayLaterIsAGrossError",
                  kChristmas,
                  {1991, 12, 26, 10, 0, 0, 0},
                  "25:12:91",
                  "10:00:05",
                  "GROSS ERROR"},
        ClockCase{"TheNextDayJustAfterMidnightIsStillAGrossError",
                  kChristmas,
                  {1991, 12, 26, 0, 0, 1, 0},
                  "25:12:91",
                  "10:00:05",
                  "GROSS ERROR"},
        ClockCase{"ThreeSecondsBehindAcrossMidnight",
                  {0x91, 0x12, 0x31, 0x23, 0x59, 0x58},
                  {1992, 1, 1, 0, 0, 1, 0},
                  "31:12:91",
                  "23:59:58",
                  "-3"},
        ClockCase{"FourSecondsAheadAcrossMidnightInto2000",
                  {0x00, 0x01, 0x01, 0x00, 0x00, 0x02},
                  {1999, 12, 31, 23, 59, 58, 0},
                  "01:01:00",
                  "00:00:02",
                  " 4"},
        ClockCase{"SameDayHoursApartGivesTheSeconds",
                  kChristmas,
                  {1991, 12, 25, 8, 0, 5, 0},
                  "25:12:91",
                  "10:00:05",
                  " 7200"},
        ClockCase{"NotBcdGivesOddDigitsAndNoError",
                  {0x91, 0x1A, 0x25, 0x10, 0x00, 0xA5},
                  {1991, 12, 25, 10, 0, 0, 0},
                  "25:01A:9",
                  "10:00:0A",
                  "GROSS ERROR"}),
    [](const auto& info) { return std::string(info.param.name); });

// The clocks are years apart here, which shows that the PC's texts are filled in whatever the
// error is. The day comes first and each part has two digits.
TEST(ClockComparisons, ThePcTextsAreItsDateAndTime) {
  const ClockComparison c = compare_clocks(kChristmas, DateTime{2001, 3, 4, 5, 6, 7, 0});
  EXPECT_EQ(c.pc_date_text, "04:03:01");
  EXPECT_EQ(c.pc_time_text, "05:06:07");
}

struct ClockReading {
  const char* name;
  UnitClock unit;
  int near_year;
  // Empty when the bytes are not packed decimal or name no real date or time.
  std::optional<DateTime> read;
};

class ClockDateTimes : public ::testing::TestWithParam<ClockReading> {};

TEST_P(ClockDateTimes, TakeTheCenturyNearestThePcAndOnlyRealDates) {
  const auto t = clock_date_time(GetParam().unit, GetParam().near_year);
  // Both sides must agree on being empty before either is dereferenced; when both are, the case
  // has passed and the test returns early.
  ASSERT_EQ(t.has_value(), GetParam().read.has_value());
  if (!t) return;
  const DateTime& want = *GetParam().read;
  EXPECT_EQ(
      std::vector<int>({t->year, t->month, t->day, t->hour, t->minute, t->second}),
      std::vector<int>({want.year, want.month, want.day, want.hour, want.minute, want.second}));
  // The simulated unit keeps its clock as seconds: the same moment back.
  EXPECT_EQ(clock_bytes(date_time_at(*seconds_since_1970(*t))), GetParam().unit);
}

// Beside 2026, year 91 is 1991, 35 years away, and not 2091, 65 away. Beside 1999, year 26 is
// 2026, 27 away, and not 1926, 73 away.
INSTANTIATE_TEST_SUITE_P(
    Clocks, ClockDateTimes,
    ::testing::Values(
        ClockReading{"NinetyOneBeside2026", kChristmas, 2026, DateTime{1991, 12, 25, 10, 0, 5, 0}},
        ClockReading{"NinetyOneBeside1991", kChristmas, 1991, DateTime{1991, 12, 25, 10, 0, 5, 0}},
        ClockReading{"TwentySixBeside1999",
                     {0x26, 0x09, 0x03, 0x08, 0x15, 0x00},
                     1999,
                     DateTime{2026, 9, 3, 8, 15, 0, 0}},
        ClockReading{"ALeapDay",
                     {0x24, 0x02, 0x29, 0x23, 0x59, 0x59},
                     2026,
                     DateTime{2024, 2, 29, 23, 59, 59, 0}},
        ClockReading{"NoLeapDayIn2026", {0x26, 0x02, 0x29, 0x00, 0x00, 0x00}, 2026, std::nullopt},
        ClockReading{"NotBcd", {0x91, 0x1A, 0x25, 0x10, 0x00, 0x05}, 2026, std::nullopt},
        ClockReading{"Hour24", {0x26, 0x09, 0x03, 0x24, 0x00, 0x00}, 2026, std::nullopt},
        ClockReading{"Minute60", {0x26, 0x09, 0x03, 0x08, 0x60, 0x00}, 2026, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A byte takes ten bits on the line with its start and stop bits, so 480 bytes fill one second.
// For 391 bytes, 3910 / 4800 s is 814.6 ms, which must not be cut down to 814. The last check
// bounds the margin too: it must stay under 2185 ms.
TEST(ReplyLimits, AreTheWireTimeAt4800BitsPlusTheMargin) {
  EXPECT_EQ(wire_time(480), std::chrono::milliseconds(1000));
  EXPECT_EQ(wire_time(391), std::chrono::milliseconds(815));
  EXPECT_EQ(reply_limit(kBlockReply), std::chrono::milliseconds(815) + kReplyMargin);
  EXPECT_LT(reply_limit(kBlockReply), std::chrono::seconds(3));
}

}  // namespace
}  // namespace lampcom::unit
