// A workbook (.xlsx, .ods) as lines and cells. An OpenDocument workbook is
// read with liborcus, which hands each cell to the import interfaces below
// as it reads it; this file keeps what a term-dates sheet needs: the text
// and value of every cell, which number formats show dates, merged ranges,
// every sheet in order.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <orcus/exception.hpp>
#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <set>
#include <string>
#include <vector>

#include "terms/source_encoding.h"
#include "terms/source_readers.h"
#include "terms/workbook_sheets.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;
using namespace std::chrono;

// Cells are counted over the whole workbook, and Sheet::at throws past this limit; a cell past the
// row or column limit below is passed over instead.
constexpr std::size_t kMostCells = kMostWorkbookCells;
constexpr ss::row_t kMostRows = kMostSheetRows;
constexpr ss::col_t kMostColumns = kMostSheetColumns;
// Title rows and the sheet's name head its rows.
constexpr int kSheetNameLevel = 1;
constexpr int kTitleLevel = 2;
constexpr int kSectionLevel = 3;

// One cell as orcus gives it, perhaps over several calls: text, value, date and format are set
// apart from one another, and sheet_of settles which of them is shown.
struct Cell {
  std::string text;
  std::optional<double> value;         // a number (a date is one, shown as a date)
  std::optional<year_month_day> date;  // a date the file gives as one (.ods)
  // Position of the cell's format in the order of Styles::commit_cell_xf, for date_xf to look up.
  std::size_t xf = 0;
};

// Whether a number format's code shows a date: it has a day, month or year
// outside quotes, escapes and [colour] or [$-locale] brackets (an "m" next
// to an "h" or "s" is minutes).
bool date_code(std::string_view code) {
  // State of the scan. An escape lasts for one character; quotes and brackets last until they
  // close.
  bool in_quotes = false, in_brackets = false, escaped = false;
  bool date = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = lower(code[i]);
    if (escaped) {
      escaped = false;
      continue;
    }
    // In a format code "_" and "*" also take the next character as a literal, so in "0_d" the d is
    // padding and not a day.
    if (c == '\\' || c == '_' || c == '*') {
      escaped = true;
      continue;
    }
    if (c == '"') in_quotes = !in_quotes;
    if (in_quotes) continue;
    if (c == '[') in_brackets = true;
    if (c == ']') in_brackets = false;
    if (in_brackets) continue;
    if (c == ';') break;  // the format of positive numbers is the one that matters
    if (c == 'd' || c == 'y') date = true;
    // An m is a month or a minute by its neighbours: "mmm yyyy" is a date, while "h:mm" and
    // "mm:ss" are times.
    if (c == 'm') {
      // Minutes when an hour comes before it or seconds after it.
      const std::string_view before = code.substr(0, i);
      const std::string_view after = code.substr(i);
      // The text before is searched with its brackets still in it, so the elapsed hours of
      // "[h]:mm" make its m's minutes. In "d h:mm" the d has already made the answer true, and the
      // m changes nothing.
      const bool hour_before = lower(before).find_last_of("hs") != std::string::npos &&
                               lower(before).find_last_of("dy") == std::string::npos;
      // Six characters, counted from the m itself, reach the seconds from either m of "mm:ss".
      const bool seconds_after = lower(after.substr(0, 6)).find('s') != std::string::npos;
      if (!hour_before && !seconds_after) date = true;
    }
  }
  return date;
}

