#include "sources/pdf_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace lampcom::pdf {
namespace {

constexpr double kEdge = std::numeric_limits<double>::infinity();
// Lines further apart than this many heights are no rows of one block, as
// they are none of one table: a blank band across the page ends the blocks.
constexpr double kRowsApart = 3.5;
// A side of fewer lines than this is no block: a page number beside a
// footer, a mark beside a heading.
constexpr std::size_t kBlockLines = 2;
// A block holds a table of its own when at least this many of its lines
// below the first hold two cells or more in one row. A column of a table
// holds one cell a row, and a line of a box that comes near a row beside it
// stands at a height of its own.
constexpr std::size_t kOwnRows = 2;
// A box's heading is set this much larger than the lines below it.
constexpr double kBoxHeading = 1.15;
// Words whose feet are closer than this part of their height stand in one
// row: the cells of a table's row share their baseline, a box's lines set
// to a leading of their own only now and then come so near a row beside.
constexpr double kSameRow = 0.15;
// A region with more gutters than this is a grid of figures (four months
// of a calendar across the page have some thirty), and a page with more
// regions than this a form: their lines are read across as they stand, and
// the search for blocks stays within its time on any page.
constexpr std::size_t kMostGutters = 32;
constexpr std::size_t kMostRegions = 64;

struct Span {
  double left = 0, right = 0;
  double width() const { return right - left; }
};

// The blanks of a line a gutter may run through: before its first word,
// between its cells and after its last word.
std::vector<Span> blanks(const Line& l) {
  std::vector<Span> out;
  out.push_back({-kEdge, l.words.front().left});
  double reach = l.words.front().right;  // the rightmost edge so far
  for (std::size_t i = 1; i < l.words.size(); ++i) {
    const Word& w = l.words[i];
    const Word& before = l.words[i - 1];
    if (w.left - reach > kCellGap * std::min(w.height(), before.height()))
      out.push_back({reach, w.left});
    reach = std::max(reach, w.right);
  }
  out.push_back({reach, kEdge});
  return out;
}

// What is left of a gutter where it runs through a line's blanks, if as wide
// as `least`.
std::optional<Span> through(const Span& gutter, const std::vector<Span>& blank, double least) {
  std::optional<Span> best;
  for (const Span& b : blank) {
    const Span both{std::max(gutter.left, b.left), std::min(gutter.right, b.right)};
    if (both.width() > least && (!best || both.width() > best->width())) best = both;
  }
  return best;
}

// The gutters that run through every line of a region, left to right: blank
// at least as wide as a cell gap, with words on both sides.
std::vector<Span> gutters(const std::vector<Line>& region) {
  std::vector<Span> open = {{-kEdge, kEdge}};
  double least = kEdge;
  for (const Line& l : region) {
    least = std::min(least, l.height);
    // Both lists run left to right without overlaps: walk them together.
    const std::vector<Span> blank = blanks(l);
    std::vector<Span> next;
    for (std::size_t a = 0, b = 0; a < open.size() && b < blank.size();) {
      const Span both{std::max(open[a].left, blank[b].left),
                      std::min(open[a].right, blank[b].right)};
      if (both.width() > 0) next.push_back(both);
      if (open[a].right < blank[b].right)
        ++a;
      else
        ++b;
    }
    open = std::move(next);
  }
  std::vector<Span> out;
  for (const Span& s : open)
    if (std::isfinite(s.left) && std::isfinite(s.right) && s.width() > kCellGap * least)
      out.push_back(s);
  return out;
}

// What a region holds between two cuts.
struct Side {
  std::size_t lines = 0;
  std::size_t first = 0;   // the region's line its first line stands on
  bool headed = false;     // its first line is one cell
  bool alone = false;      // and nothing else stands on that line of the region
  std::size_t rows = 0;    // lines below the first with two cells or more in one row
  std::size_t beside = 0;  // lines below the first in one row with words of another side
  double head_size = 0, rest_size = 0;
  double least_size = 0;  // the smallest size of its lines below the first
  std::string head;       // the words of its first line
};

bool in_one_row(const Word& a, const Word& b) {
  return std::abs(a.bottom - b.bottom) < kSameRow * std::min(a.height(), b.height());
}

// A line's words that stand between two x: its words run left to right.
std::pair<std::size_t, std::size_t> words_within(const Line& l, double from, double to) {
  auto by_left = [](double x) { return [x](const Word& w) { return w.left < x; }; };
  const auto lo = std::partition_point(l.words.begin(), l.words.end(), by_left(from));
  const auto hi = std::partition_point(lo, l.words.end(), by_left(to));
  return {static_cast<std::size_t>(lo - l.words.begin()),
          static_cast<std::size_t>(hi - l.words.begin())};
}

Side side_of(const std::vector<Line>& region, double from, double to) {
  Side s;
  for (std::size_t i = 0; i < region.size(); ++i) {
    const Line& l = region[i];
    const auto [lo, hi] = words_within(l, from, to);
    if (lo == hi) continue;
    std::size_t cells = 0;
    bool row = false;            // two cells of its own in one row
    const Word* cell = nullptr;  // the first word of the last cell
    double size = 0;
    for (std::size_t k = lo; k < hi; ++k) {
      const Word& w = l.words[k];
      if (k == lo || parts_cells(l.words[k - 1], w)) {
        ++cells;
        if (cell && in_one_row(*cell, w)) row = true;
        cell = &w;
      }
      size = std::max(size, w.size);
    }
    if (s.lines == 0) {
      s.first = i;
      s.headed = cells == 1;
      s.alone = hi - lo == l.words.size();
      s.head_size = size;
      for (std::size_t k = lo; k < hi; ++k) s.head += l.words[k].text + ' ';
    } else {
      if (row) ++s.rows;
      s.rest_size = std::max(s.rest_size, size);
      s.least_size = s.lines == 1 ? size : std::min(s.least_size, size);
    }
    ++s.lines;
  }
  // Whether its lines stand in rows with words beside matters to a box only.
  if (s.headed && s.alone && s.rows < kOwnRows && s.head_size > kBoxHeading * s.rest_size) {
    for (std::size_t i = s.first + 1; i < region.size(); ++i) {
      const Line& l = region[i];
      const auto [lo, hi] = words_within(l, from, to);
      bool in_row = false;
      for (std::size_t k = lo; k < hi && !in_row; ++k)
        for (std::size_t o = 0; o < l.words.size() && !in_row; ++o)
          in_row = (o < lo || o >= hi) && in_one_row(l.words[k], l.words[o]);
      if (in_row) ++s.beside;
    }
  }
  return s;
}

// What makes a side a block read whole.
enum class BlockKind {
  kNone,
  kHeaded,  // a heading of one cell over a table of its own
  kBox,     // a heading set larger, on a line of its own, over lines mostly in no row beside
  kTable,   // a table of its own, its header row first
  kColumn,  // a heading of one cell set larger, beside others', over lines of its own
};

BlockKind kind_of(const Side& s) {
  if (s.lines < kBlockLines) return BlockKind::kNone;
  if (s.headed && s.rows >= kOwnRows) return BlockKind::kHeaded;
  if (s.headed && s.alone && s.head_size > kBoxHeading * s.rest_size && 2 * s.beside < s.lines - 1)
    return BlockKind::kBox;
  if (!s.headed && s.rows >= kOwnRows) return BlockKind::kTable;
  // A leaflet set in columns heads each with a heading larger than its
  // lines, and sets headings so down each column; a table's header row heads
  // its columns once, whatever its size.
  if (s.headed && s.head_size > kBoxHeading * s.least_size &&
      s.rest_size > kBoxHeading * s.least_size)
    return BlockKind::kColumn;
  return BlockKind::kNone;
}

// Whether blocks side by side are what the page sets. Each is headed over
// rows of its own (two school years, three terms), the headings on one line;
// or one is a box beside the others; or each is a table whose header row
// names the same columns as the others'. A table whose columns are merely
// far apart parts into sides of which one is a column of one cell a row, or
// only into tables each starting with its own part of the header row: never
// so; nor does a title above a table's first columns and a heading over its
// last ones make them two blocks.
bool blocks_apart(const std::vector<Side>& sides) {
  const bool same_tables = std::all_of(sides.begin(), sides.end(), [&](const Side& s) {
    return kind_of(s) == BlockKind::kTable && s.head == sides.front().head;
  });
  if (same_tables) return true;
  bool box = false, table = false;
  std::optional<std::size_t> headings;
  for (const Side& s : sides) {
    const BlockKind k = kind_of(s);
    if (k == BlockKind::kNone) return false;
    if (k == BlockKind::kHeaded || k == BlockKind::kColumn) {
      if (headings && *headings != s.first) return false;
      headings = s.first;
    }
    box = box || k == BlockKind::kBox;
    table = table || k == BlockKind::kTable;
  }
  return !table || box;
}

// The blocks of a region: the cuts, among its gutters, that part it into
// blocks each read whole.
class Tiler {
 public:
  explicit Tiler(const std::vector<Line>& region) : region_(region) {
    const std::vector<Span> found = gutters(region);
    if (found.size() > kMostGutters) return;
    for (const Span& g : found) {
      cuts_.push_back((g.left + g.right) / 2);
      widths_.push_back(g.width());
    }
  }

