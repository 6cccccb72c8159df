// The key decoder fed as a terminal feeds it: whole sequences, sequences in
// pieces with time between them, ESC on its own.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "terminal/keys.h"

namespace lampcom {
namespace {

using std::chrono::milliseconds;

// Bytes that arrive `after` the piece before them.
struct Piece {
  int after_ms;
  std::string bytes;
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. The keys are expected in the order they come out.
struct DecoderCase {
  const char* name;
  std::vector<Piece> pieces;
  std::vector<std::string> keys;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const DecoderCase& c, std::ostream* os) {
  *os << c.name;
}

// Runs the decoder as the terminal's read loop does: keys are taken when
// bytes arrive and when a held sequence is due, and the loop wakes at that
// moment even when no byte comes.
std::vector<std::string> decode(const std::vector<Piece>& pieces) {
  KeyDecoder decoder;
  std::vector<std::string> out;
  auto now = KeyDecoder::Time{} + std::chrono::hours(1);
  // One call of next gives at most one key, so it is asked until it has none left for that moment.
  auto drain = [&](KeyDecoder::Time t) {
    while (auto key = decoder.next(t)) out.push_back(*key);
  };
  for (const Piece& p : pieces) {
    const auto arrival = now + milliseconds(p.after_ms);
    // Deadlines up to the arrival are served before the new bytes are fed. Otherwise an ESC given
    // up long ago could still join a "[" that comes later.
    while (auto due = decoder.deadline()) {
      // The held bytes are not yet due, so the piece now arriving may still complete them.
      if (*due > arrival) break;
      drain(*due);
      // A deadline that draining did not move would keep this loop running forever.
      if (decoder.deadline() == due) break;
    }
    // Each delay counts from the piece before, not from the start.
    now = arrival;
    decoder.feed(p.bytes, now);
    drain(now);
  }
  // No more bytes will come, so whatever is held runs out its time here. This is how a lone ESC
  // comes out as a key.
  while (auto due = decoder.deadline()) {
    drain(*due);
    if (decoder.deadline() == due) break;
  }
  return out;
}

class KeyDecoderCases : public ::testing::TestWithParam<DecoderCase> {};

TEST_P(KeyDecoderCases, GiveThePcKeys) {
  EXPECT_EQ(decode(GetParam().pieces), GetParam().keys);
}

const std::string kEsc = keys::kEscape;

// Together the cases bound the gap: pieces 100 ms apart must join and pieces 200 ms apart must
// not. The byte by byte case takes 360 ms in all and still joins, since only the wait since the
// last byte counts. When the gap runs out, the held bytes come out one by one as typed keys, as in
// ESC, "[", "D". Complete sequences that stand for no key are swallowed whole, and a Return inside
// an unfinished one drops the sequence but is itself kept.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyDecoderCases,
    ::testing::Values(
        DecoderCase{"CursorKeysInNormalMode",
                    {{0, "\x1b[A\x1b[B\x1b[C\x1b[D"}},
                    {keys::kUp, keys::kDown, keys::kRight, keys::kLeft}},
        DecoderCase{"CursorKeysInApplicationMode",
                    {{0, "\x1bOA\x1bOB\x1bOC\x1bOD"}},
                    {keys::kUp, keys::kDown, keys::kRight, keys::kLeft}},
        DecoderCase{"KeypadEnterInApplicationMode", {{0, "AB\x1bOM"}}, {"A", "B", keys::kReturn}},
        DecoderCase{"CtrlCursorKey", {{0, "\x1b[1;5D"}}, {keys::kLeft}},
        DecoderCase{
            "EditingAndFunctionKeys",
            {{0, "\x1b[5~\x1b[15~\x1bOP\x1b[[B"}},
            {keys::extended(73), keys::extended(63), keys::extended(59), keys::extended(60)}},
        DecoderCase{"TextAroundASequence", {{0, "ab\x1b[Dc"}}, {"a", "b", keys::kLeft, "c"}},
        DecoderCase{"ReturnBackspaceAndDelete",
                    {{0, "\r\n\x7f\b"}},
                    {keys::kReturn, keys::kReturn, keys::kBackspace, keys::kBackspace}},
        DecoderCase{"CsiSplit60MsApart", {{0, "\x1b"}, {60, "["}, {60, "D"}}, {keys::kLeft}},
        DecoderCase{"Ss3Split60MsApart", {{0, "\x1b"}, {60, "O"}, {60, "D"}}, {keys::kLeft}},
        DecoderCase{
            "KeypadEnterSplit100MsApart", {{0, "\x1b"}, {100, "O"}, {100, "M"}}, {keys::kReturn}},
        DecoderCase{"LongSequenceSplitByteByByte",
                    {{0, "\x1b"}, {90, "["}, {90, "1"}, {90, "5"}, {90, "~"}},
                    {keys::extended(63)}},
        DecoderCase{"EscAlone", {{0, "\x1b"}}, {kEsc}},
        DecoderCase{
            "EscAloneThenACursorKeyLater", {{0, "\x1b"}, {400, "\x1b[A"}}, {kEsc, keys::kUp}},
        DecoderCase{"EscThenTextTypedAfterTheDelay",
                    {{0, "\x1b"}, {200, "["}, {50, "D"}},
                    {kEsc, "[", "D"}},
        DecoderCase{"SequenceBrokenOffAfterTheDelay", {{0, "\x1b["}, {300, "D"}}, {kEsc, "[", "D"}},
        DecoderCase{"EscEsc", {{0, "\x1b\x1b"}}, {kEsc, kEsc}},
        DecoderCase{"EscAndALetterTogether", {{0, "\x1bx"}}, {kEsc, "x"}},
        DecoderCase{
            "ReportsAndPastesAreNoKeys", {{0, "\x1b[?1;2ca\x1b[<0;3;4Mb\x1b[200~"}}, {"a", "b"}},
        DecoderCase{"SequenceCutOffByReturn", {{0, "\x1b[1\r"}}, {keys::kReturn}}),
    [](const ::testing::TestParamInfo<DecoderCase>& info) { return std::string(info.param.name); });

// Time is passed in, so the edge can be tested without sleeping: one millisecond before the gap
// ends there is no key, and exactly at its end there is.
TEST(KeyDecoder, HoldsAnEscUntilTheGapHasPassed) {
  KeyDecoder decoder;
  const KeyDecoder::Time t0{};
  decoder.feed("\x1b", t0);
  ASSERT_TRUE(decoder.deadline().has_value());
  EXPECT_EQ(*decoder.deadline(), t0 + KeyDecoder::kSequenceGap);
  EXPECT_FALSE(decoder.next(t0 + KeyDecoder::kSequenceGap - milliseconds(1)).has_value());
  EXPECT_EQ(decoder.next(t0 + KeyDecoder::kSequenceGap), keys::kEscape);
  // With the ESC given out nothing is held, so the read loop has no moment to wake for and the key
  // is not given twice.
  EXPECT_FALSE(decoder.deadline().has_value());
  EXPECT_FALSE(decoder.next(t0 + std::chrono::seconds(5)).has_value());
}

// At 200 ms the ESC is 200 ms old but the "[" only 100 ms, so the sequence is still held and the
// "A" completes it to Up. A gap counted from the ESC would have broken it.
TEST(KeyDecoder, EachByteOfASequenceStartsTheGapAgain) {
  KeyDecoder decoder;
  const KeyDecoder::Time t0{};
  decoder.feed("\x1b", t0);
  decoder.feed("[", t0 + milliseconds(100));
  EXPECT_FALSE(decoder.next(t0 + milliseconds(200)).has_value());
  decoder.feed("A", t0 + milliseconds(200));
  EXPECT_EQ(decoder.next(t0 + milliseconds(200)), keys::kUp);
}

}  // namespace
}  // namespace lampcom
