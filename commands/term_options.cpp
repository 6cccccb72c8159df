/*
 * Adds the options about term dates to a command's own, turns the parsed values into settings, and
 * prints how the lines of a dates file were understood. with_term_options binds the options to a
 * TermOptionArgs; once the arguments are parsed, term_file_options checks them and fills a
 * TermFileOptions. The two reports share rows_report, so a file read alone and a finished school
 * year come out in the same table.
 */
#include "commands/term_options.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "model/calendar.h"

namespace lampcom {
namespace {

using namespace std::chrono;

// The schedule's first year: its last day must still be held in 2049.
constexpr int kFirstSchoolYear = 1984;
constexpr int kLastSchoolYear = 2048;
// The classification table's column of deciding words: most fit.
constexpr std::size_t kByWidth = 24;

// An empty result means either not given or not a date; `error` is written in the second case
// alone, so callers look at it.
std::optional<CivilDate> day_option(const std::optional<std::string>& given, std::string_view name,
                                    std::string& error) {
  if (!given) return std::nullopt;
  const std::string& text = *given;
  try {
    return parse_term_date(text);
  } catch (const TermDatesError& e) {
    error = std::string(name) + " " + text + ": " + e.what();
    return std::nullopt;
  }
}

}  // namespace

// The returned options write into `given` when the arguments are parsed, so it must outlive them.
// `own` is copied, not changed.
std::vector<BoundOption> with_term_options(std::span<const BoundOption> own,
                                           TermOptionArgs& given) {
  const std::array<BoundOption, 9> term = {
      value({"--start", 0, true, "DATE",
             "the schedule's first day, dd:mm:yy (default:\n"
             "1 September of the school year of the terms)"},
            given.start),
      value({"--year", 0, true, "YYYY",
             "the school year that begins in August or September\n"
             "YYYY; the schedule starts on the 1st of the month of\n"
             "its first term day"},
            given.year),
      value({"--nation", 0, true, "NATION",
             "england, wales, scotland or northern-ireland: whose\n"
             "bank holidays and school year (default: told from the\n"
             "file, else england)"},
            given.nation),
      value({"--from-date", 0, true, "DATE",
             "the year's first school day, where a file of\n"
             "closures alone does not tell it (with --to-date)"},
            given.from_date),
      value({"--to-date", 0, true, "DATE", "the year's last school day"}, given.to_date),
      flag({"--dtend-inclusive",
            0,
            false,
            {},
            "the file's all-day events end on their DTEND day\n"
            "(as some programs write them), not the day before"},
           given.dtend_inclusive),
      values({"--open", 0, true, "DATE[..DATE]",
              "a school day (or days) whatever the file says; give\n"
              "it again for more"},
             given.open),
      values({"--close", 0, true, "DATE[..DATE]", "a day (or days) closed whatever the file says"},
             given.close),
      flag({"--close-bank-holidays",
            0,
            false,
            {},
            "close the nation's bank holidays in a term (England\n"
            "and Wales close them always)"},
           given.close_bank_holidays),
  };
  std::vector<BoundOption> all(own.begin(), own.end());
  // The term options go in just before --help, so help and what follows it stay last. With no
  // --help in `own`, find_if gives the end and they are appended.
  const auto help = std::find_if(
      all.begin(), all.end(), [](const BoundOption& o) { return o.spec.name == kHelpOption.name; });
  all.insert(help, term.begin(), term.end());
  return all;
}

std::optional<CivilDate> start_date_option(const std::string& text, std::string& error) {
  try {
    if (text.size() == 8 && text[2] == ':' && text[5] == ':') {
      // "01:09:26" is rebuilt as "01/09/" and the year weekday_year gives for 26. std::stoi throws
      // on letters, as in "01:09:xx", which the second handler below turns into a message.
      const int yy = std::stoi(text.substr(6, 2));
      const std::string full =
          text.substr(0, 2) + "/" + text.substr(3, 2) + "/" + std::to_string(weekday_year(yy));
      return parse_term_date(full);
    }
    return parse_term_date(text);
  } catch (const TermDatesError& e) {
    error = "--start " + text + ": " + e.what();
  } catch (const std::exception&) {
    error = "--start " + text + ": not a date (dd:mm:yy)";
  }
  return std::nullopt;
}

// Returns a message when something is wrong and nothing on success. `out` is filled as the checks
// go, so it may be half filled when a message comes back.
std::optional<std::string> term_file_options(const TermOptionArgs& a, TermFileOptions& out) {
  out.read.dtend_inclusive = a.dtend_inclusive;
  out.year.close_bank_holidays = a.close_bank_holidays;
  std::string error;
  if (a.start && a.year) return "give --start or --year, not both";
  if (a.start) {
    out.year.start = start_date_option(*a.start, error);
    if (!out.year.start) return error;
  }
  if (a.year) {
    const std::string& text = *a.year;
    int y = 0;
    const bool digits =
        text.size() == 4 && text.find_first_not_of("0123456789") == std::string::npos;
    // Converted once the text is known to be four digits, so std::stoi cannot throw. "26" fails on
    // length, and "2049" on range.
    if (digits) y = std::stoi(text);
    if (!digits || y < kFirstSchoolYear || y > kLastSchoolYear)
      return "--year " + text + ": the year the school year starts in, " +
             std::to_string(kFirstSchoolYear) + " to " + std::to_string(kLastSchoolYear) +
             " (--year 2026 for 2026-27)";
    out.year.school_year = y;
    out.read.school_year = y;
  }
  if (a.nation) {
    const std::string& text = *a.nation;
    const auto nation = nation_named(text);
    if (!nation) return "--nation " + text + ": england, wales, scotland or northern-ireland";
    out.nation = *nation;
    out.year.nation = *nation;
  }
  for (const auto& [name, given] : {std::pair{"--open", &a.open}, {"--close", &a.close}})
    for (const std::string& text : *given) {
      // Without dots substr(0, npos) is the whole text and `last` equals `first`, so one day
      // becomes a range of one. In "A..B" dots is 1 and `last` starts at 3.
      const std::size_t dots = text.find("..");
      const std::string first = text.substr(0, dots);
      const std::string last = dots == std::string::npos ? first : text.substr(dots + 2);
      try {
        const CivilDate from = parse_term_date(first);
        const CivilDate to = parse_term_date(last);
        if (sys_days{from} > sys_days{to})
          return std::string(name) + " " + text + ": " + first + " is after " + last;
        (std::string_view(name) == "--open" ? out.year.open : out.year.close)
            .emplace_back(from, to);
      } catch (const TermDatesError& e) {
        return std::string(name) + " " + text + ": " + e.what();
      }
    }
  out.year.from_date = day_option(a.from_date, "--from-date", error);
  if (!error.empty()) return error;
  out.year.to_date = day_option(a.to_date, "--to-date", error);
  if (!error.empty()) return error;
  if (out.year.from_date.has_value() != out.year.to_date.has_value())
    return "--from-date and --to-date go together: the year's first and last school days";
  // Both are set or neither is by now, so testing one allows reading both. Equal days pass: a year
  // of one day.
  if (out.year.from_date && sys_days{*out.year.from_date} > sys_days{*out.year.to_date})
    return "--from-date " + term_date_text(*out.year.from_date) + " is after --to-date " +
           term_date_text(*out.year.to_date);
  return std::nullopt;
}

namespace {

std::string rows_report(const std::string& name, const std::vector<TermRow>& rows) {
  std::string out = name + ": how each line was read\n";
  char buf[96];
  std::snprintf(buf, sizeof buf, "  %5s  %-10s  %-10s  %-7s  %-24s  %s\n", "line", "from", "to",
                "class", "decided by", "the line's words");
  out += buf;
  for (const TermRow& r : rows) {
    const std::string line = r.line > 0 ? std::to_string(r.line) : "-";
    // The buffer takes the short columns. The reason and the line's words can be long and are
    // appended to `out`, since snprintf would cut them.
    std::snprintf(buf, sizeof buf, "  %5s  %-10s  %-10s  %-7s  ", line.c_str(),
                  term_date_text(r.from).c_str(), term_date_text(r.to).c_str(), r.kind.c_str());
    out += buf;
    std::string by = r.by.empty() ? "-" : r.by;
    // Padding is added when words follow, to line them up; without them it would leave trailing
    // blanks. std::max keeps resize from cutting a longer reason: 30 characters stay 30.
    if (!r.text.empty()) by.resize(std::max<std::size_t>(by.size(), kByWidth), ' ');
    out += by;
    if (!r.text.empty()) out += "  " + quoted_text(r.text);
    out += '\n';
  }
  return out;
}

}  // namespace

std::string term_year_report(const std::string& name, const TermYear& y) {
  std::string out = rows_report(name, y.rows);
  if (y.left_out > 0) {
    // A start of 1 September 2026 gives 1 September 2027 less a day, 31 August 2027. For 29
    // February 2028 the next year has no such day; sys_days counts on to 1 March, so the last day
    // is 28 February 2029.
    const CivilDate last{sys_days{(y.start.year() + years{1}) / y.start.month() / y.start.day()} -
                         days{1}};
    out += name + ": " + std::to_string(y.left_out) + (y.left_out == 1 ? " entry" : " entries") +
           " outside the school year " + term_date_text(y.start) + " to " + term_date_text(last) +
           " left out\n";
  }
  return out;
}

std::string term_dates_report(const std::string& name, const TermDates& dates) {
  std::vector<TermRow> rows;
  // TermRow is filled by position, so this order must follow its fields.
  for (const TermEntry& e : dates.entries)
    rows.push_back(
        {e.line, e.from, e.to, std::string(term_class_name(e.kind)), e.by, e.text, e.where});
  return rows_report(name, rows);
}

}  // namespace lampcom
