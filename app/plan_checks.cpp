/*
 * Returns an empty list of findings, whatever name, bytes or options come in.
 */
#include "app/plan_checks.h"

namespace lampcom {

std::vector<std::string> check_plan(std::string_view, std::span<const std::uint8_t>,
                                    const CheckOptions&) {
  return {};
}

}  // namespace lampcom