// Excel's own number formats 14 to 22 and the locale ones after them show
// dates (20 and 21 only times).
bool builtin_date(std::size_t id) {
  // Ids 18 to 21 give false, so a cell under them stays a plain number.
  return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// Keeps the number formats and which of them each cell format uses. Properties are set first and
// then committed; a commit returns an index that later calls use to point back, so the order of
// commits must be kept.
class Styles final : public iface::import_styles {
 public:
  // Goes from cell format to number format id to code. A code the workbook gives wins over the
  // built-in meaning of the same id, and a format that was not committed counts as no date.
  bool date_xf(std::size_t xf) const {
    if (xf >= xf_formats_.size()) return false;
    const std::size_t id = xf_formats_[xf];
    const auto code = codes_.find(id);
    if (code != codes_.end()) return date_code(code->second);
    return builtin_date(id);
  }

  void set_number_format_identifier(size_t id) override { format_id_ = id; }
  void set_number_format_code(std::string_view s) override { format_code_ = s; }
  size_t commit_number_format() override {
    // ODF names its formats in order; OOXML by numFmtId.
    const std::size_t id = format_id_ ? *format_id_ : committed_formats_;
    // A second format committed under the same id replaces the first.
    codes_[id] = format_code_;
    // Cleared so that the next format, if it gives no id, is numbered by its place and does not
    // take this one's.
    format_id_.reset();
    format_code_.clear();
    return committed_formats_++;
  }
  // Shared by cell, style and differential formats: the commit that follows decides which kind the
  // index belongs to.
  void set_xf_number_format(size_t index) override { xf_format_ = index; }
  // The one commit of the three that keeps its format, since a cell's xf points into this list.
  size_t commit_cell_xf() override {
    xf_formats_.push_back(xf_format_);
    xf_format_ = 0;
    return xf_formats_.size() - 1;
  }
  // Style formats are counted but not kept. The pending number format is cleared, or it would leak
  // into the next cell format.
  size_t commit_cell_style_xf() override {
    xf_format_ = 0;
    return style_xfs_++;
  }
  size_t commit_dxf() override {
    xf_format_ = 0;
    return dxfs_++;
  }

  // What else a workbook's styles say does not matter to its dates.
  void set_font_count(size_t) override {}
  void set_font_bold(bool) override {}
  void set_font_italic(bool) override {}
  void set_font_name(std::string_view) override {}
  void set_font_size(double) override {}
  void set_font_underline(ss::underline_t) override {}
  void set_font_underline_width(ss::underline_width_t) override {}
  void set_font_underline_mode(ss::underline_mode_t) override {}
  void set_font_underline_type(ss::underline_type_t) override {}
  void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                                ss::color_elem_t) override {}
  void set_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                      ss::color_elem_t) override {}
  void set_strikethrough_style(ss::strikethrough_style_t) override {}
  void set_strikethrough_type(ss::strikethrough_type_t) override {}
  void set_strikethrough_width(ss::strikethrough_width_t) override {}
  void set_strikethrough_text(ss::strikethrough_text_t) override {}
  // Fonts, like fills, borders and protections, are thrown away, but the commit still returns a
  // running index from 0 so that each has a number of its own.
  size_t commit_font() override { return fonts_++; }
  void set_fill_count(size_t) override {}
  void set_fill_pattern_type(ss::fill_pattern_t) override {}
  void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                         ss::color_elem_t) override {}
  void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                         ss::color_elem_t) override {}
  size_t commit_fill() override { return fills_++; }
  void set_border_count(size_t) override {}
  void set_border_style(ss::border_direction_t, ss::border_style_t) override {}
  void set_border_color(ss::border_direction_t, ss::color_elem_t, ss::color_elem_t,
                        ss::color_elem_t, ss::color_elem_t) override {}
  void set_border_width(ss::border_direction_t, double, orcus::length_unit_t) override {}
  size_t commit_border() override { return borders_++; }
  void set_cell_hidden(bool) override {}
  void set_cell_locked(bool) override {}
  void set_cell_print_content(bool) override {}
  void set_cell_formula_hidden(bool) override {}
  size_t commit_cell_protection() override { return protections_++; }
  void set_number_format_count(size_t) override {}
  void set_cell_xf_count(size_t) override {}
  void set_cell_style_xf_count(size_t) override {}
  void set_dxf_count(size_t) override {}
  void set_xf_font(size_t) override {}
  void set_xf_fill(size_t) override {}
  void set_xf_border(size_t) override {}
  void set_xf_protection(size_t) override {}
  void set_xf_style_xf(size_t) override {}
  void set_xf_apply_alignment(bool) override {}
  void set_xf_horizontal_alignment(ss::hor_alignment_t) override {}
  void set_xf_vertical_alignment(ss::ver_alignment_t) override {}
  void set_cell_style_count(size_t) override {}
  void set_cell_style_name(std::string_view) override {}
  void set_cell_style_xf(size_t) override {}
  void set_cell_style_builtin(size_t) override {}
  void set_cell_style_parent_name(std::string_view) override {}
  size_t commit_cell_style() override { return cell_styles_++; }

 private:
  // Codes by number format id; xf_formats_ holds these ids, one for each committed cell format.
  std::map<std::size_t, std::string> codes_;
  std::vector<std::size_t> xf_formats_;
  std::optional<std::size_t> format_id_;
  std::string format_code_;
  std::size_t xf_format_ = 0;
  std::size_t committed_formats_ = 0;
  std::size_t style_xfs_ = 0, dxfs_ = 0, fonts_ = 0, fills_ = 0, borders_ = 0, protections_ = 0,
              cell_styles_ = 0;
};

