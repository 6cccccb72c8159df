// A PDF leaflet as lines and cells, read with poppler: the words of each
// page with their boxes, grouped into lines by their height on the page and
// into cells where the gap between two words is wider than a blank. A table
// drawn with columns so keeps each column apart; blocks set side by side
// (sources/pdf_blocks.h) are read each whole, left to right.
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sources/pdf_blocks.h"
#include "sources/pdf_words.h"
#include "sources/source_encoding.h"
#include "sources/source_readers.h"

namespace lampcom {
namespace {

// Two words are in one line when their middles are closer than this part
// of the smaller word's height (a superscript "st" stays on its line).
constexpr double kSameLine = 0.5;
// A gap narrower than this part of the height joins two boxes into one
// word (poppler splits a word where its font or its line changes: the
// "st" of "1st"); a blank is three times as wide.
constexpr double kNoGap = 0.08;
// Type smaller than this part of the line's beside it, and within its
// height, is raised or lowered on that line.
constexpr double kRaisedSize = 0.8;
// Type whose foot stands this part of the height of the word before it
// above that word's foot is raised: a footnote's mark.
constexpr double kRaisedBy = 0.25;
// A line set in type this much larger than the page's text heads it.
constexpr double kHeadingSize = 1.15;
// More than this many pages is no leaflet of term dates.
constexpr int kMostPages = 500;

using pdf::Line;
using pdf::LineRun;
using pdf::Word;

void quiet(const std::string&, void*) {}

bool is_figures(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string utf8_of(const poppler::ustring& u) {
  const poppler::byte_array bytes = u.to_utf8();
  return std::string(bytes.begin(), bytes.end());
}

std::vector<Word> words_of(const poppler::page& page) {
  std::vector<Word> words;
  for (const poppler::text_box& box : page.text_list(poppler::page::text_list_include_font)) {
    Word w;
    w.text = cell_text(utf8_of(box.text()));
    if (w.text.empty()) continue;
    const poppler::rectf r = box.bbox();
    w.left = r.left();
    w.right = r.right();
    w.top = r.top();
    w.bottom = r.bottom();
    w.size = box.has_font_info() && box.get_font_size() > 0 ? box.get_font_size() : w.height();
    if (!std::isfinite(w.left + w.right + w.top + w.bottom + w.size)) continue;
    words.push_back(std::move(w));
  }
  return words;
}

std::vector<Line> lines_of(std::vector<Word> words) {
  std::sort(words.begin(), words.end(),
            [](const Word& a, const Word& b) { return a.middle() < b.middle(); });
  std::vector<Line> lines;
  for (Word& w : words) {
    if (!lines.empty()) {
      Line& last = lines.back();
      if (std::abs(w.middle() - last.middle) < kSameLine * std::min(w.height(), last.height)) {
        // A line stands where its type does, not where a raised mark of
        // smaller type that came first does: the rows of a table are told
        // apart by how far apart their lines stand.
        if (last.height < kRaisedSize * w.height()) {
          last.middle = w.middle();
          last.height = w.height();
        }
        last.words.push_back(std::move(w));
        continue;
      }
    }
    Line line;
    line.middle = w.middle();
    line.height = w.height();
    line.words.push_back(std::move(w));
    lines.push_back(std::move(line));
  }
  // A line of smaller type within the height of the line beside it is
  // raised or lowered on it: the "st" of "1st", a footnote's mark.
  auto top = [](const Line& l) {
    double t = l.words.front().top;
    for (const Word& w : l.words) t = std::min(t, w.top);
    return t;
  };
  auto bottom = [](const Line& l) {
    double b = l.words.front().bottom;
    for (const Word& w : l.words) b = std::max(b, w.bottom);
    return b;
  };
  auto largest = [](const Line& l) {
    double size = 0;
    for (const Word& w : l.words) size = std::max(size, w.size);
    return size;
  };
  for (std::size_t i = 0; i < lines.size();) {
    Line& small = lines[i];
    bool merged = false;
    for (std::size_t j : {i + 1, i - 1}) {
      if (j >= lines.size() || merged) continue;  // i - 1 wraps past 0
      Line& beside = lines[j];
      if (largest(small) < kRaisedSize * largest(beside) && top(small) < bottom(beside) &&
          bottom(small) > top(beside)) {
        for (Word& w : small.words) beside.words.push_back(std::move(w));
        merged = true;
      }
    }
    if (merged)
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  for (Line& l : lines) {
    std::sort(l.words.begin(), l.words.end(),
              [](const Word& a, const Word& b) { return a.left < b.left; });
    // A footnote's mark, figures set small and raised after a word ("2027"
    // and a raised "1"), is no part of it: joined, it makes another number.
    // The footnote itself is read where it stands.
    std::vector<Word> kept;
    for (Word& w : l.words) {
      const bool mark = !kept.empty() && is_figures(w.text) &&
                        w.size < kRaisedSize * kept.back().size &&
                        w.bottom < kept.back().bottom - kRaisedBy * kept.back().height() &&
                        w.left - kept.back().right < pdf::kCellGap * w.height();
      if (!mark) kept.push_back(std::move(w));
    }
    l.words = std::move(kept);
  }
  return lines;
}

struct PdfCell {
  std::string text;
  double left = 0;
};

std::vector<PdfCell> cells_of(const Line& line) {
  std::vector<PdfCell> cells;
  std::string cell;
  double left = 0;
  auto end_cell = [&] {
    std::string text = cell_text(cell);
    if (!text.empty()) cells.push_back({std::move(text), left});
    cell.clear();
  };
  for (std::size_t i = 0; i < line.words.size(); ++i) {
    const Word& w = line.words[i];
    if (i == 0) left = w.left;
    if (i > 0) {
      const Word& before = line.words[i - 1];
      const double gap = w.left - before.right;
      const double height = std::min(w.height(), before.height());
      if (pdf::parts_cells(before, w)) {
        end_cell();
        left = w.left;
      } else if (gap > kNoGap * height) {
        cell += ' ';
      }
    }
    cell += w.text;
  }
  end_cell();
  return cells;
}

// A line of a page with its cells where they stand.
struct PageLine {
  int number = 0;  // on its page, from 1
  std::vector<PdfCell> cells;
  double middle = 0, height = 0, size = 0;
  // In a table: each cell in its column, empty where the row has none.
  int table = 0;
  std::vector<std::string> columns;
};

// Tables on a page: runs of lines of two or more cells (a title row, rows
// of one cell that stands in a column, a row wrapped in its cells between
// them), each cell put in the column it stands in.
class PageTables {
 public:
  // Lines set larger than `heading_size` head what follows: no table rows.
  PageTables(int& tables, double heading_size) : tables_(tables), heading_size_(heading_size) {}

  void find(std::vector<PageLine>& lines) {
    std::size_t i = 0;
    while (i < lines.size()) {
      if (lines[i].cells.size() < 2 || heading(lines[i])) {
        ++i;
        continue;
      }
      std::vector<double> starts;
      for (const PdfCell& c : lines[i].cells) add_start(starts, c.left, lines[i].height);
      std::size_t end = i + 1, rows = 1;
      while (end < lines.size()) {
        const PageLine& l = lines[end];
        const PageLine& above = lines[end - 1];
        if (l.middle - above.middle > kRowsApart * std::max(l.height, above.height)) break;
        if (heading(l)) break;
        if (l.cells.size() >= 2) {
          for (const PdfCell& c : l.cells) add_start(starts, c.left, l.height);
          ++rows;
        } else if (!on_start(starts, l.cells.front().left, l.height)) {
          break;
        }
        ++end;
      }
      if (rows >= 2) place(lines, i, end, starts);
      i = end;
    }
  }

 private:
  // Lines further apart than this many heights are no rows of one table.
  static constexpr double kRowsApart = 3.5;
  // A line this much closer to the one above than the table's rows are to
  // each other is the rest of that row, wrapped in its cells.
  static constexpr double kWrapped = 0.8;

  bool heading(const PageLine& l) const { return l.size > heading_size_; }

  static void add_start(std::vector<double>& starts, double left, double height) {
    if (on_start(starts, left, height)) return;
    starts.push_back(left);
    std::sort(starts.begin(), starts.end());
  }

  static bool on_start(const std::vector<double>& starts, double left, double height) {
    return std::any_of(starts.begin(), starts.end(),
                       [&](double s) { return std::abs(s - left) < height; });
  }

  static std::vector<std::string> columns_of(const PageLine& l, const std::vector<double>& starts) {
    std::vector<std::string> columns(starts.size());
    for (const PdfCell& c : l.cells) {
      std::size_t k = 0;
      for (std::size_t s = 0; s < starts.size(); ++s)
        if (starts[s] <= c.left + l.height) k = s;
      while (k < columns.size() && !columns[k].empty()) ++k;
      if (k == columns.size()) columns.emplace_back();
      columns[k] = c.text;
    }
    return columns;
  }

  void place(std::vector<PageLine>& lines, std::size_t from, std::size_t to,
             const std::vector<double>& starts) {
    const int table = ++tables_;
    std::vector<double> pitches;
    for (std::size_t k = from + 1; k < to; ++k)
      pitches.push_back(lines[k].middle - lines[k - 1].middle);
    std::sort(pitches.begin(), pitches.end());
    const double pitch = pitches[pitches.size() / 2];
    PageLine* row = nullptr;
    for (std::size_t k = from; k < to; ++k) {
      PageLine& l = lines[k];
      std::vector<std::string> columns = columns_of(l, starts);
      const bool wrapped = row && l.middle - lines[k - 1].middle < kWrapped * pitch;
      if (wrapped) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
          if (columns[c].empty()) continue;
          if (c >= row->columns.size()) row->columns.resize(c + 1);
          row->columns[c] += (row->columns[c].empty() ? "" : " ") + columns[c];
        }
        l.table = -1;  // joined to the row above
        continue;
      }
      l.table = table;
      l.columns = std::move(columns);
      row = &l;
    }
  }

  int& tables_;
  double heading_size_;
};

double line_size(const Line& l) {
  double size = 0;
  for (const Word& w : l.words) size = std::max(size, w.size);
  return size;
}

// The size most of the document's letters are set in.
double body_size(const std::vector<std::vector<LineRun>>& pages) {
  std::map<long, std::size_t> letters;  // size in tenths of a point -> letters
  for (const auto& runs : pages)
    for (const LineRun& run : runs)
      for (const Line& l : run.lines)
        for (const Word& w : l.words) letters[std::lround(w.size * 10)] += w.text.size();
  long best = 0;
  std::size_t most = 0;
  for (auto [size, n] : letters)
    if (n > most) {
      most = n;
      best = size;
    }
  return static_cast<double>(best) / 10;
}

}  // namespace

SourceDocument pdf_source(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw SourceError("the PDF is too long");
  // poppler writes what it makes of a damaged file to the terminal; what
  // matters reaches the operator as the reader's own finding.
  poppler::set_debug_error_function(quiet, nullptr);
  const std::unique_ptr<poppler::document> doc(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!doc) throw SourceError("not a PDF that poppler can read");
  if (doc->is_locked()) throw SourceError("the PDF is locked with a password: save it unlocked");
  const int pages = doc->pages();
  if (pages > kMostPages)
    throw SourceError("the PDF has " + std::to_string(pages) +
                      " pages: not a leaflet of term dates");
  // Each page's lines in reading order: blocks set side by side one by one.
  std::vector<std::vector<LineRun>> runs;
  for (int i = 0; i < pages; ++i) {
    const std::unique_ptr<poppler::page> page(doc->create_page(i));
    runs.push_back(page ? pdf::reading_runs(lines_of(words_of(*page))) : std::vector<LineRun>{});
  }
  // The sizes above the text's own, largest first: the heading levels.
  const double body = body_size(runs);
  std::vector<long> larger;
  for (const auto& page : runs)
    for (const LineRun& run : page)
      for (const Line& l : run.lines)
        if (line_size(l) > body * kHeadingSize) larger.push_back(std::lround(line_size(l) * 10));
  std::sort(larger.begin(), larger.end(), std::greater<>());
  larger.erase(std::unique(larger.begin(), larger.end()), larger.end());

  SourceDocument out;
  out.kind = SourceKind::kPdf;
  int tables = 0;
  for (std::size_t p = 0; p < runs.size(); ++p) {
    int number = 0;  // down the page in reading order
    for (const LineRun& run : runs[p]) {
      std::vector<PageLine> lines;
      for (const Line& l : run.lines) {
        std::vector<PdfCell> cells = cells_of(l);
        if (cells.empty()) continue;
        lines.push_back({++number, std::move(cells), l.middle, l.height, line_size(l), 0, {}});
      }
      // A block's table is its own: its columns stand where the block has them.
      PageTables(tables, body * kHeadingSize).find(lines);
      std::string where = "page " + std::to_string(p + 1) + ", ";
      if (run.block > 0)
        where += "block " + std::to_string(run.block) + " of " + std::to_string(run.blocks) + ", ";
      for (PageLine& l : lines) {
        if (l.table < 0) continue;
        std::vector<SourceCell> cells;
        if (l.table > 0) {
          for (std::string& c : l.columns) cells.push_back({std::move(c), std::nullopt});
          while (!cells.empty() && cells.back().text.empty()) cells.pop_back();
        } else {
          for (PdfCell& c : l.cells) cells.push_back({std::move(c.text), std::nullopt});
        }
        int heading = 0;
        if (l.table == 0 && l.size > body * kHeadingSize) {
          const auto at = std::find(larger.begin(), larger.end(), std::lround(l.size * 10));
          heading = std::min(static_cast<int>(at - larger.begin()) + 1, 6);
        }
        out.lines.push_back({where + "line " + std::to_string(l.number), l.number, std::move(cells),
                             heading, l.table > 0, l.table});
      }
    }
  }
  if (out.lines.empty())
    throw SourceError(
        "the PDF holds no text (a scan or a picture?): copy its dates into a text file");
  return out;
}

}  // namespace lampcom
