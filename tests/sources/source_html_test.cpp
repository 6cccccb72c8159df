// Saved web pages as lines and cells: what a reader of the page sees, in
// its order, with the page's tables kept as rows of cells.
#include <gtest/gtest.h>

#include "sources/source_readers.h"
#include "tests/sources/source_shown.h"

namespace lampcom {
namespace {

using testing::shown;
using Lines = std::vector<std::string>;

// lines is the whole expected result in order, so an extra line fails a case just as a lost one
// does; name only labels the failure.
struct PageCase {
  const char* name;
  std::string page;
  Lines lines;
};

TEST(SourceHtml, PagesBecomeLinesAndCells) {
  // Empty cells show as "" before or between others and are left off at a row's end. A rowspan
  // repeats its text in the next row, while a colspan adds empty cells: "Half term 27 Oct" over
  // two columns is followed by "", which keeps 19 Dec in the fifth column. A table that only lays
  // out the page gets no number, so the one inside it is table 1.
  const std::vector<PageCase> cases = {
      {"a table's rows, header and caption",
       "<html><body><h2>Term Dates 2025-26</h2>\n"
       "<table><caption>Autumn</caption><thead><tr><th></th><th>Start</th><th>End</th></tr>"
       "</thead>\n<tbody><tr><td>Autumn term 1</td><td>Wednesday 3rd September</td>"
       "<td>Friday 24th October</td></tr>\n<tr><td>Training day</td><td>Monday 20th July"
       "</td><td></td></tr></tbody></table></body></html>",
       {"line 1 (h2): Term Dates 2025-26", "line 2 (h7): Autumn",
        "table 1, row 1 (table 1): \"\" | Start | End",
        "table 1, row 2 (table 1): Autumn term 1 | Wednesday 3rd September | Friday 24th October",
        "table 1, row 3 (table 1): Training day | Monday 20th July"}},
      {"spans side by side are cells, blocks inside are lines",
       "<ul>\n<li><span class=l>First day of term</span><span class=v>1st Sep 2025</span></li>\n"
       "<li><span>Further Information</span><span><p>Monday 1 &amp; Tuesday 2 September INSET"
       "</p>\n<p>Friday&nbsp;3&nbsp;October closed</p></span></li></ul>",
       {"line 2: First day of term | 1st Sep 2025", "line 3: Further Information",
        "line 3: Monday 1 & Tuesday 2 September INSET", "line 4: Friday 3 October closed"}},
      {"words and elements in a run stay one cell",
       "<p>Schools close on <strong>Friday 19 December</strong> and re<b>open</b> on "
       "<em>Monday</em> 5 January</p>",
       {"line 1: Schools close on Friday 19 December and reopen on Monday 5 January"}},
      {"a line break ends a line, entities are decoded",
       "<p><strong>Half term</strong><br>27th Oct 2025 &ndash; 31st Oct 2025<br/>"
       "Ysgol G&#373;yl Fai</p>",
       {"line 1: Half term", "line 1: 27th Oct 2025 \xE2\x80\x93 31st Oct 2025",
        "line 1: Ysgol G\xC5\xB5yl Fai"}},
      {"scripts, styles, menus and the page's banner are dropped",
       "<html><head><title>Term dates 2019</title><style>p{}</style></head><body>"
       "<header><nav><a>Home</a></nav><p>Call 01234</p></header>"
       "<script>var d='1 May 2020';</script><main><article><header><h1>Term dates 2025</h1>"
       "</header><p>Autumn</p></article></main><footer><p>Site map 2024</p></footer>"
       "<div role=navigation>Menu</div><noscript>Enable scripts</noscript></body></html>",
       {"line 1 (h1): Term dates 2025", "line 1: Autumn"}},
      {"a definition list's terms head its descriptions",
       "<dl>\n<dt>June 2026</dt>\n<dd><span>Thursday, 25th -</span><span>Schools Close</span>"
       "</dd>\n</dl>",
       {"line 2 (h8): June 2026", "line 3: Thursday, 25th - | Schools Close"}},
      {"spanned cells keep the columns in place",
       "<table><tr><td rowspan=2>Autumn</td><td>3 Sep</td><td colspan=2>Half term 27 Oct</td>"
       "<td>19 Dec</td></tr><tr><td>5 Jan</td><td>x</td><td>y</td><td>z</td></tr>"
       "<tr><td colspan=5>Plus closure days <br>Mon 1 Sep</td></tr></table>",
       {"table 1, row 1 (table 1): Autumn | 3 Sep | Half term 27 Oct | \"\" | 19 Dec",
        "table 1, row 2 (table 1): Autumn | 5 Jan | x | y | z",
        "table 1, row 3 (table 1): Plus closure days Mon 1 Sep"}},
      {"a table that lays out the page holds the tables",
       "<table><tr><td><p>Term dates</p><table><tr><td>Autumn</td><td>3 Sep</td></tr>"
       "</table></td></tr></table>",
       {"line 1: Term dates", "table 1, row 1 (table 1): Autumn | 3 Sep"}},
      {"elements left open, as old pages leave them",
       "<ul><li>Autumn 3 Sep<li>Spring 5 Jan</ul>\n<table><tr><td>A<td>B<tr><td>C<td>D</table>",
       {"line 1: Autumn 3 Sep", "line 1: Spring 5 Jan", "table 1, row 1 (table 1): A | B",
        "table 1, row 2 (table 1): C | D"}},
      {"preformatted text keeps its lines and columns",
       "<pre>Autumn    3 Sep\nSpring    5 Jan</pre>",
       {"line 1: Autumn | 3 Sep", "line 2: Spring | 5 Jan"}},
  };
  for (const PageCase& c : cases) EXPECT_EQ(shown(html_source(c.page)), c.lines) << c.name;
}

TEST(SourceHtml, ThePageEncodingIsTheOneItNames) {
  // Windows-1252 bytes without a charset, the same declared as Latin-1,
  // UTF-16 with its mark.
  const std::string pound_dash =
      "<p>\xA3"
      "5 \x96 3 Sep</p>";
  // 0x96 is an en dash in Windows-1252 but a control character in Latin-1, so the dash shows which
  // was used. The literals are split before the 5 because it would otherwise be read as part of
  // the hex escape.
  EXPECT_EQ(shown(html_source(pound_dash)), (Lines{"line 1: \xC2\xA3"
                                                   "5 \xE2\x80\x93 3 Sep"}));
  // 0xEA is U+00EA, an e with a circumflex, which takes the two bytes C3 AA in UTF-8.
  const std::string latin = "<meta charset=\"iso-8859-1\"><p>Gw\xEAl 3 Sep</p>";
  EXPECT_EQ(shown(html_source(latin)), (Lines{"line 1: Gw\xC3\xAAl 3 Sep"}));
  constexpr char kUtf16[] = "\xFF\xFE<\0p\0>\0A\0<\0/\0p\0>\0";
  // The length is given because a string made from the pointer alone would end at the first zero
  // byte. sizeof also counts the literal's closing zero, so 19 - 1 = 18: the mark's 2 bytes and 8
  // characters of 2 bytes each.
  const std::string utf16(kUtf16, sizeof kUtf16 - 1);
  EXPECT_EQ(shown(html_source(utf16)), (Lines{"line 1: A"}));
}

TEST(SourceHtml, APageWithoutWordsOrNestedWithoutEndIsRefused) {
  // The only word stands in a script, which is dropped, so no line is left to return.
  EXPECT_THROW(html_source("<html><body><script>x</script></body></html>"), SourceError);
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<div>";
  // With a word in it the page is not empty, so the refusal has to come from the 5000 open
  // elements.
  deep += "Term";
  EXPECT_THROW(html_source(deep), SourceError);
}

}  // namespace
}  // namespace lampcom
