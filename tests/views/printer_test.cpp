// The printer: the 80-column line rule and the two backends behind it.
#include "printer/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/errors.h"
#include "printer/line_printer.h"
#include "tests/fakes/fake_devices.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::FakePrinter;
using testing::TempDir;

// Reads in binary so that line ends are compared byte for byte. A file that is missing or cannot
// be opened gives an empty string, not an error.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One call on the printer: print_line when line_end is true, otherwise print, which leaves the
// line open.
struct Step {
  std::string item;
  bool line_end;
};
struct RuleCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> lines;
};

// The limit counts what is already on the line: 79 characters plus "12" would make 81, so "12"
// moves down, while 79 plus "1" makes exactly 80 and closes the line. "ab" plus 90 characters
// makes 92, broken into 80 and 12.
TEST(LinePrinterRule, ItemsLinesAndTheEightiethColumn) {
  const std::string a80(80, 'a'), b79(79, 'b'), c90(90, 'c');
  const RuleCase cases[] = {
      {"an 80-character line ends by itself; its line end adds an empty line",
       {{a80, true}, {"x", true}},
       {a80, "", "x"}},
      {"a line that reaches 80 through several items ends by itself too",
       {{std::string(40, 'a'), false}, {std::string(40, 'a'), false}, {"x", true}},
       {a80, "x"}},
      {"an item that does not fit the rest of the line starts a new one",
       {{b79, false}, {"12", true}},
       {b79, "12"}},
      {"an item that fits exactly stays on the line",
       {{b79, false}, {"1", false}, {"", true}},
       {b79 + "1", ""}},
      {"an item longer than a line is not moved but broken at 80",
       {{"ab", false}, {c90, true}},
       {"ab" + std::string(78, 'c'), std::string(12, 'c')}},
      {"an empty line end gives an empty line", {{"", true}, {"", true}}, {"", ""}},
      {"the report's end prints a line still open", {{"open", false}}, {"open"}},
  };
  for (const auto& c : cases) {
    FakePrinter device;
    LinePrinter p(device);
    for (const auto& step : c.steps) {
      if (step.line_end)
        p.print_line(step.item);
      else
        p.print(step.item);
    }
    // Closes a line still open; where the last step already ended its line, this must add nothing.
    p.end_report();
    EXPECT_EQ(device.lines, c.lines) << c.name;
    // The device must see one report per case, counted in finished lines and not in print calls.
    EXPECT_EQ(device.reports, std::vector<std::size_t>{c.lines.size()}) << c.name;
  }
}

TEST(LinePrinterRule, AFailedLineLeavesNothingForTheNextReport) {
  FakePrinter device;
  LinePrinter p(device);
  // Four characters do not fill a line, so this stays buffered and the device first fails at the
  // print_line below.
  p.print("half");
  device.fail = true;
  EXPECT_THROW(p.print_line(" a line"), PrinterError);
  device.fail = false;
  p.print_line("next");
  EXPECT_EQ(device.lines, std::vector<std::string>{"next"});
}

// LAMPCOM_LPT1: every line is appended at once as UTF-8 with an LF.
TEST(FilePrinter, AppendsUtf8LinesWithTheCodePageGlyphs) {
  TempDir dir;
  const auto file = dir.file("LPT1");
  // Text already in the file shows that the printer appends and does not truncate.
  dir.write("LPT1", std::string("before\n"));
  FilePrinter printer(file.string());
  // Bytes 09 and 0D are a tab and a carriage return in ASCII but must come out as their code page
  // 437 glyphs.
  printer.write_line("\xC9\xCD\xBB 1\x09 \x0D");
  printer.write_line("");
  EXPECT_EQ(read_text(file), "before\n\u2554\u2550\u2557 1\u25CB \u266A\n\n");
}

TEST(FilePrinter, AFileThatCannotBeWrittenIsAPrinterError) {
  TempDir dir;
  // The missing parent folder makes the open fail. Construction stands outside the expectation, so
  // the error has to come from the write.
  FilePrinter printer((dir.path() / "no such folder" / "LPT1").string());
  EXPECT_THROW(printer.write_line("x"), PrinterError);
}

