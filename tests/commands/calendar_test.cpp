// lampcom calendar on the sample school year: one A4 landscape page whose
// text holds the months, the name and the switch times, and whose cells are
// coloured by switch table (read back with poppler's pdfinfo, pdftotext and
// pdftoppm).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "commands/calendar_command.h"
#include "plan/calendar_year.h"
#include "renderers/calendar_pdf.h"
#include "renderers/calendar_text.h"
#include "tests/fakes/run_program.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using namespace std::chrono;
using testing::have_program;
using testing::run_program;
using testing::TempDir;

struct Result {
  int status;
  std::string out, err;
};

Result calendar(const std::vector<std::string>& args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  const int status = calendar_command(views, out, err);
  return {status, out.str(), err.str()};
}

struct Rgb8 {
  int r, g, b;
};

// A binary PPM (P6) as pdftoppm writes it.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  Rgb8 at(double x, double y) const {
    const auto i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x));
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
};

Picture read_ppm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  Picture p;
  in >> magic >> p.width >> p.height >> max;
  in.get();
  p.pixels.resize(static_cast<std::size_t>(p.width * p.height * 3));
  in.read(reinterpret_cast<char*>(p.pixels.data()), static_cast<std::streamsize>(p.pixels.size()));
  return p;
}

bool near(Rgb8 pixel, Rgb colour) {
  auto close = [](int got, double want) {
    return std::abs(got - static_cast<int>(want * 255 + 0.5)) <= 4;
  };
  return close(pixel.r, colour.r) && close(pixel.g, colour.g) && close(pixel.b, colour.b);
}

class SampleCalendar : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto made = run_program(MAKE_SAMPLES_BINARY, {dir_.path().string()});
    ASSERT_EQ(made.status, 0) << made.err;
    school_ = dir_.file("SCHOOL.926").string();
  }
  TempDir dir_;
  std::string school_;
};

TEST_F(SampleCalendar, OneA4LandscapePageWithMonthsNameAndTimes) {
  if (!have_program("pdftotext") || !have_program("pdfinfo")) GTEST_SKIP() << "no poppler-utils";
  const Result r = calendar({school_});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string pdf = school_ + ".pdf";  // the default name
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // Said as `terms` says what it wrote.
  EXPECT_EQ(r.out,
            pdf + ": written, " + std::to_string(std::filesystem::file_size(pdf)) + " bytes\n");

  const auto info = run_program("pdfinfo", {pdf});
  auto field = [&info](const std::string& name) {
    const auto at = info.out.find(name + ":");
    if (at == std::string::npos) return std::string();
    const auto from = info.out.find_first_not_of(' ', at + name.size() + 1);
    return info.out.substr(from, info.out.find('\n', from) - from);
  };
  EXPECT_EQ(field("Pages"), "1");
  EXPECT_EQ(field("Page size"), "841.89 x 595.28 pts (A4)");

  const auto text = run_program("pdftotext", {"-raw", pdf, "-"});
  ASSERT_EQ(text.status, 0);
  std::size_t at = 0;
  for (const char* month : {"September 2026", "October 2026", "November 2026", "December 2026",
                            "January 2027", "February 2027", "March 2027", "April 2027", "May 2027",
                            "June 2027", "July 2027", "August 2027"}) {
    const auto found = text.out.find(month, at);
    EXPECT_NE(found, std::string::npos) << month << " after position " << at;
    if (found != std::string::npos) at = found;
  }
  for (const char* words :
       {"SCHOOL.926", "Start date Tue 1 Sep 2026", "Table 1: 08:15-09:05, 15:00-15:45",
        "Table 2: 08:15-09:05, 13:30-14:15", "Table 3: 08:15-09:05", "Table 4: no switch times",
        "Printed", "lampcom check: nothing found"})
    EXPECT_NE(text.out.find(words), std::string::npos) << words << "\n" << text.out;
}

