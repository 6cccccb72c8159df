#pragma once
// Parameterised cases carry a readable `name`: it names the case in the test
// name, and GoogleTest prints it wherever it would print the parameter, so
// no name or message shows the case's bytes.
//
//   namespace {
//   using testing::PrintTo;  // found beside the case type
//   ...
//   INSTANTIATE_TEST_SUITE_P(Faults, DiscFaults, ValuesIn(kCases), case_name);

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace lampcom::testing {

template <typename Case>
concept NamedCase = requires(const Case& c) {
  std::string_view(c.name);
};

template <NamedCase Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.name);
}

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace lampcom::testing
