#include "app/subcommands.h"

#include <array>

#include "app/terms_command.h"

namespace lampcom {
namespace {

// One entry per command; the table is the only list of them.
constexpr std::array<Subcommand, 1> kSubcommands = {{
    {"terms", "a school year's control data file from its term dates", run_terms_command},
}};

}  // namespace

std::span<const Subcommand> subcommands() {
  return kSubcommands;
}

const Subcommand* find_subcommand(std::string_view name) {
  for (const auto& c : kSubcommands)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace lampcom
