/*
 * Reads a CSV list of sites into Site records and a list of refusals, each with a line number. A
 * fault in the CSV form or the header ends the reading with one refusal and no sites; a fault in a
 * row refuses that row alone and the rest go on. Column names are matched in lower case, and a
 * row's values are found through the positions of the header's columns. site_nation and
 * unit_number_of turn single fields into values and give nothing for text they do not accept.
 */
#include "commands/site_list.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "sources/csv_records.h"
#include "terms/term_dates.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the UTF-8 character at `s[i]`, or 0 when the bytes there
// are not one (overlong forms and surrogates included).
std::size_t utf8_length(std::string_view s, std::size_t i) {
  // char may be signed, so the bytes are made unsigned before the masks and comparisons.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  // The lowest code point that needs n bytes; a smaller one is an overlong form. C0 80 decodes to
  // 0, which is below 0x80, so the result is 0.
  unsigned min = 0;
  unsigned cp = 0;
  if ((c & 0xE0) == 0xC0)
    n = 2, min = 0x80, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0)
    n = 3, min = 0x800, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0)
    n = 4, min = 0x10000, cp = c & 0x07;
  else
    return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, which is not below 0x800
    // and so stands as three bytes.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Why a field cannot be kept as it is, or nothing. A note (an address) may
// run over lines; what names a site, a unit or a file is one line.
std::optional<std::string> text_problem(std::string_view s, bool note = false) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Of the control characters only the newline is let through in a note; a tab is still refused.
    if (note && c == '\n') {
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F)
      return "a control character in \"" + std::string(s.substr(0, i)) + "\"";
    const std::size_t n = utf8_length(s, i);
    if (n == 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", c);
      return std::string("byte ") + hex +
             " is not UTF-8 (save the list as \"CSV UTF-8\", not in a Windows code page)";
    }
    i += n;
  }
  return std::nullopt;
}

// The separator of the header line: the one of the three it uses most,
// outside quotes (a list saved where the decimal mark is a comma uses ;).
char separator_of(std::string_view text) {
  std::array<std::size_t, 3> count{};
  constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};
  bool quoted = false;
  for (const char c : text) {
    // A doubled quote inside a quoted name flips the state twice and leaves it as it was.
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) break;
    for (std::size_t k = 0; k < kSeparators.size(); ++k)
      if (!quoted && c == kSeparators[k]) ++count[k];
  }
  // max_element returns the first of equals, so on a tie the comma goes before the semicolon and
  // the semicolon before the tab.
  const auto most = std::max_element(count.begin(), count.end());
  return *most == 0 ? ',' : kSeparators[static_cast<std::size_t>(most - count.begin())];
}

bool known_column(const std::string& name) {
  return name == kOptionalSiteColumn || std::find(std::begin(kSiteColumns), std::end(kSiteColumns),
                                                  name) != std::end(kSiteColumns);
}

// A record with no fields counts as blank too, as all_of holds for an empty range.
bool blank(const CsvRecord& r) {
  return std::all_of(r.fields.begin(), r.fields.end(),
                     [](const std::string& f) { return f.empty(); });
}

bool is_code(std::string_view s) {
  return !s.empty() && s.size() <= kLongestSiteCode && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

}  // namespace

std::optional<Nation> site_nation(std::string_view text) {
  static const std::map<std::string, Nation, std::less<>> kNames = {
      {"england", Nation::kEngland},
      {"eng", Nation::kEngland},
      {"wales", Nation::kWales},
      {"cymru", Nation::kWales},
      {"scotland", Nation::kScotland},
      {"alba", Nation::kScotland},
      {"northern ireland", Nation::kNorthernIreland},
      {"northern-ireland", Nation::kNorthernIreland},
      {"ni", Nation::kNorthernIreland},
  };
  const auto found = kNames.find(lower(text));
  if (found == kNames.end()) return std::nullopt;
  return found->second;
}

