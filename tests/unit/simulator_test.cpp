// The simulated unit through the same UnitLink the program uses.
#include <gtest/gtest.h>

#include "tests/fakes/fake_clock.h"
#include "tests/fakes/fake_devices.h"
#include "simulators/unit_simulator.h"
#include "unit/unit_protocol.h"

namespace lampcom::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a Faults with some members changed inside a single expression, as the lists of test cases
// need; members left alone keep their defaults.
sim::Faults faults_of(std::function<void(sim::Faults&)> set) {
  sim::Faults f;
  set(f);
  return f;
}

// Joins a UnitLink to a simulated unit: what the link writes goes through the port's peer to
// receive(), whose answer becomes the port's input. The two lambdas hold this, so a Linked must
// stay where it was built.
struct Linked {
  explicit Linked(sim::Faults faults = {}, long offset = 0)
      : unit(
            4321, offset, [this] { return clock.now(); }, faults),
        link(port, clock) {
    port.discard_stale_input = true;
    port.peer = [this](std::span<const std::uint8_t> b) {
      return unit.receive(Bytes(b.begin(), b.end()));
    };
    link.open();
  }
  // Members are built in this order, and the link takes the port and the clock, so both must stay
  // above it.
  FakeClock clock{DateTime{1991, 12, 25, 10, 0, 0, 0}};
  FakeSerialPort port;
  sim::SimulatedUnit unit;
  unit::UnitLink link;
};

// The values run from 0 to 191 without a repeat, so a swapped or shifted record shows. Record 1
// has 0x53 at index 35 (48 + 35 = 83), and it must come back unchanged: only the block has that
// byte replaced.
SwitchRecords some_records() {
  SwitchRecords r{};
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 48; ++i) r[t][i] = static_cast<std::uint8_t>(t * 48 + i);
  return r;
}

TEST(SimulatedUnit, StoresWhatArrivesSoTheReadBackHas0x00WhereThePcHad0x53) {
  Linked l;
  ScheduleBlock block{};
  block[9] = 0x53;
  block[10] = 0x01;
  block[389] = 0x99;
  l.link.send_schedule_block(block);
  l.link.send_records(some_records());
  const ScheduleBlock back = l.link.read_schedule_block();
  EXPECT_EQ(back[9], 0x00);
  EXPECT_EQ(back[10], 0x01);
  EXPECT_EQ(back[389], 0x99);
  const SwitchRecords records = l.link.read_records(true);
  EXPECT_EQ(records, some_records());
  EXPECT_EQ(unit::pc_checksum(block, some_records()), unit::unit_checksum(back, records));
}

// Each length is the data plus one byte of padding: 390 + 1 for the block, 6 + 1 for the clock, 48
// + 1 for a record and 2 + 1 for the unit number. The commands go straight to the port, past
// UnitLink and its own checks.
TEST(SimulatedUnit, AnswersEveryReadWithItsExactLengthAndPadding) {
  Linked l;
  const std::pair<Bytes, std::size_t> reads[] = {
      {{'1'}, 391}, {{'3'}, 7}, {{'5', 0}, 49}, {{'5', 3}, 49}, {{'6'}, 3}};
  for (const auto& [command, length] : reads) {
    l.port.incoming.clear();
    l.port.write(command);
    EXPECT_EQ(l.port.incoming.size(), length);
    EXPECT_EQ(l.port.incoming.back(), sim::SimulatedUnit::kPadding);
  }
  for (const Bytes& write : {Bytes{0x7F}, Bytes{'2', 0x91, 0x12, 0x25, 0x10, 0, 0}}) {
    l.port.incoming.clear();
    l.port.write(write);
    EXPECT_TRUE(l.port.incoming.empty());
  }
}

TEST(SimulatedUnit, KeepsItsNumberAndAClockThatCanBeSet) {
  Linked l({}, 5);
  EXPECT_EQ(l.link.read_unit_number(), 4321);
  EXPECT_EQ(l.link.read_clock(), (unit::UnitClock{0x91, 0x12, 0x25, 0x10, 0x00, 0x05}));
  // Setting the clock also does away with the offset of 5 seconds: 61 seconds after midnight it
  // reads 00:01:01, not 00:01:06. The year 2000 is held as 0x00.
  l.link.set_clock(DateTime{2000, 1, 1, 0, 0, 0, 0});
  l.clock.advance(std::chrono::seconds(61));
  EXPECT_EQ(l.link.read_clock(), (unit::UnitClock{0x00, 0x01, 0x01, 0x00, 0x01, 0x01}));
}

TEST(SimulatedUnit, ADroppedBlockByteMakesTheChecksumsDiffer) {
  Linked l(faults_of([](sim::Faults& f) { f.drop_block_byte = 10; }));
  ScheduleBlock block{};
  // Neighbouring bytes differ, so a shift by one place can be seen: index 9 holds 10 and index 10
  // holds 11.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i % 200 + 1);
  l.link.send_schedule_block(block);
  // The first byte of the next command completes the block.
  l.link.send_records(some_records());
  // The record commands started out of step with the unit, so whatever it answered to them is
  // dropped before the block is read.
  l.port.incoming.clear();
  const ScheduleBlock back = l.link.read_schedule_block();
  // Both sums use the same records, so the difference comes from the block alone.
  EXPECT_NE(unit::unit_checksum(back, some_records()), unit::pc_checksum(block, some_records()));
  EXPECT_EQ(back[8], block[8]);
  EXPECT_EQ(back[9], block[10]);
}

struct FaultCase {
  const char* name;
  sim::Faults faults;
  int good_reads;  // replies in full before the break
};

// Cases print as their names.
template <typename Case>
requires requires(const Case& c) {
  c.name;
}
// The constraint keeps this template to types with a name; without it, it would also be a
// candidate for other types printed from this namespace.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class SimulatedFaults : public ::testing::TestWithParam<FaultCase> {};

// The first SerialError ends the sequence, so good counts the replies before the break. With
// stop_after at 2 the number and the clock arrive and the block does not. Any other exception
// fails the test.
TEST_P(SimulatedFaults, BreakTheLinkAsAnError) {
  Linked l(GetParam().faults);
  int good = 0;
  try {
    l.link.read_unit_number();
    ++good;
    l.link.read_clock();
    ++good;
    l.link.read_schedule_block();
    ++good;
  } catch (const SerialError&) {
  }
  EXPECT_EQ(good, GetParam().good_reads);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SimulatedFaults,
    ::testing::Values(
        FaultCase{"None", {}, 3},
        FaultCase{"Silent", faults_of([](sim::Faults& f) { f.silent = true; }), 0},
        FaultCase{"CutReplies", faults_of([](sim::Faults& f) { f.cut_replies = true; }), 0},
        FaultCase{"StopAfterTwo", faults_of([](sim::Faults& f) { f.stop_after = 2; }), 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixed seeds make a failure repeatable. Each round opens the link again, so that a break in one
// does not decide the next, and at least one round in ten must get through.
TEST(SimulatedFaults, AtRandomTheyOnlyEverBreakTheLink) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Linked l(faults_of([seed](sim::Faults& f) { f.random_seed = seed; }));
    int breaks = 0;
    for (int round = 0; round < 10; ++round) {
      try {
        l.link.open();
        l.link.send_schedule_block(ScheduleBlock{});
        l.link.read_schedule_block();
        l.link.read_records(false);
      } catch (const SerialError&) {
        ++breaks;
      }
    }
    EXPECT_LT(breaks, 10) << "seed " << seed;
  }
}

}  // namespace
}  // namespace lampcom::testing