// The workbook's shared strings, which cells name by position. Strings are added at the end and
// stay in place, so an index once returned keeps its meaning.
class Strings final : public iface::import_shared_strings {
 public:
  // An index past the end gives an empty string, which sheet_of then drops as an empty cell.
  const std::string& at(std::size_t i) const {
    static const std::string kNone;
    return i < strings_.size() ? strings_[i] : kNone;
  }
  size_t append(std::string_view s) override {
    strings_.emplace_back(s);
    return strings_.size() - 1;
  }
  // Equal strings are not merged: a repeat gets a new index with the same words.
  size_t add(std::string_view s) override { return append(s); }
  // Text in several styles comes in pieces: "Half " and "term" are joined here, and
  // commit_segments stores "Half term" as one string and starts afresh.
  void append_segment(std::string_view s) override { segments_ += s; }
  size_t commit_segments() override {
    const std::size_t i = append(segments_);
    segments_.clear();
    return i;
  }
  void set_segment_font(size_t) override {}
  void set_segment_bold(bool) override {}
  void set_segment_italic(bool) override {}
  void set_segment_font_name(std::string_view) override {}
  void set_segment_font_size(double) override {}
  void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                              ss::color_elem_t) override {}

 private:
  std::vector<std::string> strings_;
  std::string segments_;
};

// Holds the day from which date numbers are counted; number_cell adds a cell's whole days to it.
class Settings final : public iface::import_global_settings {
 public:
  sys_days origin() const { return origin_; }
  void set_origin_date(int y, int m, int d) override {
    origin_ = sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}};
  }
  void set_default_formula_grammar(ss::formula_grammar_t g) override { grammar_ = g; }
  ss::formula_grammar_t get_default_formula_grammar() const override { return grammar_; }
  void set_character_set(orcus::character_set_t) override {}

 private:
  // Excel's day 0, unless the workbook says otherwise (1904 on old Macs).
  sys_days origin_ = sys_days{year{1899} / December / 30};
  // Kept just to be handed back when asked for; formulas themselves are not read.
  ss::formula_grammar_t grammar_ = ss::formula_grammar_t::unknown;
};

// Formula keeps a reference to its Sheet and Sheet holds a Formula by value, so Formula::commit
// has to be defined after both.
class Sheet;

// A formula's cell holds the result the workbook saved with it.
class Formula final : public iface::import_formula {
 public:
  explicit Formula(Sheet& sheet) : sheet_(sheet) {}
  // A sheet has one Formula for all its formula cells, so the last cell's result is cleared here;
  // otherwise a formula without a result would show its neighbour's.
  void set_position(ss::row_t row, ss::col_t col) override {
    row_ = row;
    col_ = col;
    text_.reset();
    value_.reset();
  }
  void set_formula(ss::formula_grammar_t, std::string_view) override {}
  void set_shared_formula_index(size_t) override {}
  // Results wait here until commit, which writes them to the cell at the position set before.
  void set_result_string(std::string_view v) override { text_ = std::string(v); }
  void set_result_value(double v) override { value_ = v; }
  void set_result_bool(bool b) override { text_ = b ? "TRUE" : "FALSE"; }
  void set_result_empty() override {}
  void commit() override;

