#include "terms/term_calendar_ics.h"

#include <libical/ical.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "text/letter_case.h"
namespace lampcom {
namespace {

using namespace std::chrono;

// The zone of the schools whose calendars are read: an all-day event that
// Outlook wrote in UTC is midnight here.
constexpr const char* kSchoolZone = "Europe/London";

struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// What the file itself has of each VEVENT: the line of its BEGIN and the
// names of the properties written in it (not in its alarms). libical keeps
// the events in the order of the file but neither their lines nor the
// properties it dropped as unreadable.
struct RawEvent {
  int line = 0;
  std::set<std::string> properties;
};

std::vector<RawEvent> raw_events(std::string_view text) {
  std::vector<RawEvent> events;
  int line = 1;
  int depth = 0;  // 1 in an event, more in a component inside it
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    std::string_view row = text.substr(from, end - from);
    from = end + 1;
    const int this_line = line++;
    if (!row.empty() && (row.front() == ' ' || row.front() == '\t')) continue;  // folded
    while (!row.empty() && (row.back() == '\r' || row.back() == ' ')) row.remove_suffix(1);
    const std::string name = upper(row.substr(0, row.find_first_of(";:")));
    const std::string value = upper(row.substr(std::min(row.size(), row.find(':') + 1)));
    if (name == "BEGIN" && value == "VEVENT" && depth == 0) {
      events.push_back({this_line, {}});
      depth = 1;
    } else if (depth > 0 && name == "BEGIN") {
      ++depth;
    } else if (depth > 0 && name == "END") {
      --depth;
    } else if (depth == 1) {
      events.back().properties.insert(name);
    }
  }
  return events;
}

std::string time_form(icalproperty* p, const icaltimetype& t) {
  std::string text = icaltime_as_ical_string(t);
  if (icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER))
    text += std::string(" (TZID=") + icalparameter_get_tzid(tz) + ")";
  else if (icaltime_is_utc(t))
    text += " (UTC)";
  return text;
}

std::string first_error(icalcomponent* event) {
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_XLICERROR_PROPERTY))
    if (const char* text = icalproperty_get_xlicerror(p)) return text;
  return {};
}

bool all_day_flag(icalcomponent* event) {
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
    const char* name = icalproperty_get_x_name(p);
    const char* value = icalproperty_get_value_as_string(p);
    if (name && value && upper(name) == "X-MICROSOFT-CDO-ALLDAYEVENT" && upper(value) == "TRUE")
      return true;
  }
  return false;
}

bool midnight(const icaltimetype& t) {
  return !t.is_date && t.hour == 0 && t.minute == 0 && t.second == 0;
}

CivilDate date_of(const icaltimetype& t) {
  return CivilDate{year{t.year}, month{static_cast<unsigned>(t.month)},
                   day{static_cast<unsigned>(t.day)}};
}

// A date of an event that matters: one the calendar has and the program
// can hold.
CivilDate held_day(const icaltimetype& t, const std::string& what) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  try {
    return parse_term_date(buf);
  } catch (const TermDatesError& e) {
    throw TermDatesError(what + ": " + e.what());
  }
}

// The school day a closure at times of day must cover to close the day: no
// school opens to pupils before 09:15 is over or sends them home before
// 15:00 on a full day.
constexpr int kSchoolDayOpensBy = 9 * 60 + 15;
constexpr int kSchoolDayClosesFrom = 15 * 60;

// From no later than the school's opening to no earlier than its home
// time, in the school's zone.
bool covers_school_day(icaltimetype from, icaltimetype until) {
  if (icaltime_is_utc(from))
    if (icaltimezone* london = icaltimezone_get_builtin_timezone(kSchoolZone)) {
      from = icaltime_convert_to_zone(from, london);
      until = icaltime_convert_to_zone(until, london);
    }
  return from.hour * 60 + from.minute <= kSchoolDayOpensBy &&
         until.hour * 60 + until.minute >= kSchoolDayClosesFrom;
}

