#include "app/subcommands.h"

#include <array>

namespace lampcom {
namespace {

// One entry per command; the table is the only list of them.
constexpr std::array<Subcommand, 0> kSubcommands = {{}};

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
