#include "commands/terms_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "model/blend_names.h"
#include "model/dos_names.h"
#include "model/file_layouts.h"
#include "model/name_check.h"
#include "model/school_periods.h"
#include "plan/plan_checks.h"
#include "plan/term_dates.h"
#include "plan/term_schedule.h"
#include "platform/command_args.h"
#include "platform/errors.h"
#include "platform/letter_case.h"
#include "platform/posix_disc.h"

namespace lampcom {
namespace {

constexpr std::array<OptionSpec, 8> kOptions = {{
    {"--output", 'o', true, "NAME",
     "the new file, in the current directory; the extension\n"
     ".MYY is made from the start date when it is left out"},
    {"--from", 0, true, "FILE", "take the switch tables from this control data file"},
    {"--tables", 0, true, "FILE", "take the switch tables from this partial switch table file"},
    {"--start", 0, true, "DATE",
     "the schedule's first day (default: 1 September before\n"
     "the first period)"},
    {"--profile", 0, true, "LIST", "the table for Monday to Sunday (default 1,1,1,1,1,0,0)"},
    {"--force", 0, false, {}, "replace an existing file"},
    {"--dry-run", 0, false, {}, "show what would be made; write nothing"},
    {"--help", 'h', false, {}, "print this text and exit"},
}};

const std::string kUsage = help_text(
    "Usage: lampcom terms DATES -o NAME[.MYY] (--from FILE.MYY | --tables FILE.TBL)\n"
    "                     [--start dd:mm:yy] [--profile 1,1,1,1,1,0,0] [--force] [--dry-run]\n"
    "\n"
    "Makes a control data file for a school year from its term dates. DATES is a\n"
    "table (CSV or tab-separated: FROM,TO of each open period, dates as dd/mm/yyyy\n"
    "or yyyy-mm-dd, a third column \"closed\" for days shut inside them) or an\n"
    "iCalendar file (.ics) of all-day events.\n"
    "\n",
    kOptions,
    "\n"
    "Exit status: 0 made and checked clean, 1 made but the checks found something,\n"
    "2 nothing made (the reason on standard error).\n");

constexpr std::size_t kControlDataBytes = kControlDataFileSize - 1;  // without its mark
constexpr std::size_t kSwitchTableBytes = kPartialSwitchTableFileSize - 1;

struct TermsArgs {
  std::string dates;
  std::string output;
  std::optional<std::string> from;
  std::optional<std::string> tables;
  std::optional<std::string> start;
  std::optional<std::string> profile;
  bool force = false;
  bool dry_run = false;
};

// A one-line refusal: the command ends with status 2 and writes nothing.
struct Refusal {
  std::string message;
};

// A command line that does not say what to make: a usage error, status 2.
struct UsageProblem {
  std::string message;
};

std::optional<std::string> given(const ParsedArgs& p, std::string_view option) {
  if (!p.has(option)) return std::nullopt;
  return p.value(option);
}

TermsArgs terms_args(const ParsedArgs& p) {
  if (p.operands.size() != 1)
    throw UsageProblem{p.operands.empty()
                           ? "no DATES file given"
                           : "one DATES file only, not " + std::to_string(p.operands.size())};
  TermsArgs a;
  a.dates = p.operands.front();
  a.output = p.value("--output");
  a.from = given(p, "--from");
  a.tables = given(p, "--tables");
  a.start = given(p, "--start");
  a.profile = given(p, "--profile");
  a.force = p.has("--force");
  a.dry_run = p.has("--dry-run");
  if (a.output.empty()) throw UsageProblem{"-o NAME is needed: the file to make"};
  if (a.from.has_value() == a.tables.has_value())
    throw UsageProblem{"the switch tables come from --from FILE or --tables FILE.TBL: give one"};
  return a;
}

WeekProfile parse_profile(const std::string& text) {
  WeekProfile p{};
  std::size_t n = 0, from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    const std::string part = text.substr(from, comma == std::string::npos ? comma : comma - from);
    if (n >= p.size() || part.size() != 1 || part[0] < '0' || part[0] > '4')
      throw Refusal{"--profile " + text + ": seven tables 0-4, Monday to Sunday, as 1,1,1,1,1,0,0"};
    p[n++] = part[0] - '0';
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (n != p.size())
    throw Refusal{"--profile " + text + ": seven tables 0-4, Monday to Sunday, as 1,1,1,1,1,0,0"};
  return p;
}

// dd:mm:yy as the program writes dates (years below 50 in the 2000s, as its
// date keys have them), or the forms of the tables.
CivilDate parse_start(const std::string& text) {
  try {
    if (text.size() == 8 && text[2] == ':' && text[5] == ':') {
      const int yy = std::stoi(text.substr(6, 2));
      const std::string full = text.substr(0, 2) + "/" + text.substr(3, 2) + "/" +
                               std::to_string(yy < 50 ? 2000 + yy : 1900 + yy);
      return parse_term_date(full);
    }
    return parse_term_date(text);
  } catch (const TermDatesError& e) {
    throw Refusal{"--start " + text + ": " + e.what()};
  } catch (const std::exception&) {
    throw Refusal{"--start " + text + ": not a date (dd:mm:yy)"};
  }
}

std::string host_name(const std::string& directory, const std::string& name) {
  return name.starts_with('/') || directory.empty() || directory == "." ? name
                                                                        : directory + "/" + name;
}

// At most `limit` bytes of a file; a longer one is refused, and so is
// anything that is not a plain file.
std::vector<std::uint8_t> read_input(const std::string& directory, const std::string& name,
                                     std::size_t limit) {
  const std::string path = host_name(directory, name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Refusal{name + ": " + std::strerror(errno)};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw Refusal{name + ": not a file"};
  }
  std::vector<std::uint8_t> bytes(limit + 1);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      throw Refusal{name + ": " + std::strerror(err)};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > limit) throw Refusal{name + ": larger than " + std::to_string(limit) + " bytes"};
  bytes.resize(got);
  return bytes;
}

SwitchRecords records_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  SwitchRecords records{};
  for (std::size_t t = 0; t < records.size(); ++t)
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset + t * kRecordSize), kRecordSize,
                records[t].begin());
  return records;
}

