/*
 * Turns the register's unit summaries and link records into CSV or a table. CSV lines go out as
 * each item is visited. Table rows are gathered first and handed to print_table at the end,
 * because a column's width may depend on every row. The counts of flagged units and doubtful
 * records are kept in both forms, since the exit status rests on them. The small text helpers
 * measure in characters and not bytes, so that UTF-8 text keeps the columns in line.
 */
#include "commands/units_listing.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/link_record_fields.h"
#include "register/unit_summary.h"
#include "text/shown_name.h"

namespace lampcom {
namespace {

using reg::RecordState;
using reg::StoredRecord;

constexpr std::string_view kEllipsis = "\u2026";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The narrow list: 5 + 8 + 12 + 10 + 16 + 6 + 5 + 10 and seven gaps make
// 79. The site's code and the plan's file name are 8 and 12 at most.
constexpr std::size_t kFlagsWidth = 10;

// The length of a UTF-8 sequence led by `c`, or 0 when `c` leads none.

// Characters on the screen (the escapes are plain ASCII).
std::size_t width_of(std::string_view text) {
  std::size_t n = 0;
  // A UTF-8 continuation byte has the bits 10xxxxxx and is not counted, so a two-byte letter adds
  // one. Each code point counts as one column.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// At most `width` characters, the last an ellipsis when cut.
std::string fitted(const std::string& text, std::size_t width) {
  if (width_of(text) <= width) return text;
  std::string out;
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The cut falls only on a byte that starts a character, so no sequence is split. One place is
    // kept for the ellipsis: at width 8, seven characters are copied and the eighth stops the
    // loop. The width must be at least 1, or width - 1 wraps round.
    if ((c & 0xC0) != 0x80 && ++n > width - 1) break;
    out += text[i];
  }
  return out + std::string(kEllipsis);
}

// Pads by characters, since printf-style padding counts bytes and would fall short after an
// accented letter. Text already too wide comes back whole; print_line cuts it first when narrow.
std::string padded(const std::string& text, std::size_t width) {
  const std::size_t w = width_of(text);
  return w >= width ? text : text + std::string(width - w, ' ');
}

// A table: a header, rows of cells; a column of width 0 takes its widest
// cell. Narrow, the last column's lines are wrapped at the flags (one a
// line) rather than run past the 80th column.
struct Column {
  std::string header;
  std::size_t width;  // narrow; 0 for as wide as its cells
};

// rows is indexed by row, then column, then line within the cell. Each row must hold a cell for
// each column, because row[c] is read without a check.
void print_table(const std::vector<Column>& columns,
                 const std::vector<std::vector<std::vector<std::string>>>& rows, bool wide,
                 std::ostream& out) {
  std::vector<std::size_t> widths;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    std::size_t w = wide || columns[c].width == 0 ? width_of(columns[c].header) : columns[c].width;
    // Lines of a cell are measured one by one, though wide output joins them with "; ". That does
    // no harm to the layout: the one cell given several lines is the flags, which stands last, and
    // the last cell is not padded.
    if (wide || columns[c].width == 0)
      for (const auto& row : rows)
        for (const auto& line : row[c]) w = std::max(w, width_of(line));
    widths.push_back(w);
  }
  auto print_line = [&](const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const std::string cell = wide ? cells[c] : fitted(cells[c], widths[c]);
      line += c + 1 < cells.size() ? padded(cell, widths[c]) + " " : cell;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  };
  std::vector<std::string> header;
  for (const auto& c : columns) header.push_back(c.header);
  print_line(header);
  for (const auto& row : rows) {
    // A row is as tall as its tallest cell, and never less than one line, so a row of empty cells
    // still prints.
    std::size_t lines = 1;
    for (const auto& cell : row) lines = std::max(lines, cell.size());
    if (wide) lines = 1;
    for (std::size_t l = 0; l < lines; ++l) {
      std::vector<std::string> cells;
      for (const auto& cell : row) {
        if (wide) {
          std::string all;
          for (std::size_t i = 0; i < cell.size(); ++i) all += (i ? "; " : "") + cell[i];
          cells.push_back(all);
        } else {
          // A cell with fewer lines than its neighbours is blank further down, which keeps the
          // later columns in place.
          cells.push_back(l < cell.size() ? cell[l] : "");
        }
      }
      print_line(cells);
    }
  }
}

// to_string writes the minus itself, so only the plus is added: 5 gives +5, 0 gives +0 and -5
// stays -5.
std::string signed_seconds(long s) {
  return (s >= 0 ? "+" : "") + std::to_string(s);
}

std::string drift_text(double d) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f", d);
  return text;
}

