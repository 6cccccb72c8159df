/*
 * Judges a file name by its last four characters alone, with case counting: AUTUMN.991 passes,
 * AUTUMN.D91 and AUTUMN.sch do not.
 */
#include "model/name_check.h"

#include "model/text_values.h"

namespace lampcom {

bool name_check(const std::string& name) {
  const std::string last4 = right(name, 4);
  if (last4 == ".SCH" || last4 == ".TBL") return true;
  if (name.size() < 4 || last4[0] != '.') return false;
  for (char c : last4) {
    const auto code = static_cast<unsigned char>(c);
    if (code < '.' || code > 'C') return false;
  }
  return true;
}

}  // namespace lampcom
