/*
 * Checks where LinePrinter breaks lines at 80 columns, by the lines a fake device records.
 */
#include "printer/line_printer.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_devices.h"

namespace lampcom {
namespace {

// The 80th character already ends the line, so print_line()'s own line end leaves an empty one
// before "next".
TEST(LinePrinter, ALineOf80CharactersEndsByItselfSoALineEndAddsAnEmptyLine) {
  testing::FakePrinter device;
  LinePrinter p(device);
  p.print_line(std::string(80, 'a'));
  p.print_line("next");
  ASSERT_EQ(device.lines.size(), 3u);
  EXPECT_EQ(device.lines[0], std::string(80, 'a'));
  EXPECT_EQ(device.lines[1], "");
  EXPECT_EQ(device.lines[2], "next");
}

TEST(LinePrinter, AnItemThatDoesNotFitStartsANewLine) {
  testing::FakePrinter device;
  LinePrinter p(device);
  p.print(std::string(75, 'b'));
  // 75 + 6 is 81, so the item moves whole.
  p.print("123456");
  p.end_report();
  ASSERT_EQ(device.lines.size(), 2u);
  EXPECT_EQ(device.lines[0], std::string(75, 'b'));
  EXPECT_EQ(device.lines[1], "123456");
  EXPECT_EQ(device.reports, std::vector<std::size_t>{2});
}

}  // namespace
}  // namespace lampcom