// The tables of a control data file (its four records, as they are) or of
// a partial switch table file.
SwitchRecords read_tables(const std::string& directory, const TermsArgs& a) {
  if (a.from) {
    const auto bytes = read_input(directory, *a.from, kControlDataFileSize);
    if (bytes.size() < kControlDataBytes)
      throw Refusal{*a.from + ": not a control data file (" + std::to_string(bytes.size()) +
                    " bytes; one has " + std::to_string(kControlDataFileSize) + ")"};
    return records_at(bytes, kScheduleBlockSize);
  }
  const auto bytes = read_input(directory, *a.tables, kPartialSwitchTableFileSize);
  if (bytes.size() < kSwitchTableBytes)
    throw Refusal{*a.tables + ": not a partial switch table file (" + std::to_string(bytes.size()) +
                  " bytes; one has " + std::to_string(kPartialSwitchTableFileSize) + ")"};
  return records_at(bytes, 0);
}

// NAME or NAME.MYY, in the current directory, with the extension the start
// date gives: the name the program's own builds would give the file.
std::string output_name(const std::string& typed, const std::string& start_date_text) {
  const std::string extension = start_date_extension(start_date_text);
  if (typed.find('/') != std::string::npos)
    throw Refusal{"-o " + typed + ": the file is made in the current directory; give a name only"};
  std::string name = upper(typed);
  const auto dot = name.find('.');
  if (dot == std::string::npos) name += extension;
  const std::string base = name.substr(0, name.find('.'));
  const std::string given = name.substr(name.find('.'));
  if (base.empty() || base.size() > 8 || !is_dos_name(base))
    throw Refusal{"-o " + typed + ": a name of 1 to 8 letters and digits, as abcdefgh" + extension};
  if (given != extension)
    throw Refusal{"-o " + typed + ": the schedule starts " + start_date_text +
                  ", so the file is named " + base + extension};
  if (!name_check(name) || !is_dos_name(name)) throw Refusal{"-o " + typed + ": not a file name"};
  return name;
}