std::string joined(const std::vector<std::string>& list, const std::string& gap) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) out += (i ? gap : "") + list[i];
  return out;
}

std::string agreed_text(const std::optional<bool>& a) {
  return a ? (*a ? "agreed" : "disagreed") : "unchecked";
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// ---- the records' CSV cells, by the field's type

std::string cell(const std::string& v) {
  // One overload for each field type, chosen at compile time by list_records through the member
  // pointer. A plain int field would fit bool, int64_t and uint64_t equally well and not compile,
  // so a new type needs its own overload.
  return csv_cell(v);
}
std::string cell(LinkOperation v) {
  return std::string(operation_name(v));
}
std::string cell(bool v) {
  return v ? "yes" : "no";
}
std::string cell(const std::optional<bool>& v) {
  return v ? cell(*v) : "";
}
std::string cell(std::int64_t v) {
  return std::to_string(v);
}
std::string cell(std::uint64_t v) {
  return std::to_string(v);
}
// For optional numbers; an empty one gives an empty cell. An optional bool goes to the overload
// above, as a plain function is preferred to a template that fits equally well.
template <class T>
std::string cell(const std::optional<T>& v) {
  return v ? std::to_string(*v) : "";
}
// Bytes are given by their count, not their contents.
std::string cell(const std::vector<std::uint8_t>& v) {
  return std::to_string(v.size());
}
std::string cell(const std::vector<std::string>& v) {
  return csv_cell(joined(v, "; "));
}

// Gives the CSV's state column a fixed word for these two states; the others take the same text as
// the table.
std::string state_word(RecordState s) {
  switch (s) {
    case RecordState::kWhole:
      return "whole";
    case RecordState::kUnchecked:
      return "unchecked";
    default:
      return reg::state_text(s);
  }
}

}  // namespace

