// lampcom_sources_bench: the source readers on the largest files they are
// meant for: a 40-page PDF booklet of term-date tables (made with cairo),
// the same booklet with two years side by side on each page, and a 5 MB
// saved web page. Prints the median time of a read and the
// memory it takes at its peak, beside the aims (under 1 s, under 100 MB).
// Each read must give every row it was made with: a reader that skipped
// the work would be fast too.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "sources/read_source.h"
#include "terms/term_reading.h"
#include "tests/sources/leaflet_pdf.h"

using namespace lampcom;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPages = 40;
constexpr int kRowsPerPage = 40;
constexpr std::size_t kPageBytes = 5 * 1024 * 1024;
constexpr int kRuns = 5;
constexpr double kAimMs = 1000;
constexpr double kAimMb = 100;

const char* const kTerms[] = {"Autumn term",    "Half term",   "Spring term",
                              "Easter holiday", "Summer term", "INSET day"};

std::string booklet() {
  std::vector<testing::LeafletPage> pages;
  for (int p = 0; p < kPages; ++p) {
    testing::LeafletPage page;
    page.push_back(
        {60, 50, 16,
         "School term dates " + std::to_string(2000 + p) + "/" + std::to_string(1 + p % 99)});
    page.push_back({60, 75, 9, "Term"});
    page.push_back({220, 75, 9, "Dates"});
    page.push_back({470, 75, 9, "Days"});
    for (int r = 0; r < kRowsPerPage; ++r) {
      const double y = 92 + r * 17.5;
      page.push_back({60, y, 9, std::string(kTerms[r % 6]) + " " + std::to_string(r + 1)});
      page.push_back({220, y, 9,
                      "Monday " + std::to_string(1 + r % 28) + " September to Friday " +
                          std::to_string(1 + (r * 7) % 28) + " October"});
      page.push_back({470, y, 9, std::to_string(30 + r)});
    }
    pages.push_back(std::move(page));
  }
  return testing::leaflet_pdf(pages);
}

// Each page two years side by side, each year a heading over a table of
// its own: the blocks are found and read each whole.
std::string side_by_side_booklet() {
  std::vector<testing::LeafletPage> pages;
  for (int p = 0; p < kPages; ++p) {
    testing::LeafletPage page;
    page.push_back({40, 40, 14,
                    "School term dates, two years to a page: page " + std::to_string(p + 1) +
                        " of the booklet"});
    for (int year = 0; year < 2; ++year) {
      const double x = 40 + 270 * year;
      page.push_back(
          {x, 62, 11, std::to_string(2000 + p + year) + "/" + std::to_string(1 + (p + year) % 99)});
      page.push_back({x, 78, 8, "Term"});
      page.push_back({x + 75, 78, 8, "Dates"});
      for (int r = 0; r < kRowsPerPage; ++r) {
        const double y = 94 + r * 17.5;
        page.push_back({x, y, 8, std::string(kTerms[r % 6]).substr(0, 11)});
        page.push_back({x + 75, y, 8,
                        std::to_string(1 + r % 28) + " September \xE2\x80\x93 " +
                            std::to_string(1 + (r * 7) % 28) + " October"});
      }
    }
    pages.push_back(std::move(page));
  }
  return testing::leaflet_pdf(pages);
}

// A school's page as a CMS writes it, its term-date blocks repeated until
// it is 5 MB: a menu, a script, headings, tables, lists and paragraphs.
std::string saved_page(std::size_t& rows) {
  std::string page =
      "<!DOCTYPE html><html lang=\"en-GB\"><head><meta charset=\"utf-8\"><title>Term dates"
      "</title><style>.a{color:red}</style><script>var menu = [1,2,3];</script></head><body>"
      "<header><nav><ul><li><a href=\"/\">Home</a></li><li><a href=\"/p\">Parents</a></li>"
      "</ul></nav></header><main>\n";
  rows = 0;
  for (int block = 0; page.size() < kPageBytes; ++block) {
    page += "<section><h2>Term Dates " + std::to_string(2000 + block % 60) + "&ndash;" +
            std::to_string(1 + block % 99) +
            "</h2>\n<table class=\"t\"><thead><tr>"
            "<th>Term</th><th>Starts</th><th>Ends</th></tr></thead><tbody>\n";
    for (int r = 0; r < 12; ++r, ++rows)
      page += "<tr><td><span class=\"l\">" + std::string(kTerms[r % 6]) +
              "</span></td><td>Monday&nbsp;" + std::to_string(1 + r) +
              "<sup>st</sup> September</td><td>Friday " + std::to_string(10 + r) +
              " October</td></tr>\n";
    page +=
        "</tbody></table>\n<ul><li><strong>INSET</strong><br>Monday 1 &amp; Tuesday 2 "
        "September</li><li><span>Half term</span><span>27th Oct &ndash; 31st Oct</span></li>"
        "</ul><p>Pupils return on <b>Wednesday 3 September</b>.</p></section>\n";
  }
  return page + "</main><footer><p>Site map</p></footer></body></html>\n";
}