std::string clock_of(const icaltimetype& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  return buf;
}

// One event as an entry: its days and what its words say.
TermEntry entry_of(icalcomponent* event, const RawEvent* raw, const TermReadOptions& options) {
  TermEntry e;
  e.line = raw ? raw->line : 0;
  const std::string at = e.line > 0 ? "line " + std::to_string(e.line) + ": " : "";
  const char* s = icalcomponent_get_summary(event);
  e.text = s ? s : "";
  for (char& c : e.text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  const std::string what = at + "event " + quoted_text(e.text);
  TermWords w = classify_term_words(e.text);
  if (e.text.empty()) w = {TermClass::kUnknown, false, false, "no SUMMARY"};
  e.kind = w.kind;
  e.closure = w.closure;
  e.season = w.season;
  e.by = w.by;
  const bool matters = e.kind != TermClass::kNote;

  // libical drops a property it cannot read and says so: a term without
  // its DTEND would silently become one day. An empty LOCATION does not
  // matter.
  auto lost = [&](const char* name, icalproperty_kind kind) {
    if (raw && raw->properties.contains(name) && !icalcomponent_get_first_property(event, kind)) {
      const std::string error = first_error(event);
      throw TermDatesError(what + ": its " + name + " cannot be read" +
                           (error.empty() ? "" : " (" + error + ")") + ": write it as " + name +
                           ";VALUE=DATE:yyyymmdd");
    }
  };
  lost("DTSTART", ICAL_DTSTART_PROPERTY);
  icalproperty* start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
  if (start == nullptr)
    throw TermDatesError(what +
                         " has no DTSTART: every event needs its day, "
                         "DTSTART;VALUE=DATE:yyyymmdd");
  if (matters) {
    lost("DTEND", ICAL_DTEND_PROPERTY);
    lost("DURATION", ICAL_DURATION_PROPERTY);
  }
  if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
    e.kind = TermClass::kNote;
    e.by = "cancelled";
  }
  icaltimetype from = icalproperty_get_dtstart(start);
  if (icaltime_is_null_time(from))
    throw TermDatesError(what +
                         " has a DTSTART that is not a date: write DTSTART;VALUE=DATE:yyyymmdd");

  // Where it ends: DTEND, or DTSTART and DURATION, or (none) where it began.
  icaltimetype until = icaltime_null_time();
  icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
  if (end) {
    until = icalproperty_get_dtend(end);
  } else if (icalproperty* length =
                 icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
    const icaldurationtype d = icalproperty_get_duration(length);
    const bool part_days = d.hours || d.minutes || d.seconds;
    if ((d.is_neg || (from.is_date && part_days)) && e.kind != TermClass::kNote)
      throw TermDatesError(what + " lasts " + icaldurationtype_as_ical_string(d) +
                           ": an all-day event lasts whole days, P1D for one day");
    until = icaltime_add(from, d);
  }
  const bool has_end = !icaltime_is_null_time(until);
  auto hold = [&](const icaltimetype& t) {
    return e.kind == TermClass::kNote ? date_of(t) : held_day(t, what);
  };

  // Outlook's all-day events in UTC: midnight in the school's zone, an hour
  // before midnight UTC in summer.
  const bool flagged = all_day_flag(event);
  icaltimetype from_local = from, until_local = until;
  if (flagged && icaltime_is_utc(from) && !midnight(from)) {
    if (icaltimezone* london = icaltimezone_get_builtin_timezone(kSchoolZone)) {
      from_local = icaltime_convert_to_zone(from, london);
      if (has_end) until_local = icaltime_convert_to_zone(until, london);
    }
  }
  const bool whole = from.is_date || (midnight(from_local) && (!has_end || midnight(until_local)));
  if (whole && !from.is_date) {
    from = from_local;
    until = until_local;
  }
  if (whole) {
    e.from = hold(from);
    e.to = e.from;
    if (has_end) {
      if (from.is_date && !until.is_date && e.kind != TermClass::kNote)
        throw TermDatesError(what + " starts on a whole day but ends at a time of day, " +
                             time_form(end ? end : start, until) +
                             ": write DTEND;VALUE=DATE:yyyymmdd, the day after its last day");
      const CivilDate last = hold(until);
      const bool inclusive = options.dtend_inclusive && end != nullptr;
      e.from_dtend = end != nullptr;
      if (sys_days{last} == sys_days{e.from}) {
        e.dtend_same = !midnight(from);  // midnight to the same midnight is no time at all
        e.to = e.from;
      } else if (sys_days{last} < sys_days{e.from}) {
        throw TermDatesError(what + " ends (" + term_date_text(last) + ") before it starts (" +
                             term_date_text(e.from) + "): DTEND comes after DTSTART");
      } else {
        e.to = inclusive ? last : CivilDate{sys_days{last} - days{1}};
      }
    }
    if (!from.is_date && !flagged && e.by != "cancelled")
      e.by += " (midnight to midnight: whole days)";
    return e;
  }

  // At times of day.
  e.from = hold(from);
  e.to = e.from;
  if (has_end) {
    const CivilDate last = hold(until);
    if (sys_days{last} > sys_days{e.from})
      e.to = midnight(until) ? CivilDate{sys_days{last} - days{1}} : last;
  }
  const std::string times = clock_of(from) + (has_end ? "-" + clock_of(until) : std::string());
  switch (e.kind) {
    case TermClass::kNote:
      if (e.by != "cancelled") e.by = "at a time of day (" + times + ")";
      break;
    case TermClass::kOpen:
      e.by += " (at times of day: the days it touches)";
      break;
    case TermClass::kStart:
    case TermClass::kEnd:
      e.to = e.from;
      break;
    case TermClass::kClosed:
      if (w.day && has_end && sys_days{e.to} == sys_days{e.from} &&
          covers_school_day(from, until)) {
        // An INSET day kept in a diary as the staff's working hours.
        e.by = w.by + " (" + times + ": the whole school day)";
        break;
      }
      e.kind = TermClass::kUnknown;
      e.by = "\"" + w.by + "\" at a time of day (" + times +
             "): a closure of part of a day, or of whole days? Give whole days as an all-day event";
      break;
    case TermClass::kUnknown:
      break;
  }
  return e;
}

