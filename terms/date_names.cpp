/*
 * Turns a single month or weekday word into its number by exact comparison with constant tables,
 * so a word not yet folded to lower case finds nothing. The strict lookups read one table each.
 * The loose ones try the strict lookup first, then a table of short forms, and for months a last
 * search for one slip of typing. A word that matches nowhere, the empty one included, gives
 * nullopt.
 */
#include "terms/date_names.h"

#include <array>
#include <span>

namespace lampcom {
namespace {

struct Name {
  std::string_view name;
  unsigned value;
};

constexpr auto kMonths = std::to_array<Name>({
    {"january", 1},    {"february", 2},  {"march", 3},  {"april", 4},     {"may", 5},
    {"june", 6},       {"july", 7},      {"august", 8}, {"september", 9}, {"october", 10},
    {"november", 11},  {"december", 12}, {"jan", 1},    {"feb", 2},       {"mar", 3},
    {"apr", 4},        {"jun", 6},       {"jul", 7},    {"aug", 8},       {"sep", 9},
    {"sept", 9},       {"oct", 10},      {"nov", 11},   {"dec", 12},      {"ionawr", 1},
    {"chwefror", 2},   {"mawrth", 3},    {"ebrill", 4}, {"mai", 5},       {"mehefin", 6},
    {"gorffennaf", 7}, {"awst", 8},      {"medi", 9},   {"hydref", 10},   {"tachwedd", 11},
    {"rhagfyr", 12},
});

// Kept apart so that month_named doesn't accept them. "hyd" can also mean "until", which
// month_first_at in the phrase reader tells apart by a month word after the number.
constexpr auto kLooseMonths = std::to_array<Name>({
    {"gorffenaf", 7},
    {"ion", 1},
    {"hyd", 10},
    {"chwe", 2},
    {"maw", 3},
    {"ebr", 4},
    {"meh", 6},
    {"gorff", 7},
    {"tach", 11},
    {"rhag", 12},
    {"rha", 12},
});

// Welsh "mawrth" is missing on purpose: kMonths has it as March, and mention_at reads it as
// Tuesday from the words around it.
constexpr auto kWeekdays = std::to_array<Name>({
    {"monday", 1},   {"tuesday", 2}, {"wednesday", 3}, {"thursday", 4}, {"friday", 5},
    {"saturday", 6}, {"sunday", 7},  {"mon", 1},       {"tue", 2},      {"tues", 2},
    {"wed", 3},      {"thu", 4},     {"thur", 4},      {"thurs", 4},    {"fri", 5},
    {"sat", 6},      {"sun", 7},     {"llun", 1},      {"iau", 4},      {"gwener", 5},
    {"sadwrn", 6},   {"sul", 7},     {"mercher", 3},
});

constexpr auto kLooseWeekdays = std::to_array<Name>({
    {"weds", 3},
    {"mer", 3},
    {"gwe", 5},
    {"sad", 6},
});

std::optional<unsigned> named(std::string_view word, std::span<const Name> names) {
  for (const Name& n : names)
    if (n.name == word) return n.value;
  return std::nullopt;
}

// One slip of typing from a long month name: a letter dropped or added, or
// two letters swapped ("Febuary", "Septmber", "Ocotber"). Only the names of
// seven letters or more, which no other word lies one slip from, and only
// where a single month fits.
bool one_slip(std::string_view word, std::string_view name) {
  if (word.size() + 1 == name.size() || word.size() == name.size() + 1) {
    const std::string_view& longer = word.size() > name.size() ? word : name;
    const std::string_view& shorter = word.size() > name.size() ? name : word;
    std::size_t i = 0;
    while (i < shorter.size() && shorter[i] == longer[i]) ++i;
    // Past the common start, the longer word must match once its odd letter is skipped: "febuary"
    // and "february" part at index 3, leaving "uary" on both sides.
    return shorter.substr(i) == longer.substr(i + 1);
  }
  // Equal words must leave here, since the loop below has no bound but the first difference.
  if (word.size() != name.size() || word == name) return false;
  std::size_t i = 0;
  while (word[i] == name[i]) ++i;
  return i + 1 < word.size() && word[i] == name[i + 1] && word[i + 1] == name[i] &&
         word.substr(i + 2) == name.substr(i + 2);
}

std::optional<unsigned> month_misspelt(std::string_view word) {
  if (word.size() < 6) return std::nullopt;  // a slip from a name of seven letters or more
  std::optional<unsigned> found;
  for (const Name& n : kMonths) {
    if (n.name.size() < 7 || !one_slip(word, n.name)) continue;
    // Two names of the same month may both match; two different months make the word ambiguous, so
    // neither is taken.
    if (found && *found != n.value) return std::nullopt;
    found = n.value;
  }
  return found;
}

}  // namespace

std::optional<unsigned> month_named(std::string_view word) {
  return named(word, kMonths);
}

std::optional<unsigned> weekday_named(std::string_view word) {
  return named(word, kWeekdays);
}

std::optional<unsigned> month_named_loosely(std::string_view word) {
  if (auto m = month_named(word)) return m;
  if (auto m = named(word, kLooseMonths)) return m;
  return month_misspelt(word);
}

// Weekdays get no search for slips, so "wendesday" gives nullopt.
std::optional<unsigned> weekday_named_loosely(std::string_view word) {
  if (auto d = weekday_named(word)) return d;
  return named(word, kLooseWeekdays);
}

}  // namespace lampcom