SiteList read_site_list(std::string_view text, const std::string& folder) {
  SiteList list;
  // Left in place, the mark would become part of the first column's name, and that column would
  // not be recognised.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<CsvRecord> records;
  try {
    records = csv_records(text, separator_of(text));
  } catch (const SourceError& e) {
    // "line N: ..." from the reader.
    const std::string what = e.what();
    const auto colon = what.find(':');
    int line = 0;
    if (what.starts_with("line ") && colon != std::string::npos)
      line = std::atoi(what.substr(5, colon - 5).c_str());
    list.refused.push_back({line, colon == std::string::npos ? what : what.substr(colon + 2)});
    return list;
  }
  const auto header = std::find_if_not(records.begin(), records.end(), blank);
  if (header == records.end()) {
    list.refused.push_back({1, "no header row: the list names its columns first (" +
                                   std::string("site,name,unit,school,nation,terms,tables") + ")"});
    return list;
  }
  // Where each column is.
  std::map<std::string, std::size_t> column;
  for (std::size_t i = 0; i < header->fields.size(); ++i) {
    const std::string name = lower(header->fields[i]);
    if (const auto problem = text_problem(header->fields[i])) {
      list.refused.push_back({header->line, "the header: " + *problem});
      return list;
    }
    if (name.empty()) {
      list.refused.push_back({header->line, "column " + std::to_string(i + 1) + " has no name"});
      return list;
    }
    // The names are in lower case here, so "Unit" and "unit" count as the same column.
    if (!column.emplace(name, i).second) {
      list.refused.push_back({header->line, "column \"" + name + "\" is named twice"});
      return list;
    }
  }
  std::string missing;
  for (const auto c : kSiteColumns)
    if (!column.contains(std::string(c))) missing += (missing.empty() ? "" : ", ") + std::string(c);
  if (!missing.empty()) {
    list.refused.push_back(
        {header->line, "the header names no column " + missing +
                           " (every list has site, name, unit, school, nation, terms, tables)"});
    return list;
  }
  // Filled only by rows that are accepted, so a refused row does not block a later one with the
  // same code or unit.
  std::map<std::string, int> code_line;
  std::map<int, int> unit_line;
  for (auto r = header + 1; r != records.end(); ++r) {
    if (blank(*r)) continue;
    auto refuse = [&](const std::string& reason) { list.refused.push_back({r->line, reason}); };
    // Positions from the header index the row's fields below, so a shorter row would be read past
    // its end.
    if (r->fields.size() != header->fields.size()) {
      refuse(std::to_string(r->fields.size()) + " fields; the header has " +
             std::to_string(header->fields.size()));
      continue;
    }
    std::optional<std::string> problem;
    for (std::size_t i = 0; i < r->fields.size() && !problem; ++i)
      problem = text_problem(r->fields[i], !known_column(lower(header->fields[i])));
    if (problem) {
      refuse(*problem);
      continue;
    }
    // The required columns are known to be there by now; the fallback serves the optional one, and
    // is static because a reference to it is returned.
    const auto field = [&](std::string_view name) -> const std::string& {
      static const std::string kNone;
      const auto c = column.find(std::string(name));
      return c == column.end() ? kNone : r->fields[c->second];
    };
    reg::Site s;
    s.folder = folder;
    // Upper case makes "north012" and "NORTH012" the same code for the duplicate check.
    s.code = upper(field("site"));
    s.name = field("name");
    s.school = field("school");
    s.terms = field("terms");
    s.tables = field("tables");
    s.area = field("area");
    const auto unit = unit_number_of(field("unit"));
    const auto nation = site_nation(field("nation"));
    if (nation) s.nation = std::string(nation_title(*nation));
    // The first test that fails gives the reason. The unit is tested before the duplicate check
    // that dereferences it, and a row that passes them all leaves the reason empty.
    std::string reason;
    if (!is_code(s.code))
      reason = "site \"" + field("site") +
               "\": a code of 1 to 8 letters and digits (it names the "
               "plan's file, as NORTH012)";
    else if (!unit)
      reason = "unit \"" + field("unit") + "\": a unit number from 0 to " +
               std::to_string(kLargestUnitNumber);
    else if (s.name.empty())
      reason = "site " + s.code + " has no name";
    else if (s.school.empty())
      reason = "site " + s.code + " names no school";
    else if (s.nation.empty())
      reason = "nation \"" + field("nation") + "\": England, Wales, Scotland or Northern Ireland";
    else if (s.terms.empty())
      reason = "site " + s.code + " names no term dates file";
    else if (s.tables.empty())
      reason = "site " + s.code + " names no switch table file";
    else if (const auto c = code_line.find(s.code); c != code_line.end())
      reason = "site " + s.code + " is on line " + std::to_string(c->second) + " already";
    else if (const auto u = unit_line.find(*unit); u != unit_line.end())
      reason =
          "unit " + std::to_string(*unit) + " is on line " + std::to_string(u->second) + " already";
    if (!reason.empty()) {
      refuse(reason);
      continue;
    }
    s.unit = *unit;
    code_line.emplace(s.code, r->line);
    unit_line.emplace(s.unit, r->line);
    // Columns the list does not know are kept as notes under the header's own spelling; their
    // empty fields are dropped.
    for (std::size_t i = 0; i < header->fields.size(); ++i)
      if (!known_column(lower(header->fields[i])) && !r->fields[i].empty())
        s.notes.emplace_back(header->fields[i], r->fields[i]);
    list.sites.push_back(std::move(s));
  }
  return list;
}

std::optional<int> unit_number_of(std::string_view text) {
  // At most five digits keep stoi far from overflow. Leading zeros pass, so "012" and "12" are the
  // same unit, while a sign or a space is refused.
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const int n = std::stoi(std::string(text));
  return n <= kLargestUnitNumber ? std::optional<int>(n) : std::nullopt;
}

}  // namespace lampcom