  // The x of each cut, left to right; none where the region is one block.
  std::vector<double> cuts() {
    std::vector<double> out;
    for (int c : tile(-1, static_cast<int>(cuts_.size()))) out.push_back(cuts_[c]);
    return out;
  }

 private:
  double at(int cut) const {
    if (cut < 0) return -kEdge;
    if (cut >= static_cast<int>(cuts_.size())) return kEdge;
    return cuts_[cut];
  }

  const Side& side(int from, int to) {
    const auto key = std::make_pair(from, to);
    if (const auto it = sides_.find(key); it != sides_.end()) return it->second;
    return sides_[key] = side_of(region_, at(from), at(to));
  }

  // The cuts between cut `from` and cut `to` (-1 and the count for the
  // region's edges) that part what lies between them into blocks. The
  // widest gutters are tried first: blocks stand further apart than the
  // columns within them (the months of a year's calendar, each a grid).
  std::vector<int> tile(int from, int to) {
    const auto key = std::make_pair(from, to);
    if (const auto it = tiled_.find(key); it != tiled_.end()) return it->second;
    std::vector<int> order;
    for (int cut = from + 1; cut < to; ++cut) order.push_back(cut);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return widths_[a] > widths_[b]; });
    std::vector<int> out;
    for (std::size_t n = 0; n < order.size() && out.empty(); ++n) {
      const int cut = order[n];
      std::vector<int> cuts = tile(from, cut);
      cuts.push_back(cut);
      const std::vector<int> rights = tile(cut, to);
      cuts.insert(cuts.end(), rights.begin(), rights.end());
      std::vector<Side> sides;
      int left = from;
      for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const int right = i < cuts.size() ? cuts[i] : to;
        sides.push_back(side(left, right));
        left = right;
      }
      if (blocks_apart(sides)) out = std::move(cuts);
    }
    tiled_[key] = out;
    return out;
  }

  const std::vector<Line>& region_;
  std::vector<double> cuts_, widths_;
  std::map<std::pair<int, int>, std::vector<int>> tiled_;
  std::map<std::pair<int, int>, Side> sides_;
};