 private:
  Sheet& sheet_;
  ss::row_t row_ = 0;
  ss::col_t col_ = 0;
  std::optional<std::string> text_;
  std::optional<double> value_;
};

// Merged ranges are kept as they come; workbook_document spreads their words once the cells are
// all in.
class Properties final : public iface::import_sheet_properties {
 public:
  const std::vector<ss::range_t>& merged() const { return merged_; }
  void set_merge_cell_range(const ss::range_t& r) override { merged_.push_back(r); }
  void set_column_width(ss::col_t, double, orcus::length_unit_t) override {}
  void set_column_hidden(ss::col_t, bool) override {}
  void set_row_height(ss::row_t, double, orcus::length_unit_t) override {}
  void set_row_hidden(ss::row_t, bool) override {}

 private:
  std::vector<ss::range_t> merged_;
};

// The cells of one sheet by row and column, both from 0, in a map so that they come out in reading
// order. Each setter goes through at(), which applies the limits.
class Sheet final : public iface::import_sheet {
 public:
  // The strings and the cell count belong to the Workbook and are shared by its sheets, so it must
  // outlive them.
  Sheet(std::string name, const Strings& strings, std::size_t& cells)
      : name_(std::move(name)), strings_(strings), count_(cells), formula_(*this) {}

  const std::string& name() const { return name_; }
  const std::map<std::pair<ss::row_t, ss::col_t>, Cell>& cells() const { return cells_; }
  const std::vector<ss::range_t>& merged() const { return properties_.merged(); }

  // Finds or makes a cell. Null means the position is out of bounds, and callers then drop what
  // they were given; one cell too many in the workbook throws.
  Cell* at(ss::row_t row, ss::col_t col) {
    if (row < 0 || col < 0 || row >= kMostRows || col >= kMostColumns) return nullptr;
    // A cell counts once, when first made: a value and then a format for the same place add one,
    // not two.
    auto [it, added] = cells_.try_emplace({row, col});
    if (added && ++count_ > kMostCells)
      throw SourceError("the workbook has more than " + std::to_string(kMostCells) +
                        " cells: not a table of term dates");
    return &it->second;
  }

  iface::import_sheet_properties* get_sheet_properties() override { return &properties_; }
  iface::import_formula* get_formula() override { return &formula_; }

  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
    if (Cell* c = at(row, col)) c->text = s;
  }
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t i) override {
    if (Cell* c = at(row, col)) c->text = strings_.at(i);
  }
  void set_value(ss::row_t row, ss::col_t col, double v) override {
    if (Cell* c = at(row, col)) c->value = v;
  }
  void set_bool(ss::row_t row, ss::col_t col, bool b) override {
    if (Cell* c = at(row, col)) c->text = b ? "TRUE" : "FALSE";
  }
  // The time of day is dropped. An impossible date, such as 31 February, is passed over before
  // at() is called, so it makes no cell.
  void set_date_time(ss::row_t row, ss::col_t col, int y, int m, int d, int, int, double) override {
    const year_month_day date{year{y}, month{static_cast<unsigned>(m)},
                              day{static_cast<unsigned>(d)}};
    if (!date.ok()) return;
    if (Cell* c = at(row, col)) c->date = date;
  }
  // May make a cell that has a format and nothing else; sheet_of leaves it out.
  void set_format(ss::row_t row, ss::col_t col, size_t xf) override {
    if (Cell* c = at(row, col)) c->xf = xf;
  }
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {
    // A format over a range styles empty cells too: none of them holds a date.
  }
  // Repeats a cell into the rows under it, format and all: from row 4 with size 2, rows 5 and 6
  // are written over. Where the first cell was not stored there is nothing to repeat.
  void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t size) override {
    const auto from = cells_.find({row, col});
    if (from == cells_.end()) return;
    const Cell copy = from->second;
    for (ss::row_t r = 1; r <= size; ++r)
      if (Cell* c = at(row + r, col)) *c = copy;
  }
  // The same bounds that at() keeps.
  ss::range_size_t get_sheet_size() const override { return {kMostRows, kMostColumns}; }

 private:
  std::string name_;
  const Strings& strings_;
  std::size_t& count_;
  std::map<std::pair<ss::row_t, ss::col_t>, Cell> cells_;
  Properties properties_;
  Formula formula_;
};