// How far an RRULE without an end is followed, and how many days an event
// may repeat on: a school calendar's repeats are weeks of a term or a day a
// year, and one that repeats more is no term date.
constexpr int kRepeatYears = 30;
constexpr std::size_t kMostRepeats = 1000;

std::string day_key(const icaltimetype& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year, t.month, t.day);
  return buf;
}

// The days an event repeats on, each as its distance in days from DTSTART:
// DTSTART itself, the days of its RRULEs (libical's recurrence iterator),
// its RDATEs, less its EXDATEs. None for an event that does not repeat.
std::vector<days> repeats(icalcomponent* event, const std::string& what) {
  const bool repeating = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) ||
                         icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
  if (!repeating) return {};
  const icaltimetype start = icalcomponent_get_dtstart(event);
  std::set<std::string> on{day_key(start)};
  auto too_many = [&] {
    return TermDatesError(what + " repeats on more than " + std::to_string(kMostRepeats) +
                          " days: give its days as events of their own");
  };
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
    const icalrecurrencetype rule = icalproperty_get_rrule(p);
    icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
    if (!it) throw TermDatesError(what + ": its RRULE cannot be followed");
    for (icaltimetype t = icalrecur_iterator_next(it);
         !icaltime_is_null_time(t) && t.year <= start.year + kRepeatYears;
         t = icalrecur_iterator_next(it)) {
      on.insert(day_key(t));
      if (on.size() > kMostRepeats) {
        icalrecur_iterator_free(it);
        throw too_many();
      }
    }
    icalrecur_iterator_free(it);
  }
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
    const icaldatetimeperiodtype r = icalproperty_get_rdate(p);
    on.insert(day_key(icaltime_is_null_time(r.time) ? r.period.start : r.time));
    if (on.size() > kMostRepeats) throw too_many();
  }
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
    on.erase(day_key(icalproperty_get_exdate(p)));
  std::vector<days> out;
  const sys_days first{date_of(start)};
  for (const std::string& key : on) {
    const CivilDate d{year{std::stoi(key.substr(0, 4))},
                      month{static_cast<unsigned>(std::stoi(key.substr(4, 2)))},
                      day{static_cast<unsigned>(std::stoi(key.substr(6, 2)))}};
    out.push_back(sys_days{d} - first);
  }
  return out;
}