long status_kb(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(field)) return std::stol(line.substr(line.find(':') + 1));
  return -1;
}

// The memory one read takes at its peak, in MB: measured in a child of
// its own, from its resident set as it began.
double peak_mb(const std::function<void()>& read) {
  const pid_t pid = fork();
  if (pid == 0) {
    malloc_trim(0);  // the parent's freed memory is no part of this read's
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long before = status_kb("VmRSS:");
    read();
    const long peak = status_kb("VmHWM:");
    _exit(peak < 0 || before < 0 ? 255 : std::min<long>(254, (peak - before) / 1024));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Figures {
  double median_ms = 0, fastest_ms = 0, slowest_ms = 0, mb = 0;
};

Figures measure(const std::function<void()>& read) {
  const double mb = peak_mb(read);  // first, before this process has read anything
  std::vector<double> times;
  for (int r = 0; r < kRuns; ++r) {
    const auto t0 = Clock::now();
    read();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.front(), times.back(), mb};
}

void report(const char* what, const Figures& f) {
  const bool met = f.median_ms < kAimMs && f.mb >= 0 && f.mb < kAimMb;
  std::printf(
      "%-36s %9.1f ms %6.0f MB   aim < %g ms, < %g MB %s  (fastest %.1f, slowest %.1f, "
      "%d runs)\n",
      what, f.median_ms, f.mb, kAimMs, kAimMb, met ? "met   " : "MISSED", f.fastest_ms,
      f.slowest_ms, kRuns);
}

}  // namespace

int main() {
  const std::string pdf = booklet();
  const std::string blocks_pdf = side_by_side_booklet();
  std::size_t page_rows = 0;
  const std::string page = saved_page(page_rows);

  std::printf("source readers: a %d-page PDF booklet (%zu KB), a saved page of %zu KB\n", kPages,
              pdf.size() / 1024, page.size() / 1024);
  const Figures pdf_figures = measure([&] { (void)read_source(pdf); });
  const Figures blocks_figures = measure([&] { (void)read_source(blocks_pdf); });
  const Figures page_figures = measure([&] { (void)read_source(page); });
  // The whole reading lampcom terms does: the lines, then their dates and words.
  const Figures pdf_terms = measure([&] { (void)read_term_dates(pdf); });
  const Figures page_terms = measure([&] { (void)read_term_dates(page); });

  // Once each, checked: every table row of the booklet and the page read.
  const SourceDocument booklet_doc = read_source(pdf);
  const auto pdf_rows = std::count_if(booklet_doc.lines.begin(), booklet_doc.lines.end(),
                                      [](const SourceLine& l) { return l.table_row; });
  // Each block's rows, as rows of a table of its own, in its own block.
  const SourceDocument blocks_doc = read_source(blocks_pdf);
  const auto right_rows =
      std::count_if(blocks_doc.lines.begin(), blocks_doc.lines.end(), [](const SourceLine& l) {
        return l.table_row && l.where.find(", block 2 of 2, ") != std::string::npos;
      });
  const SourceDocument page_doc = read_source(page);
  const auto html_rows = std::count_if(page_doc.lines.begin(), page_doc.lines.end(),
                                       [](const SourceLine& l) { return l.table_row; });
  const std::size_t blocks = page_rows / 12;
  if (right_rows != kPages * (kRowsPerPage + 1)) {
    std::fprintf(stderr, "the PDF reader missed blocks: %ld of %d rows in the right blocks\n",
                 static_cast<long>(right_rows), kPages * (kRowsPerPage + 1));
    return 1;
  }
  if (pdf_rows != kPages * (kRowsPerPage + 1) ||
      static_cast<std::size_t>(html_rows) != page_rows + blocks) {
    std::fprintf(stderr,
                 "the readers missed rows: %ld of %d in the booklet, %ld of %zu in the page\n",
                 static_cast<long>(pdf_rows), kPages * (kRowsPerPage + 1),
                 static_cast<long>(html_rows), page_rows + blocks);
    return 1;
  }

  report("40-page PDF booklet, read_source", pdf_figures);
  report("... two years side by side a page", blocks_figures);
  report("5 MB saved web page, read_source", page_figures);
  report("40-page PDF booklet, as term dates", pdf_terms);
  report("5 MB saved web page, as term dates", page_terms);
  return 0;
}