// A stand-in for lp, so the backend is tested without a print system.
std::string fake_lp(const TempDir& dir, const std::string& body) {
  const auto path = dir.file("lp");
  dir.write("lp", "#!/bin/sh\n" + body + "\n");
  // The script needs its execute bit to be started as a program; add keeps the permissions it
  // already has.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  return path.string();
}

TEST(CupsPrinter, SendsAReportAsOneJobWhenItEnds) {
  TempDir dir;
  const auto job = dir.file("job");
  const auto args = dir.file("args");
  // Each run appends one line to args and its input to job, so the lines in args count the jobs
  // sent.
  CupsPrinter printer(
      fake_lp(dir, "echo \"$@\" >> '" + args.string() + "'; cat >> '" + job.string() + "'"));
  LinePrinter p(printer);
  p.print_line("SWITCH TABLE 1 \xCD");
  p.print("last");
  EXPECT_FALSE(std::filesystem::exists(job));
  p.end_report();
  EXPECT_EQ(read_text(job), "SWITCH TABLE 1 \u2550\nlast\n");
  EXPECT_EQ(read_text(args),
            "-s -t LAMPCOM -o cpi=12 -o page-left=36 -o page-right=36 -o page-top=36 -o "
            "page-bottom=36\n");
  // An empty report sends nothing; the next one is a job of its own.
  p.end_report();
  p.print_line("second");
  p.end_report();
  EXPECT_EQ(read_text(args),
            "-s -t LAMPCOM -o cpi=12 -o page-left=36 -o page-right=36 -o page-top=36 -o "
            "page-bottom=36\n-s -t LAMPCOM -o cpi=12 -o page-left=36 -o page-right=36 -o "
            "page-top=36 -o page-bottom=36\n");
  // The first report's lines appear once, so they were not sent again with the second.
  EXPECT_EQ(read_text(job), "SWITCH TABLE 1 \u2550\nlast\nsecond\n");
}

TEST(CupsPrinter, NoLpIsAPrinterErrorThatSaysSo) {
  TempDir dir;
  CupsPrinter printer((dir.path() / "lp-that-is-not-there").string());
  // Lines are only collected here; the program is started at the report's end, so that is where
  // the error is expected.
  printer.write_line("x");
  try {
    printer.end_report();
    FAIL() << "no error";
  } catch (const PrinterError& e) {
    EXPECT_NE(std::string(e.what()).find("is not installed"), std::string::npos) << e.what();
  }
}

// lp without a default printer says why on its error output; that is the
// message. It may give up before reading its input.
TEST(CupsPrinter, ARefusedJobIsAPrinterErrorWithLpsReason) {
  TempDir dir;
  const auto job = dir.file("job");
  const auto refuse = dir.file("refuse");
  dir.write("refuse", std::string());
  // The refuse file decides the outcome, so one printer object can meet a refusal and then a
  // success.
  CupsPrinter printer(fake_lp(dir, "if [ -e '" + refuse.string() +
                                       "' ]; then echo 'lp: Error - No default destination.' "
                                       ">&2; exit 1; fi; cat > '" +
                                       job.string() + "'"));
  LinePrinter p(printer);
  // 2000 lines of 79 characters and an LF are 160,000 bytes, more than a pipe usually holds, so
  // the script can exit while the job is still being written. The reason must survive that failed
  // write.
  for (int i = 0; i < 2000; ++i) p.print_line(std::string(79, 'x'));
  try {
    p.end_report();
    FAIL() << "no error";
  } catch (const PrinterError& e) {
    // The text must match exactly, without the newline that echo adds.
    EXPECT_EQ(std::string(e.what()), "lp: Error - No default destination.");
  }
  // The refused job is gone: the next report holds only its own lines.
  std::filesystem::remove(refuse);
  p.print_line("only");
  p.end_report();
  // This script overwrites job, so the file shows just what the last run received; refused lines
  // kept by the printer would stand before "only".
  EXPECT_EQ(read_text(job), "only\n");
}

}  // namespace
}  // namespace lampcom