// Writes just the parts that were set, so an empty result leaves the cell's text and value as they
// were.
void Formula::commit() {
  Cell* c = sheet_.at(row_, col_);
  if (!c) return;
  if (text_) c->text = *text_;
  if (value_) c->value = *value_;
}

// Cell addresses as the workbook writes them ("B5", "$B$5", "A1:C3").
class References final : public iface::import_reference_resolver {
 public:
  // Gives row and column from 0: "$B$5" is row 4, column 1. What stands up to the last "!" is cut
  // off, and the sheet index in the answer stays 0.
  ss::src_address_t resolve_address(std::string_view a) override {
    if (const std::size_t bang = a.rfind('!'); bang != std::string_view::npos)
      a.remove_prefix(bang + 1);
    ss::src_address_t out{0, 0, 0};
    std::size_t i = 0;
    if (i < a.size() && a[i] == '$') ++i;
    // Letters are read in base 26 with A as 1: "AA" is 1 * 26 + 1 = 27, so column 26 from 0. Both
    // loops stop once well past the sheet's limits, so a long run of letters or digits cannot grow
    // the number without end.
    long column = 0, row = 0;
    const std::size_t letters = i;
    for (; i < a.size() && upper(a[i]) >= 'A' && upper(a[i]) <= 'Z' && column < kMostColumns * 26;
         ++i)
      column = column * 26 + (upper(a[i]) - 'A' + 1);
    if (i < a.size() && a[i] == '$') ++i;
    const std::size_t digits = i;
    for (; i < a.size() && a[i] >= '0' && a[i] <= '9' && row < kMostRows * 10L; ++i)
      row = row * 10 + (a[i] - '0');
    // Both parts must be there, with nothing after them: "B", "5", "B0" and "B5x" are all refused.
    if (i == letters || i != a.size() || digits == a.size() || column == 0 || row == 0)
      throw orcus::general_error("not a cell address: " + std::string(a));
    out.row = static_cast<ss::row_t>(row - 1);
    out.column = static_cast<ss::col_t>(column - 1);
    return out;
  }
  // One address alone is a range of one cell; "A1:C3" gives rows 0 to 2 and columns 0 to 2.
  ss::src_range_t resolve_range(std::string_view r) override {
    const std::size_t colon = r.find(':');
    if (colon == std::string_view::npos) {
      const ss::src_address_t a = resolve_address(r);
      return {a, a};
    }
    return {resolve_address(r.substr(0, colon)), resolve_address(r.substr(colon + 1))};
  }
};

// What orcus asks for the places to put the parts of a workbook. It owns them all and hands out
// plain pointers, so it must stay in place while the reader runs.
class Workbook final : public iface::import_factory {
 public:
  const std::vector<std::unique_ptr<Sheet>>& sheets() const { return sheets_; }
  const Styles& styles() const { return styles_; }
  const Settings& settings() const { return settings_; }

