#include "plan/term_calendar_ics.h"

#include <libical/ical.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/letter_case.h"

namespace lampcom {
namespace {

using namespace std::chrono;

enum class Kind { kOpen, kClosed, kNeither };

struct SummaryWord {
  std::string_view words;  // lower case, words separated by one blank
  Kind kind;
};

// The words an event's summary is matched against, as whole words, without
// regard to case or punctuation ("Half-term" is "half term"). The closed
// words are tried first, since "half term" names a term as well.
constexpr std::array<SummaryWord, 12> kSummaryWords = {{
    {"half term", Kind::kClosed},
    {"halfterm", Kind::kClosed},
    {"holiday", Kind::kClosed},
    {"holidays", Kind::kClosed},
    {"inset", Kind::kClosed},
    {"training day", Kind::kClosed},
    {"training days", Kind::kClosed},
    {"closure", Kind::kClosed},
    {"closed", Kind::kClosed},
    {"closes", Kind::kClosed},
    {"term", Kind::kOpen},
    {"terms", Kind::kOpen},
}};

// " half term autumn " from "Half-Term (Autumn)": lower case, every run of
// other characters one blank, with a blank at either end.
std::string normalised(std::string_view text) {
  std::string out = " ";
  for (char c : text) {
    const char l = lower(c);
    if ((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9')) {
      out += l;
    } else if (out.back() != ' ') {
      out += ' ';
    }
  }
  if (out.back() != ' ') out += ' ';
  return out;
}

Kind kind_of(std::string_view summary) {
  const std::string text = normalised(summary);
  for (Kind kind : {Kind::kClosed, Kind::kOpen})
    for (const auto& w : kSummaryWords)
      if (w.kind == kind && text.find(" " + std::string(w.words) + " ") != std::string::npos)
        return kind;
  return Kind::kNeither;
}

// Freeing the root frees the whole tree, so the calendar, event and property pointers used below
// are borrowed and must not outlive it.
struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// The line of each BEGIN:VEVENT, in order: libical keeps the events in the
// order of the file but not their lines.
std::vector<int> event_lines(std::string_view text) {
  std::vector<int> lines;
  int line = 1;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    std::string_view row = text.substr(from, end - from);
    while (!row.empty() && (row.back() == '\r' || row.back() == ' ')) row.remove_suffix(1);
    if (normalised(row) == " begin vevent ") lines.push_back(line);
    from = end + 1;
    ++line;
  }
  return lines;
}

// A summary in a message of one line: no line ends (libical has turned a
// "\\n" into one), and not too long to read.
std::string quoted(const std::string& summary) {
  constexpr std::size_t kLongest = 60;
  std::string text;
  for (char c : summary) text += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return "\"" + text + "\"";
}

std::string time_form(icalproperty* p, const icaltimetype& t) {
  std::string text = icaltime_as_ical_string(t);
  if (icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER))
    text += std::string(" (TZID=") + icalparameter_get_tzid(tz) + ")";
  else if (icaltime_is_utc(t))
    text += " (UTC)";
  return text;
}

// A date of an all-day event that the calendar has and the program can hold.
CivilDate whole_day(const icaltimetype& t, const std::string& at) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  try {
    return parse_term_date(buf);
  } catch (const TermDatesError& e) {
    throw TermDatesError(at + e.what());
  }
}

// Gives the first error libical attached to the event, which may concern another property than the
// one being asked about.
std::string first_error(icalcomponent* event) {
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_XLICERROR_PROPERTY))
    if (const char* text = icalproperty_get_xlicerror(p)) return text;
  return {};
}

