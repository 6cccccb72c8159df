/*
 * Turns term dates already read into the name and bytes of a control data file, and gathers what
 * was doubtful on the way. make_term_plan settles the nation, resolves and judges the year, builds
 * the schedule from it and names the file last, because the extension comes from the schedule's
 * start date. Trouble with the dates leaves as PlanRefusal and makes no plan; trouble in the
 * closing checks becomes a finding of a plan that still stands.
 */
#include "commands/term_plan.h"

#include <algorithm>

#include "model/blend_names.h"
#include "model/dos_names.h"
#include "model/file_layouts.h"
#include "model/name_check.h"
#include "plan/plan_checks.h"
#include "terms/nation_words.h"
#include "terms/term_dates.h"
#include "terms/term_year.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {}  // namespace

SwitchRecords tables_of_control_data(const std::vector<std::uint8_t>& bytes,
                                     const std::string& name) {
  // A lower bound, not an exact size: bytes after the first kControlDataBytes do not matter here.
  // It must come before the image is taken, whose result is dereferenced without a test.
  if (bytes.size() < kControlDataBytes)
    throw PlanRefusal(name + ": not a control data file (" + std::to_string(bytes.size()) +
                      " bytes; one has " + std::to_string(kControlDataFileSize) + ")");
  return control_data_image(bytes)->records;
}

SwitchRecords tables_of_switch_table_file(const std::vector<std::uint8_t>& bytes,
                                          const std::string& name) {
  if (bytes.size() < kRecordsSize)
    throw PlanRefusal(name + ": not a partial switch table file (" + std::to_string(bytes.size()) +
                      " bytes; one has " + std::to_string(kPartialSwitchTableFileSize) + ")");
  return *partial_switch_table_records(bytes);
}

std::string plan_file_name(const std::string& typed, const std::string& start_date_text,
                           const std::string& option) {
  const std::string extension = start_date_extension(start_date_text);
  if (typed.find('/') != std::string::npos)
    throw PlanRefusal(option + ": the file is made in the current directory; give a name only");
  // Upper case comes before the comparison with the extension, so with a start date that gives
  // .926 both "north" and "north.926" become NORTH.926.
  std::string name = upper(typed);
  const auto dot = name.find('.');
  if (dot == std::string::npos) name += extension;
  const std::string base = name.substr(0, name.find('.'));
  // Cut at the first dot, so NORTH.926.X gives ".926.X" here and is refused as the wrong
  // extension.
  const std::string given = name.substr(name.find('.'));
  if (base.empty() || base.size() > 8 || !is_dos_name(base))
    throw PlanRefusal(option + ": a name of 1 to 8 letters and digits, as abcdefgh" + extension);
  if (given != extension)
    throw PlanRefusal(option + ": the schedule starts " + start_date_text +
                      ", so the file is named " + base + extension);
  if (!name_check(name) || !is_dos_name(name)) throw PlanRefusal(option + ": not a file name");
  return name;
}

TermPlan make_term_plan(const TermDates& dates, const std::string& dates_name,
                        const TermFileOptions& given, const WeekProfile& profile,
                        const SwitchRecords& records, const std::string& typed, bool checked) {
  TermPlan plan;
  // The steps below work on a copy; the caller's dates stay as they were read, and terms_command
  // still prints them after a refusal.
  TermDates read = dates;
  try {
    TermYearOptions options = given.year;
    if (given.nation) {
      options.nation = *given.nation;
      plan.nation_line = std::string(nation_title(options.nation)) + " (--nation)";
    } else if (dates.nation) {
      options.nation = *dates.nation;
      plan.nation_line = std::string(nation_title(options.nation)) +
                         ", told by the file's words (\"" + dates.nation_by +
                         "\"); give --nation if it is not";
    } else {
      options.nation = Nation::kEngland;
      plan.nation_line =
          "England (the file does not tell; give --nation for Wales, Scotland or Northern Ireland)";
    }
    // A refusing finding ends the plan before a year is resolved, which is why page_findings can
    // be shown later as mere findings.
    for (const PageFinding& f : dates.findings)
      if (f.refuse) throw TermDatesError(f.where + ": " + f.text);
    close_nation_holidays(read, options.nation);
    // The order matters: the nation's holidays go into the dates before the year is resolved from
    // them, the safe readings work on that year, and the judgement sees the outcome of both.
    plan.year = resolve_term_year(read, options);
    take_safe_readings(read, options, plan.year);
    plan.judgement = judge_year(plan.year, read, options.nation);
    plan.made = build_term_schedule(plan.year, profile, records);
    plan.nation = options.nation;
  } catch (const TermDatesError& e) {
    throw PlanRefusal(dates_name + ": " + e.what());
  }
  plan.page_findings = read.findings;
  // Named outside the try, so that a refused name speaks of the -o option and is not put down to
  // the dates file.
  plan.name = plan_file_name(typed, plan.made.data.start_date_text, "-o " + typed);
  plan.bytes = control_data_file_bytes(plan.made.data);
  // Unchecked, the plan has an empty checks list, so clean() then speaks for the dates and the
  // year alone.
  if (!checked) return plan;
  try {
    CheckOptions check;
    check.nation = plan.nation;
    // Scottish and Northern Irish schools keep the bank holidays their page
    // does not close.
    check.bank_holidays = plan.nation == Nation::kEngland || plan.nation == Nation::kWales ||
                          given.year.close_bank_holidays;
    plan.checks = check_plan(plan.name, plan.bytes, check);
  } catch (const std::exception& e) {
    // The file can be made; that it could not be checked is itself a finding.
    plan.checks.push_back(std::string("the checks could not run: ") + e.what());
  }
  return plan;
}

// judgement.left_out is not counted here: terms_command prints those lines, but they do not change
// its exit status.
bool TermPlan::clean() const {
  return checks.empty() && year.doubts.empty() && page_findings.empty() &&
         judgement.findings.empty();
}

std::vector<std::string> TermPlan::finding_lines(const std::string& dates_name) const {
  std::vector<std::string> lines;
  for (const auto& d : year.doubts) lines.push_back(dates_name + ": " + d);
  for (const PageFinding& f : page_findings)
    lines.push_back(dates_name + ": " + f.where + ": " + f.text);
  for (const YearFinding& f : judgement.findings) lines.push_back(dates_name + ": " + f.text);
  for (const auto& f : checks) lines.push_back(name + ": " + f);
  return lines;
}

}  // namespace lampcom