// The words of each line that stand between two x, lines left without a
// word dropped.
std::vector<Line> within(const std::vector<Line>& lines, double from, double to) {
  std::vector<Line> out;
  for (const Line& l : lines) {
    Line part;
    part.middle = l.middle;
    part.height = l.height;
    for (const Word& w : l.words)
      if (w.left >= from && w.left < to) part.words.push_back(w);
    if (!part.words.empty()) out.push_back(std::move(part));
  }
  return out;
}

// The first and the last line, from line `first` on, that a gutter starting
// as `seed` on line `at` runs through, unbroken by a blank band. `blank`
// holds each line's blanks.
std::pair<std::size_t, std::size_t> reach(const std::vector<Line>& lines,
                                          const std::vector<std::vector<Span>>& blank,
                                          std::size_t at, Span seed, std::size_t first) {
  const double least = kCellGap * lines[at].height;
  auto near = [&](const Line& a, const Line& b) {
    return std::abs(a.middle - b.middle) <= kRowsApart * std::max(a.height, b.height);
  };
  std::size_t top = at, bottom = at;
  Span gutter = seed;
  while (top > first && near(lines[top - 1], lines[top])) {
    const std::optional<Span> on = through(gutter, blank[top - 1], least);
    if (!on) break;
    gutter = *on;
    --top;
  }
  while (bottom + 1 < lines.size() && near(lines[bottom], lines[bottom + 1])) {
    const std::optional<Span> on = through(gutter, blank[bottom + 1], least);
    if (!on) break;
    gutter = *on;
    ++bottom;
  }
  return {top, bottom};
}

}  // namespace

std::vector<LineRun> reading_runs(std::vector<Line> lines) {
  std::vector<LineRun> runs;
  std::size_t done = 0;  // the lines above this one are in runs
  auto across = [&](std::size_t to) {
    if (to <= done) return;
    LineRun run;
    for (std::size_t i = done; i < to; ++i) run.lines.push_back(std::move(lines[i]));
    runs.push_back(std::move(run));
    done = to;
  };
  std::set<std::pair<std::size_t, std::size_t>> tried;
  std::vector<std::vector<Span>> blank;
  for (const Line& l : lines) blank.push_back(blanks(l));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (const Span& seed : blank[i]) {
      if (!std::isfinite(seed.left) || !std::isfinite(seed.right)) continue;
      const auto [reached, bottom] = reach(lines, blank, i, seed, done);
      // Lines of one cell above the blocks that the gutter runs through too
      // (a title set to the left) are read before them.
      std::size_t top = reached;
      std::vector<double> cuts;
      std::vector<Line> region;
      for (; top <= i && cuts.empty(); ++top) {
        if (top > reached && blank[top - 1].size() > 2) break;  // a line of cells
        if (tried.size() >= kMostRegions) break;
        if (!tried.insert({top, bottom}).second) continue;
        region.assign(lines.begin() + static_cast<std::ptrdiff_t>(top),
                      lines.begin() + static_cast<std::ptrdiff_t>(bottom) + 1);
        cuts = Tiler(region).cuts();
      }
      if (cuts.empty()) continue;
      across(--top);
      const int blocks = static_cast<int>(cuts.size()) + 1;
      for (int b = 0; b < blocks; ++b) {
        const double from = b == 0 ? -kEdge : cuts[b - 1];
        const double to = b + 1 == blocks ? kEdge : cuts[b];
        runs.push_back({within(region, from, to), b + 1, blocks});
      }
      done = bottom + 1;
      i = bottom;
      break;
    }
  }
  across(lines.size());
  return runs;
}

}  // namespace lampcom::pdf
