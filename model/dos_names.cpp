/*
 * Names are cut at their first dot into a base and an extension, and the public functions work
 * from those two parts. Matching and listing lay them out in a fixed 11-character form padded with
 * blanks, so both see a name alike; checking and shortening use the parts as typed and keep their
 * case.
 */
#include "model/dos_names.h"

#include <algorithm>
#include <array>

#include "text/letter_case.h"

namespace lampcom {
namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtLength = 3;

// A blank, "?" and "*" are not among them, so a name that passes cannot be mistaken for padding or
// for a pattern.
bool is_name_char(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

struct Parts {
  std::string_view base;
  std::string_view ext;
};

// The views point into the caller's text, which must outlive them. Only the first dot divides, so
// "A.B.C" gives "B.C" as its extension.
Parts split(std::string_view name) {
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// The 11 characters of a name or pattern as DOS holds them: each part padded
// with blanks, a "*" turned into "?" to the end of its part.
std::array<char, kBaseLength + kExtLength> padded(std::string_view name) {
  std::array<char, kBaseLength + kExtLength> out;
  out.fill(' ');
  const Parts parts = split(name);
  auto fill = [&out](std::string_view part, std::size_t from, std::size_t length) {
    for (std::size_t i = 0; i < length && i < part.size(); ++i) {
      if (part[i] == '*') {
        for (std::size_t j = i; j < length; ++j) out[from + j] = '?';
        return;
      }
      out[from + i] = upper(part[i]);
    }
  };
  fill(parts.base, 0, kBaseLength);
  fill(parts.ext, kBaseLength, kExtLength);
  return out;
}

// A part cut to the length DOS kept of it.
std::string_view cut(std::string_view part, std::size_t length) {
  return part.substr(0, std::min(part.size(), length));
}

}  // namespace

std::optional<std::string> dos_file_name(std::string_view typed) {
  const auto slash = typed.find_last_of('/');
  const std::string_view folders =
      slash == std::string_view::npos ? "" : typed.substr(0, slash + 1);
  const std::string_view own = typed.substr(folders.size());
  const Parts parts = split(own);
  if (parts.base.empty()) return std::nullopt;
  // A second dot was no part of a DOS name: cutting "AUTUMN.TBL.SCH" to 8.3
  // would turn a schedule file into AUTUMN.TBL.
  if (parts.ext.find('.') != std::string_view::npos) return std::nullopt;
  std::string name(folders);
  name += cut(parts.base, kBaseLength);
  // A dot with nothing after it goes too: "NAME." becomes "NAME".
  if (!parts.ext.empty()) {
    name += '.';
    name += cut(parts.ext, kExtLength);
  }
  return name;
}

bool is_dos_name(std::string_view name) {
  const auto dot = name.find('.');
  const Parts parts = split(name);
  if (parts.base.empty() || parts.base.size() > kBaseLength) return false;
  // "NAME" and "NAME." split into the same parts, so only the dot's position tells them apart. A
  // second dot fails below, as no name character.
  if (dot != std::string_view::npos && (parts.ext.empty() || parts.ext.size() > kExtLength))
    return false;
  for (std::string_view part : {parts.base, parts.ext})
    for (char c : part)
      if (!is_name_char(static_cast<unsigned char>(c))) return false;
  return true;
}

// A pattern without a dot has a blank extension, so "*" alone matches only names that have none.
bool dos_matches(std::string_view pattern, std::string_view name) {
  const auto p = padded(pattern);
  const auto n = padded(name);
  for (std::size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

std::string directory_entry(std::string_view name) {
  const auto n = padded(name);
  std::string entry(n.begin(), n.begin() + kBaseLength);
  entry += '.';
  entry.append(n.begin() + kBaseLength, n.end());
  return entry;
}

}  // namespace lampcom
