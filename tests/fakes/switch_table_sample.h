#pragma once
// A partial switch table file the term-date tests make plans with.

#include <algorithm>
#include <vector>

#include "model/file_layouts.h"

namespace lampcom::testing {

// Table 1: 08:15-09:05 and 15:00-15:45; the others empty.
inline std::vector<unsigned char> switch_table_file() {
  std::vector<unsigned char> tbl(kPartialSwitchTableFileSize - 1, 0);
  const std::vector<unsigned char> table1 = {0x08, 0x15, 0x00, 0x09, 0x05, 0x00,
                                             0x15, 0x00, 0x00, 0x15, 0x45, 0x00};
  std::copy(table1.begin(), table1.end(), tbl.begin());
  tbl.push_back(0x1A);
  return tbl;
}

}  // namespace lampcom::testing