TEST_F(SampleCalendar, CellsAreColouredBySwitchTable) {
  if (!have_program("pdftoppm")) GTEST_SKIP() << "no poppler-utils";
  const std::string pdf = dir_.file("year.pdf").string();
  ASSERT_EQ(calendar({"-o", pdf, school_}).status, 0);
  // At 72 dots to the inch a pixel is a point.
  const auto rendered = run_program("pdftoppm", {"-r", "72", pdf, dir_.file("page").string()});
  ASSERT_EQ(rendered.status, 0) << rendered.err;
  const Picture page = read_ppm(dir_.file("page-1.ppm").string());
  // A4 landscape: 842 x 595 points, rounded up by the renderer.
  ASSERT_GE(page.width, 842);
  ASSERT_GE(page.height, 595);
  ASSERT_LE(page.height, 596);

  std::ifstream in(school_, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  const auto plan = plan_from_bytes("SCHOOL.926", bytes);
  ASSERT_TRUE(plan);
  const auto cal = calendar_year(*plan, "SCHOOL.926", CheckOptions{}, {}, 2026y / 12 / 24);
  ASSERT_TRUE(cal);
  // Inside the cell, right of its day number.
  auto inside = [&](int month_index, int day) {
    const Box b = calendar_cell(*cal, month_index, day);
    return page.at(b.x + 0.75 * b.width, b.y + 0.5 * b.height);
  };
  // Thursday 3 September 2026 and Monday 12 April 2027 run table 1;
  // Wednesday 9 September table 2; Saturday 5 September nothing.
  EXPECT_TRUE(near(inside(0, 3), kTableColours[1]));
  EXPECT_TRUE(near(inside(7, 12), kTableColours[1]));
  EXPECT_TRUE(near(inside(0, 9), kTableColours[2]));
  const Rgb8 weekend = inside(0, 5);
  EXPECT_FALSE(near(weekend, kTableColours[1]));
  EXPECT_TRUE(near(weekend, kWeekendColour));
}

TEST_F(SampleCalendar, TextFormFitsEightyColumns) {
  const Result r = calendar({"--text", school_});
  ASSERT_EQ(r.status, 0) << r.err;
  std::stringstream in(r.out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    EXPECT_LE(line.size(), kCalendarTextWidth) << line;
    lines.push_back(line);
  }
  // September 2026 starts on a Tuesday; its first days: Tue off, Wed table 2
  // (short day), Thu and Fri table 1, the weekend off.
  const auto sep = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with("September 2026");
  });
  ASSERT_NE(sep, lines.end());
  EXPECT_TRUE(sep->starts_with("September 2026 T W T F S S M")) << *sep;
  EXPECT_TRUE((sep + 1)->starts_with("               . 2 1 1 . . 1")) << *(sep + 1);
  // The GMT date, 25 October 2026, is marked after its value.
  EXPECT_NE(r.out.find("Table 1: 08:15-09:05, 15:00-15:45"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(school_ + ".pdf"));
}

}  // namespace
}  // namespace lampcom

namespace lampcom {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SampleCalendar, TextGoesToThePrinterFileAsTheMenusPrint) {
  const ScopedEnv lpt1("LAMPCOM_LPT1", dir_.file("lpt1.txt").string());
  const Result r = calendar({"--text", "--print", school_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_text(dir_.file("lpt1.txt")), r.out);
}

// lp gets the PDF's name as one argument, never through a shell; a name
// that starts with "-" is not taken for an option.
TEST_F(SampleCalendar, PdfGoesToLpAsOneArgument) {
  const auto bin = dir_.file("bin");
  std::filesystem::create_directory(bin);
  {
    std::ofstream lp(bin / "lp");
    lp << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$LP_ARGS\"\n";
  }
  std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
  const ScopedEnv path("PATH", bin.string() + ":" + std::getenv("PATH"));
  const ScopedEnv args("LP_ARGS", dir_.file("lp-args.txt").string());
  const std::filesystem::path old_dir = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  const Result r = calendar({"--print", "-o", "-odd name;rm x.pdf", "--", "SCHOOL.926"});
  std::filesystem::current_path(old_dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir_.file("-odd name;rm x.pdf")));
  EXPECT_EQ(read_text(dir_.file("lp-args.txt")),
            "[-s]\n[-t]\n[LAMPCOM calendar]\n[./-odd name;rm x.pdf]\n");
}

}  // namespace
}  // namespace lampcom