void print_made(std::ostream& out, const std::string& name, const TermSchedule& made,
                const WeekProfile& profile) {
  const ControlData& d = made.data;
  out << name << ": the year from " << d.start_date_text << ", BST " << d.bst_date_text << ", GMT "
      << d.gmt_date_text << ", week profile";
  for (std::size_t i = 0; i < profile.size(); ++i) out << (i ? "," : " ") << profile[i];
  out << '\n';
  // As the FROM/TO extraction prints them.
  if (const auto start = real_start_date(d.start_date_text))
    for (const SchoolPeriod& p : school_periods(d, *start))
      out << period_from_text(p.from) << period_paper_to_text(p.to) << '\n';
}

int run(const TermsArgs& a, const std::string& directory, std::ostream& out) {
  const auto raw = read_input(directory, a.dates, kLargestDatesFile);
  const std::string_view text(reinterpret_cast<const char*>(raw.data()), raw.size());
  TermDates dates;
  std::optional<CivilDate> start;
  if (a.start) start = parse_start(*a.start);
  const WeekProfile profile = a.profile ? parse_profile(*a.profile) : kSchoolWeek;
  const SwitchRecords records = read_tables(directory, a);
  TermSchedule made;
  try {
    dates = read_term_dates(text);
    made = build_term_schedule(dates, start, profile, records);
  } catch (const TermDatesError& e) {
    throw Refusal{a.dates + ": " + e.what()};
  }
  const std::string name = output_name(a.output, made.data.start_date_text);
  PosixDisc disc(directory);
  if (!a.dry_run && !a.force && disc.exists(name))
    throw Refusal{name + " exists: give --force to replace it"};

  for (const auto& i : dates.ignored) out << a.dates << ": ignored " << i << '\n';
  print_made(out, name, made, profile);
  const std::vector<std::uint8_t> bytes = control_data_file_bytes(made.data);
  if (a.dry_run) {
    out << name << ": not written (--dry-run)\n";
  } else {
    try {
      disc.write_file(name, bytes);
    } catch (const DiscError& e) {
      throw Refusal{name + ": " + e.what()};
    }
    out << name << ": written, " << bytes.size() << " bytes\n";
  }
  std::vector<std::string> findings;
  try {
    findings = check_plan(name, bytes, CheckOptions{});
  } catch (const std::exception& e) {
    // The file is made; that it could not be checked is itself a finding.
    findings.push_back(std::string("the checks could not run: ") + e.what());
  }
  for (const auto& f : findings) out << name << ": " << f << '\n';
  return findings.empty() ? 0 : 1;
}

}  // namespace

int terms_command(std::span<const std::string_view> args, const std::string& directory,
                  std::ostream& out, std::ostream& err) {
  const ParsedArgs p = parse_args(args, kOptions);
  if (auto status = usage_or_help(p, "terms", kUsage, out, err)) return *status;
  try {
    return run(terms_args(p), directory, out);
  } catch (const UsageProblem& u) {
    return usage_error("terms", u.message, err);
  } catch (const Refusal& r) {
    err << "lampcom terms: " << r.message << '\n';
    return 2;
  } catch (const std::exception& e) {
    // Nothing was written: the save is the last step that can fail.
    err << "lampcom terms: " << e.what() << '\n';
    return 2;
  }
}

int run_terms_command(std::span<const std::string_view> args) {
  const int status = terms_command(args, ".", std::cout, std::cerr);
  std::cout.flush();
  return status;
}

}  // namespace lampcom