  iface::import_global_settings* get_global_settings() override { return &settings_; }
  iface::import_shared_strings* get_shared_strings() override { return &strings_; }
  iface::import_styles* get_styles() override { return &styles_; }
  iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
    return &references_;
  }
  // The index orcus gives is not used: a sheet's number is its place in the order of these calls.
  iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override {
    sheets_.push_back(std::make_unique<Sheet>(std::string(name), strings_, cells_));
    return sheets_.back().get();
  }
  iface::import_sheet* get_sheet(std::string_view name) override {
    for (auto& s : sheets_)
      if (s->name() == name) return s.get();
    return nullptr;
  }
  iface::import_sheet* get_sheet(ss::sheet_t i) override {
    return i >= 0 && static_cast<std::size_t>(i) < sheets_.size() ? sheets_[i].get() : nullptr;
  }
  void finalize() override {}

 private:
  Settings settings_;
  Strings strings_;
  Styles styles_;
  References references_;
  // Held by pointer so that a sheet stays put as the list grows: its Formula refers back to it,
  // and orcus has been given its address.
  std::vector<std::unique_ptr<Sheet>> sheets_;
  // Cells made so far over all the sheets, counted up by Sheet::at.
  std::size_t cells_ = 0;
};

// A whole number shows without a decimal point, 2024 as "2024"; others get ten significant digits,
// which hides binary noise: 0.1 + 0.2 shows as "0.3".
std::string number_text(double v) {
  char buf[64];
  if (std::abs(v) < 1e15 && v == std::floor(v))
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// What orcus read of an OpenDocument sheet, as the sheet shows it.
WorkbookSheet sheet_of(const Sheet& sheet, const Workbook& book) {
  WorkbookSheet out;
  out.name = sheet.name();
  // A date the file gives comes first, then a number without text, then text. A formula cell with
  // both text and value therefore shows its text.
  for (const auto& [at, c] : sheet.cells()) {
    SourceCell cell;
    if (c.date)
      cell = date_cell(*c.date);
    else if (c.value && c.text.empty())
      cell = number_cell(*c.value, book.styles().date_xf(c.xf), book.settings().origin());
    else
      cell.text = cell_text(c.text);
    // Cells that show nothing are dropped here, so workbook_document can take a stored cell as one
    // with content.
    if (!cell.text.empty() || cell.date) out.cells[at] = std::move(cell);
  }
  for (const ss::range_t& r : sheet.merged())
    out.merged.push_back({r.first.row, r.first.column, r.last.row, r.last.column});
  return out;
}

// Reads the whole workbook into a Workbook first and converts it afterwards, when the strings,
// formats and origin that cells depend on are complete.
std::vector<WorkbookSheet> ods_sheets(std::string_view bytes) {
  Workbook book;
  try {
    orcus::orcus_ods reader(&book);
    reader.read_stream(bytes);
  } catch (const SourceError&) {
    // Passed on as it is, so that the message about too many cells is not wrapped in the one
    // below.
    throw;
  } catch (const std::exception& e) {
    // Errors from orcus, and from References while it reads, leave here as SourceError, the one
    // kind this reader's callers need to handle.
    throw SourceError(std::string("the workbook cannot be read: ") + e.what());
  }
  std::vector<WorkbookSheet> out;
  for (const auto& sheet : book.sheets()) out.push_back(sheet_of(*sheet, book));
  return out;
}

}  // namespace

bool date_format_code(std::string_view code) {
  return date_code(code);
}

bool builtin_date_format(std::size_t id) {
  return builtin_date(id);
}

// Day first, with zeros: 1 September 2025 becomes "01/09/2025". The date goes along with the text,
// so that nobody has to read it back from the words.
SourceCell date_cell(year_month_day d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(d.day()),
                static_cast<unsigned>(d.month()), static_cast<int>(d.year()));
  return {buf, d};
}

// Counts days from the origin: 45000.75 under a date format, from 30 December 1899, is 15/03/2023,
// its three quarters of a day dropped. The range check also keeps the cast to int within bounds.
SourceCell number_cell(double value, bool date_format, sys_days origin) {
  // Infinity and NaN give an empty cell.
  if (!std::isfinite(value)) return {};
  // A date's time of day, if any, is dropped; a time alone (under a day) is
  // no date.
  if (date_format && value >= 1 && value < 2'958'466)  // up to the end of 9999
    return date_cell(year_month_day{origin + days{static_cast<int>(std::floor(value))}});
  // Reached by plain numbers and by date formats out of range: 0.5, a time of noon, stays "0.5".
  return {number_text(value), std::nullopt};
}