// The span of one all-day event that names a term or a closure.
TermSpan span_of(icalcomponent* event, Kind kind, const std::string& summary,
                 const std::string& at) {
  const std::string what = at + "event " + quoted(summary);
  icalproperty* start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
  if (start == nullptr) {
    const std::string error = first_error(event);
    throw TermDatesError(what + " has no DTSTART" + (error.empty() ? "" : " (" + error + ")"));
  }
  // libical drops a property it cannot read and says so: a term without its
  // DTEND would silently become one day.
  if (const std::string error = first_error(event); !error.empty())
    throw TermDatesError(what + ": " + error);
  const icaltimetype from = icalproperty_get_dtstart(start);
  if (icaltime_is_null_time(from)) throw TermDatesError(what + " has a DTSTART that is not a date");
  if (!from.is_date)
    throw TermDatesError(what + " starts at a time of day, " + time_form(start, from) +
                         ", not on a whole day: give terms and closures as all-day events "
                         "(DTSTART;VALUE=DATE)");
  if (icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) ||
      icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY))
    throw TermDatesError(what + " repeats (RRULE or RDATE): give each span as an event");
  TermSpan span;
  span.closed = kind == Kind::kClosed;
  span.from = whole_day(from, what + ": ");
  span.to = span.from;
  if (icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
    const icaltimetype until = icalproperty_get_dtend(end);
    if (icaltime_is_null_time(until) || !until.is_date)
      throw TermDatesError(what + " starts on a whole day but ends at a time of day, " +
                           time_form(end, until));
    // An all-day event ends before its DTEND.
    span.to = CivilDate{sys_days{whole_day(until, what + ": ")} - days{1}};
  } else if (icalproperty* length =
                 icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
    const icaldurationtype d = icalproperty_get_duration(length);
    if (d.is_neg || d.hours || d.minutes || d.seconds || d.days + d.weeks * 7 == 0)
      throw TermDatesError(what + " lasts " + icaldurationtype_as_ical_string(d) +
                           ": an all-day event lasts whole days");
    span.to = CivilDate{sys_days{span.from} + days{d.days + d.weeks * 7 - 1}};
  }
  if (sys_days{span.to} < sys_days{span.from})
    throw TermDatesError(what + " ends (DTEND " +
                         term_date_text(CivilDate{sys_days{span.to} + days{1}}) +
                         ") before it starts (" + term_date_text(span.from) + ")");
  return span;
}

// The root is the calendar itself when the text holds one; libical puts several under a common
// parent, whose children are then gathered. The pointers still belong to the root.
std::vector<icalcomponent*> calendars_in(icalcomponent* root) {
  if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) return {root};
  std::vector<icalcomponent*> out;
  for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
       c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
    out.push_back(c);
  return out;
}

}  // namespace

TermDates read_term_calendar(std::string_view raw) {
  const std::string text(checked_text(raw));
  // libical would otherwise end the program on a fault in the file.
  icalerror_set_errors_are_fatal(0);
  const std::unique_ptr<icalcomponent, ComponentFree> root(icalparser_parse_string(text.c_str()));
  icalerror_clear_errno();
  if (!root) throw TermDatesError("not an iCalendar file that libical can read");
  const std::vector<icalcomponent*> calendars = calendars_in(root.get());
  std::size_t events = 0;
  for (icalcomponent* calendar : calendars)
    events +=
        static_cast<std::size_t>(icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT));
  // When libical has dropped an event it could not read, the lines no longer
  // match the events: no line is better than a wrong one.
  std::vector<int> lines = event_lines(text);
  if (lines.size() != events) lines.clear();
  TermDates dates;
  std::size_t index = 0;
  for (icalcomponent* calendar : calendars) {
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
      const int line = index < lines.size() ? lines[index] : 0;
      ++index;
      const std::string at = line > 0 ? "line " + std::to_string(line) + ": " : "";
      const char* s = icalcomponent_get_summary(event);
      const std::string summary = s ? s : "";
      const Kind kind = kind_of(summary);
      if (kind == Kind::kNeither) {
        dates.ignored.push_back(at + quoted(summary));
        continue;
      }
      if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
        dates.ignored.push_back(at + quoted(summary) + " (cancelled)");
        continue;
      }
      TermSpan span = span_of(event, kind, summary, at);
      span.line = line;
      dates.spans.push_back(span);
    }
  }
  if (index == 0) throw TermDatesError("an iCalendar file without events (VEVENT)");
  return dates;
}

}  // namespace lampcom
