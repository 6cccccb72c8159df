/*
 * Reads a zone's TZ text into a ZoneRule and works out the UTC moments at which that rule changes
 * the offset in a given year. parse_zone_rule drives a Parser from left to right; its methods
 * consume their part of the text or throw through refuse, so the order of the calls is the
 * grammar. rule_transitions then takes the finished rule, gets each day's start from
 * local_midnight and turns the local time into UTC.
 */
#include "plan/zone_rule.h"

#include <cctype>
#include <chrono>
#include <stdexcept>
#include <string>

namespace lampcom {
namespace {

using namespace std::chrono;

[[noreturn]] void refuse(std::string_view text) {
  throw std::runtime_error("the zone's rule '" + std::string(text) + "' cannot be read");
}

// Keeps a view of the text, not a copy: the text must outlive the parser.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  bool done() const { return pos_ == text_.size(); }
  bool next_is(char c) const { return !done() && text_[pos_] == c; }
  bool next_starts_number() const {
    return !done() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) ||
                       text_[pos_] == '+' || text_[pos_] == '-');
  }
  void expect(char c) {
    if (!next_is(c)) refuse(text_);
    ++pos_;
  }

  // "GMT", or "<+0330>" in angle brackets.
  void name() {
    // Counts the characters of the name without its brackets.
    std::size_t length = 0;
    if (next_is('<')) {
      ++pos_;
      while (!done() && text_[pos_] != '>') ++pos_, ++length;
      expect('>');
    } else {
      while (!done() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_, ++length;
    }
    if (length < 3) refuse(text_);
  }

  // Stops after `max_digits`, which also keeps the value small; a digit too many is left for the
  // next step to trip over.
  int digits(int max_digits) {
    int v = 0, n = 0;
    while (n < max_digits && !done() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
      v = v * 10 + (text_[pos_++] - '0'), ++n;
    if (n == 0) refuse(text_);
    return v;
  }

  // [+-]hh[:mm[:ss]] in seconds; hours up to `max_hours`.
  std::int32_t hms(int max_hours) {
    int sign = 1;
    // The sign is kept apart from the hours so that it covers the minutes too: "-10:30" is -37800,
    // and "-0:30" is -1800, not 1800.
    if (next_is('+') || next_is('-')) sign = text_[pos_++] == '-' ? -1 : 1;
    const int h = digits(3);
    int m = 0, s = 0;
    if (next_is(':')) ++pos_, m = digits(2);
    if (next_is(':')) ++pos_, s = digits(2);
    if (h > max_hours || m > 59 || s > 59) refuse(text_);
    return sign * (h * 3600 + m * 60 + s);
  }

  RuleDay day() {
    RuleDay d;
    if (next_is('M')) {
      ++pos_;
      d.form = RuleDay::Form::kMonthWeekDay;
      d.month = digits(2);
      expect('.');
      d.week = digits(1);
      expect('.');
      d.weekday = digits(1);
      if (d.month < 1 || d.month > 12 || d.week < 1 || d.week > 5 || d.weekday > 6) refuse(text_);
    } else if (next_is('J')) {
      ++pos_;
      d.form = RuleDay::Form::kJulian;
      d.number = digits(3);
      if (d.number < 1 || d.number > 365) refuse(text_);
    } else {
      d.form = RuleDay::Form::kZeroBased;
      d.number = digits(3);
      if (d.number > 365) refuse(text_);
    }
    // Without a '/' the time stays at RuleDay's 02:00. A negative time, or one past 24 hours,
    // moves the change to another day.
    if (next_is('/')) ++pos_, d.time = hms(167);
    return d;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The local midnight the rule's day begins, as seconds of a local clock that
// counts from 1970-01-01 00:00.
std::int64_t local_midnight(const RuleDay& d, int y) {
  const year yr{y};
  sys_days day;
  switch (d.form) {
    case RuleDay::Form::kJulian:
      // J60 is 1 March in every year: 59 days after 1 January, or 60 in a leap year, where 29
      // February is stepped over.
      day = sys_days{yr / January / 1} + days{d.number - 1 + (yr.is_leap() && d.number >= 60)};
      break;
    case RuleDay::Form::kZeroBased:
      day = sys_days{yr / January / 1} + days{d.number};
      break;
    case RuleDay::Form::kMonthWeekDay: {
      const month m{static_cast<unsigned>(d.month)};
      const weekday wd{static_cast<unsigned>(d.weekday)};  // 0 is Sunday
      // Week 5 can't be used as an index: in a month with only four such weekdays the date would
      // run into the next month.
      day = d.week == 5 ? sys_days{yr / m / wd[last]}
                        : sys_days{yr / m / wd[static_cast<unsigned>(d.week)]};
      break;
    }
  }
  return sys_seconds{day}.time_since_epoch().count();
}

}  // namespace

ZoneRule parse_zone_rule(std::string_view text) {
  Parser p(text);
  ZoneRule rule;
  p.name();
  // POSIX counts hours west of Greenwich; the zone files count east.
  rule.standard_offset = -p.hms(24);
  if (p.done()) return rule;
  p.name();
  // Summer time is one hour ahead of standard unless the text gives its own offset.
  ZoneRule::Summer summer{rule.standard_offset + 3600, {}, {}};
  if (p.next_starts_number()) summer.offset = -p.hms(24);
  // Without its days the summer time would be the C library's guess.
  p.expect(',');
  summer.start = p.day();
  p.expect(',');
  summer.end = p.day();
  if (!p.done()) refuse(text);
  rule.summer = summer;
  return rule;
}

// For "GMT0BST,M3.5.0/1,M10.5.0" in 2024, summer starts on 31 March at 01:00 - 0 = 01:00 UTC and
// ends on 27 October at 02:00 - 1 hour = 01:00 UTC.
std::vector<ZoneTransition> rule_transitions(const ZoneRule& rule, int year) {
  if (!rule.summer) return {};
  const ZoneRule::Summer& s = *rule.summer;
  // Each day's time is on the clock in force before the change.
  ZoneTransition start{local_midnight(s.start, year) + s.start.time - rule.standard_offset,
                       s.offset};
  ZoneTransition end{local_midnight(s.end, year) + s.end.time - s.offset, rule.standard_offset};
  // South of the equator summer ends (say in April) before it starts (in October) within one
  // calendar year.
  if (end.at < start.at) return {end, start};
  return {start, end};
}

}  // namespace lampcom