std::string csv_cell(std::string_view text) {
  std::string shown = shown_name(text);
  // A spreadsheet reads a cell that begins so as a formula (=HYPERLINK...).
  if (!shown.empty() && std::string_view("=+-@\t\r").find(shown[0]) != std::string_view::npos)
    shown.insert(0, "'");
  // The apostrophe goes in before the quoting, so it ends up inside the quotes: =1,2 is written as
  // "'=1,2". A leading space also brings quotes. Inner quotes are doubled below, as CSV readers
  // expect.
  if (shown.find_first_of(",\"\n\r") == std::string::npos && shown.find(' ') != 0) return shown;
  std::string out = "\"";
  for (char c : shown) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// ---- the list of units

int list_units(reg::UnitRegister& reg, const std::string& today, const std::string& since,
               const ListingStyle& style, std::ostream& out) {
  const auto units = reg::unit_summaries(reg, today, since);
  std::size_t flagged = 0;
  if (style.csv) {
    if (style.byte_order_mark) out << kByteOrderMark;
    // The columns of earlier lists keep their places: what came later is
    // added at the end.
    out << "unit,site,last_contact,held_since,held_from,held_file,held_checksum,held_check,"
           "held_doubt,clock_error_s,drift_s_per_day,flags,site_code,plan,plan_checksum\n";
  }
  std::vector<std::vector<std::vector<std::string>>> rows;
  for (const auto& u : units) {
    flagged += u.flags.empty() ? 0 : 1;
    // A gross error takes the place of the seconds, even when a number is there.
    const std::string clock =
        u.clock_gross ? "GROSS ERROR" : (u.clock_error ? signed_seconds(*u.clock_error) : "");
    const std::string drift = u.drift_per_day ? drift_text(*u.drift_per_day) : "";
    if (style.csv) {
      out << u.unit << "," << csv_cell(u.site) << "," << csv_cell(u.last_contact) << ",";
      // Both branches must fill five columns: date, operation, file, checksum and check, with four
      // commas between them. A held record must carry a checksum, since it is dereferenced without
      // a test.
      if (u.held)
        out << csv_cell(u.held->date) << "," << operation_name(u.held->operation) << ","
            << csv_cell(u.held->data_file) << "," << *u.held->checksum << ","
            << (u.held->operation == LinkOperation::kGet ? "got" : agreed_text(u.held->agreed));
      else
        out << ",,,,";
      // Clock and drift do not go through csv_cell, which would put an apostrophe before their
      // sign and turn the numbers into text.
      out << "," << csv_cell(u.held_doubt) << "," << clock << "," << drift << ","
          << csv_cell(joined(u.flags, "; ")) << "," << csv_cell(u.site_code) << ","
          << csv_cell(u.plan_name) << ","
          << (u.plan_checksum ? std::to_string(*u.plan_checksum) : std::string()) << "\n";
      continue;
    }
    std::string holds = "nothing known";
    // A doubt outranks the held record here, while the CSV gives both in columns of their own.
    if (!u.held_doubt.empty()) {
      holds = "not known: " + shown_name(u.held_doubt);
    } else if (u.held) {
      const bool got = u.held->operation == LinkOperation::kGet;
      holds = (got ? std::string("got") : shown_name(u.held->data_file)) + " #" +
              std::to_string(*u.held->checksum);
      // Only agreement goes unsaid. An empty optional is also unequal to true, so a record that
      // was not checked is marked as well.
      if (!got && u.held->agreed != true) holds += " " + agreed_text(u.held->agreed);
    }
    // Narrow, each flag on lines of its own, broken between words.
    std::vector<std::string> flags;
    for (const auto& flag : u.flags) {
      const std::string f = shown_name(flag);
      if (style.wide) {
        flags.push_back(f);
        continue;
      }
      std::string line;
      // Words are added while the line stays within kFlagsWidth. For "clock far out", "clock far"
      // takes 9 and "out" would make 13, so it starts a second line. A word longer than the width
      // gets a line to itself, which print_line then cuts.
      for (std::size_t from = 0; from < f.size();) {
        std::size_t end = f.find(' ', from);
        if (end == std::string::npos) end = f.size();
        const std::string word = f.substr(from, end - from);
        if (!line.empty() && line.size() + 1 + word.size() > kFlagsWidth) {
          flags.push_back(line);
          line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        from = end + 1;
      }
      flags.push_back(line);
    }
    if (flags.empty()) flags.push_back("");
    // The site by its code where the sites know it (the whole of it, wide);
    // else as --assign named it.
    std::string site = shown_name(u.site);
    if (!u.site_code.empty()) {
      const std::string code = shown_name(u.site_code);
      site = style.wide && !u.site.empty() ? code + " " + site : code;
    }
    // The plan assigned: narrow, its file's name alone.
    std::string plan = "none";
    // The checksum decides whether a plan is shown; a name without one still reads "none".
    if (u.plan_checksum) {
      const std::string sum = "#" + std::to_string(*u.plan_checksum);
      plan = u.plan_name.empty()
                 ? sum
                 : shown_name(u.plan_name) + (style.wide ? " " + sum : std::string());
    }
    // Narrow, the day of the last contact; wide, its time too.
    const std::string seen = u.last_contact.empty() ? "never"
                             : style.wide           ? shown_name(u.last_contact)
                                                    : shown_name(u.last_contact.substr(0, 10));
    // The cells stand in the order of the columns passed to print_table below, and a change to one
    // needs the same change to the other.
    rows.push_back({{std::to_string(u.unit)},
                    {site},
                    {plan},
                    {seen},
                    {holds},
                    {clock.empty() ? "" : clock + (u.clock_gross ? "" : " s")},
                    {drift},
                    flags});
  }
  if (!style.csv) {
    print_table({{"UNIT", 5},
                 {"SITE", 8},
                 {"PLAN", 12},
                 {"LAST SEEN", 10},
                 {"HOLDS", 16},
                 {"CLOCK", 6},
                 {"S/DAY", 5},
                 {"FLAGS", kFlagsWidth}},
                rows, style.wide, out);
    out << plural(units.size(), "unit", "units") << ", " << flagged << " flagged\n";
  }
  return flagged ? 1 : 0;
}

// ---- records

int list_records(reg::UnitRegister& reg, const reg::RecordFilter& filter, const ListingStyle& style,
                 std::ostream& out, std::ostream& err) {
  const auto records = reg.records(filter);
  std::size_t doubtful = 0, shown = 0;
  if (style.csv) {
    if (style.byte_order_mark) out << kByteOrderMark;
    std::string line;
    // The header and the rows walk the same field list, so a field added there appears in both at
    // the same place. The state is not a field of the record and is added by hand at the end of
    // each.
    for_each_record_field([&](const auto& f) {
      line += f.csv;
      line += ',';
    });
    out << line << "state\n";
  }
  std::vector<std::vector<std::vector<std::string>>> rows;
  for (const auto& s : records) {
    const LinkRecord& r = s.record;
    if (s.state == RecordState::kUnreadable) {
      err << "lampcom units: record " << shown_name(r.id) << " is not readable; left out\n";
      ++doubtful;
      continue;
    }
    // A record still under way is not doubtful and leaves the exit status alone; one broken off is
    // counted.
    if (s.state != RecordState::kWhole && s.state != RecordState::kUnchecked &&
        s.state != RecordState::kUnderWay)
      ++doubtful;
    ++shown;
    if (style.csv) {
      std::string line;
      for_each_record_field([&](const auto& f) {
        line += cell(r.*f.member);
        line += ',';
      });
      out << line << state_word(s.state) << "\n";
      continue;
    }
    std::string result = r.outcome;
    // A missing unit checksum shows as a dash, for example "checksums 1200/- unchecked".
    if (r.pc_checksum)
      result += ", checksums " + std::to_string(*r.pc_checksum) + "/" +
                (r.unit_checksum ? std::to_string(*r.unit_checksum) : "-") + " " +
                agreed_text(r.agreed);
    if (r.gross_error)
      result += ", clock GROSS ERROR";
    else if (r.clock_error)
      result += ", clock " + signed_seconds(*r.clock_error) + " s";
    std::vector<std::string> files;
    // Names are paired by position, giving PC=PSION. The second list may be shorter or have gaps,
    // and then the PC name stands alone.
    for (std::size_t i = 0; i < r.pc_names.size(); ++i) {
      std::string f = r.pc_names[i];
      if (i < r.psion_names.size() && !r.psion_names[i].empty()) f += "=" + r.psion_names[i];
      files.push_back(f);
    }
    // Without PC names the Psion names are shown by themselves; without either, the record's data
    // file is kept.
    if (r.pc_names.empty()) files = r.psion_names;
    std::string file = r.data_file;
    if (!files.empty()) file = (r.pak.empty() ? "" : r.pak + " ") + joined(files, " ");
    std::string state = reg::state_text(s.state);
    // The outcome of an intent says it already.
    if (s.state == RecordState::kUnderWay || s.state == RecordState::kBrokenOff) state.clear();
    std::vector<std::string> row = {shown_name(r.local_time.substr(0, 16)),
                                    r.unit_number ? std::to_string(*r.unit_number) : "-",
                                    std::string(operation_name(r.operation)), shown_name(file),
                                    shown_name(state.empty() ? result : state + ": " + result)};
    if (style.wide) {
      row.push_back(std::to_string(r.bytes_exchanged));
      row.push_back(shown_name(r.operator_name + "@" + r.host + " " + r.device));
      row.push_back(r.id);
    }
    std::vector<std::vector<std::string>> cells;
    for (auto& c : row) cells.push_back({c});
    rows.push_back(std::move(cells));
  }
  if (!style.csv) {
    // The narrow widths come to 74, and four gaps make 78, within 80 columns. The columns added
    // when wide must match the cells pushed under the same condition above.
    std::vector<Column> columns = {
        {"TIME", 16}, {"UNIT", 5}, {"OPERATION", 14}, {"FILE", 12}, {"RESULT", 27}};
    if (style.wide) {
      columns.push_back({"BYTES", 0});
      columns.push_back({"BY", 0});
      columns.push_back({"ID", 0});
    }
    print_table(columns, rows, style.wide, out);
    out << plural(shown, "record", "records");
    // Unreadable records are counted here but not among those shown, so the line can read "0
    // records, 2 not whole".
    if (doubtful) out << ", " << doubtful << " not whole";
    out << "\n";
  }
  return doubtful ? 1 : 0;
}

}  // namespace lampcom
