// The menus' program starts without the libraries of the calendar and the
// term dates: cairo, libical and what they bring (fontconfig, freetype) are
// loaded only by lampcom-calendar and lampcom-terms, which `lampcom calendar`
// and `lampcom terms` run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace lampcom::testing {
namespace {

// What the dynamic loader would load for the program, as ldd lists it.
std::string loaded_libraries(const std::string& program) {
  std::string out;
  FILE* p = ::popen(("ldd '" + program + "' 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  ::pclose(p);
  return out;
}

TEST(ProgramLibraries, OnlyTheCommandsThatNeedThemLoadCairoAndLibical) {
  const std::string menus = loaded_libraries(LAMPCOM_BINARY);
  ASSERT_NE(menus.find("libncursesw"), std::string::npos) << menus;
  for (const char* library : {"libcairo", "libical", "libfontconfig", "libfreetype"})
    EXPECT_EQ(menus.find(library), std::string::npos) << library << " in\n" << menus;

  const std::string calendar = loaded_libraries(LAMPCOM_CALENDAR_BINARY);
  EXPECT_NE(calendar.find("libcairo"), std::string::npos) << calendar;
  const std::string terms = loaded_libraries(LAMPCOM_TERMS_BINARY);
  EXPECT_NE(terms.find("libical"), std::string::npos) << terms;
  EXPECT_EQ(terms.find("libcairo"), std::string::npos) << terms;
  // lampcom year reads term dates as lampcom terms does; the fleet sheet is
  // lampcom-calendar's.
  const std::string year = loaded_libraries(LAMPCOM_YEAR_BINARY);
  EXPECT_NE(year.find("libical"), std::string::npos) << year;
  EXPECT_EQ(year.find("libcairo"), std::string::npos) << year;
}

}  // namespace
}  // namespace lampcom::testing