// Turns sheets into lines: words of merged ranges are spread first, then each sheet with content
// gives a line for its name and one for each of its rows. The cells are moved out of the sheets
// passed in.
SourceDocument workbook_document(std::vector<WorkbookSheet> sheets) {
  SourceDocument out;
  out.kind = SourceKind::kSpreadsheet;
  int table = 0;
  for (WorkbookSheet& sheet : sheets) {
    // Counted before empty sheets are skipped, so a table's number is its sheet's place in the
    // workbook.
    ++table;
    // The rows of the sheet, each cell in its column; a merged range's
    // words stand in its first cell, and in the rows below it where it
    // spans down (the columns to its right stay empty).
    std::map<int, std::map<int, SourceCell>> rows;
    for (auto& [at, cell] : sheet.cells) rows[at.first][at.second] = std::move(cell);
    for (const CellRange& r : sheet.merged) {
      const auto row = rows.find(r.first_row);
      // The range's first cell was empty, so there are no words to spread.
      if (row == rows.end()) continue;
      const auto first = row->second.find(r.first_column);
      if (first == row->second.end()) continue;
      const SourceCell top = first->second;
      // A merge over B2:B4 puts B2's words in B3 and B4 too, making those rows if they had no
      // cells. A cell already there keeps its own content, since try_emplace does not replace it.
      for (int k = r.first_row + 1; k <= r.last_row && k < kMostSheetRows; ++k)
        rows[k].try_emplace(r.first_column, top);
    }
    if (rows.empty()) continue;
    int first_column = kMostSheetColumns;
    // The leftmost column in use by any row becomes column 0 of the lines. A row is made together
    // with its first cell, so begin() is there to read.
    for (const auto& [r, cells] : rows) first_column = std::min(first_column, cells.begin()->first);
    out.lines.push_back({"sheet " + sheet.name,
                         0,
                         {{cell_text(sheet.name), std::nullopt}},
                         kSheetNameLevel,
                         false,
                         0});
    // Starts anew for each sheet: lone words before its first table row are titles, and those
    // after it head a section.
    bool table_begun = false;
    for (auto& [r, cells] : rows) {
      SourceLine line;
      line.where = "sheet " + sheet.name + ", row " + std::to_string(r + 1);
      line.number = r + 1;
      for (auto& [col, cell] : cells) {
        // Fills the gap with empty cells so that columns line up: with B as the first column, a
        // cell in D goes to index 2. Cells come in column order, so the resize does not cut off
        // one already placed.
        line.cells.resize(static_cast<std::size_t>(col - first_column));
        line.cells.push_back(std::move(cell));
      }
      // Size 1 means the row's one cell is in the first column; one further right has blanks
      // before it and makes a table row, as does a lone date.
      if (line.cells.size() == 1 && !line.cells.front().date) {
        // A row of words in the first column alone: a title over the
        // table, or the heading of a part of it.
        line.heading_level = table_begun ? kSectionLevel : kTitleLevel;
      } else {
        line.table_row = true;
        line.table = table;
        table_begun = true;
      }
      out.lines.push_back(std::move(line));
    }
  }
  if (out.lines.empty()) throw SourceError("the workbook's sheets are empty");
  return out;
}

// The kind is told from the bytes, not from a file name. Both kinds end in workbook_document, so
// rows, merges and headings follow the same rules.
SourceDocument spreadsheet_source(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  switch (orcus::detect(data, bytes.size())) {
    case orcus::format_t::xlsx:
      return workbook_document(xlsx_sheets(bytes));
    case orcus::format_t::ods:
      return workbook_document(ods_sheets(bytes));
    default:
      throw SourceError(
          "a ZIP file that is neither an Excel (.xlsx) nor an OpenDocument (.ods) workbook");
  }
}

}  // namespace lampcom