// A day an event repeats on, if the program can hold it.
CivilDate held(const CivilDate& d, const TermEntry& e) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  try {
    return parse_term_date(buf);
  } catch (const TermDatesError& error) {
    throw TermDatesError((e.line > 0 ? "line " + std::to_string(e.line) + ": " : std::string()) +
                         "event " + quoted_text(e.text) + " repeats on " + error.what());
  }
}

std::vector<icalcomponent*> calendars_in(icalcomponent* root) {
  if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) return {root};
  std::vector<icalcomponent*> out;
  for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
       c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
    out.push_back(c);
  return out;
}

}  // namespace

TermDates read_term_calendar(std::string_view raw, const TermReadOptions& options) {
  const std::string text(checked_text(raw));
  // libical would otherwise end the program on a fault in the file.
  icalerror_set_errors_are_fatal(0);
  const std::unique_ptr<icalcomponent, ComponentFree> root(icalparser_parse_string(text.c_str()));
  icalerror_clear_errno();
  if (!root)
    throw TermDatesError(
        "not an iCalendar file that libical can read: it begins BEGIN:VCALENDAR and ends "
        "END:VCALENDAR");
  const std::vector<icalcomponent*> calendars = calendars_in(root.get());
  std::size_t events = 0;
  for (icalcomponent* calendar : calendars)
    events +=
        static_cast<std::size_t>(icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT));
  // An event libical dropped could be a half term: the year would be wrong
  // without a word, so the file is refused.
  const std::vector<RawEvent> raws = raw_events(text);
  if (raws.size() != events)
    throw TermDatesError("the file has " + std::to_string(raws.size()) +
                         (raws.size() == 1 ? " event" : " events") +
                         " (BEGIN:VEVENT) but libical reads " + std::to_string(events) +
                         ": each event is BEGIN:VEVENT ... END:VEVENT inside BEGIN:VCALENDAR ... "
                         "END:VCALENDAR");
  TermDates dates;
  dates.calendar = true;
  dates.dtend_inclusive = options.dtend_inclusive;
  std::size_t index = 0;
  for (icalcomponent* calendar : calendars)
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
      const RawEvent* r = index < raws.size() ? &raws[index] : nullptr;
      ++index;
      const TermEntry e = entry_of(event, r, options);
      const std::vector<days> on =
          e.kind == TermClass::kNote
              ? std::vector<days>{}
              : repeats(event,
                        (e.line > 0 ? "line " + std::to_string(e.line) + ": " : std::string()) +
                            "event " + quoted_text(e.text));
      if (on.empty()) dates.entries.push_back(e);
      // Each day it repeats on is an entry of the same length.
      for (const days offset : on) {
        TermEntry repeat = e;
        repeat.from = held(CivilDate{sys_days{e.from} + offset}, e);
        repeat.to = held(CivilDate{sys_days{e.to} + offset}, e);
        dates.entries.push_back(repeat);
      }
    }
  if (index == 0)
    throw TermDatesError("an iCalendar file without events: each term or closure is a VEVENT");
  return dates;
}

}  // namespace lampcom
