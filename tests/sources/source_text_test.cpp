// Pasted text and saved tables as lines and cells: the encodings Notepad,
// Excel and browsers write, cells split as pages lay them out, and the kind
// of a source told from its bytes.
#include "sources/source_text.h"

#include <gtest/gtest.h>

#include "sources/read_source.h"
#include "sources/source_encoding.h"

namespace lampcom {
namespace {

using Texts = std::vector<std::string>;

// The bytes of a literal, NULs and all.
template <std::size_t N>
std::string bytes_of(const char (&s)[N]) {
  // N counts the literal's closing NUL, so N - 1 drops that one and keeps the NULs inside:
  // "T\0e\0" gives four bytes. Converting the literal straight to a string would stop at the first
  // NUL and cut the UTF-16 cases short.
  return std::string(s, N - 1);
}

// Keeps only the text of each cell, so a comparison through it says nothing about a cell's date.
Texts texts(const std::vector<SourceCell>& cells) {
  Texts out;
  for (const SourceCell& c : cells) out.push_back(c.text);
  return out;
}

// The input is a std::string, as the UTF-16 cases hold NULs that a const char* would end at.
struct EncodingCase {
  const char* name;
  std::string bytes;
  std::string text;
};

// A byte order mark picks UTF-16 and is then dropped: 13 20 in little end and 20 13 in big end are
// both U+2013. Without a mark, a byte that fits no UTF-8 sequence is taken as windows-1252, so
// \x96 becomes an en dash. In the last case only that byte changes, and the UTF-8 sequences around
// it stay as they are.
TEST(SourceText, EveryEncodingComesOutUtf8WithoutItsMark) {
  const std::vector<EncodingCase> cases = {
      {"utf8", "Half term \xE2\x80\x93 27 Oct", "Half term \xE2\x80\x93 27 Oct"},
      {"utf8 mark", "\xEF\xBB\xBFTerm", "Term"},
      {"utf16 little end", bytes_of("\xFF\xFET\0e\0r\0m\0 \0\x13\x20"), "Term \xE2\x80\x93"},
      {"utf16 big end", bytes_of("\xFE\xFF\0T\0e\0r\0m\0 \x20\x13"), "Term \xE2\x80\x93"},
      {"windows-1252", "Gw\xFEyl Fai \x96 5\xA0May", "Gw\xC3\xBEyl Fai \xE2\x80\x93 5\xC2\xA0May"},
      {"utf8 with a byte of windows-1252", "G\xC5\xB5yl Fai \xE2\x80\x93 4 May\x96 5 May",
       "G\xC5\xB5yl Fai \xE2\x80\x93 4 May\xE2\x80\x93 5 May"},
  };
  for (const EncodingCase& c : cases) EXPECT_EQ(source_utf8(c.bytes), c.text) << c.name;
}

// The first has a NUL but no UTF-16 mark, the second has three bytes after its mark and so ends in
// half a unit, and the third has 0x81, to which windows-1252 gives no character.
TEST(SourceText, BytesThatAreNoTextAreRefused) {
  for (const std::string& bytes :
       {bytes_of("Term\0dates"), bytes_of("\xFF\xFET\0e"), bytes_of("caf\x81")}) {
    EXPECT_THROW(source_utf8(bytes), SourceError) << bytes;
  }
}

// Blanks at either end go, and a run of mixed blanks inside counts as one.
TEST(SourceText, CellTextMakesEveryBlankOneSpace) {
  EXPECT_EQ(cell_text("  Autumn\xC2\xA0\xC2\xA0Term\t2025 \r\n"), "Autumn Term 2025");
  // A soft hyphen and a zero width space vanish instead of becoming spaces, so the word closes up
  // again. The literal is split after \xAD because the "d" of "day" would otherwise be read as
  // part of the hex escape.
  EXPECT_EQ(cell_text("Mon\xC2\xAD"
                      "day\xE2\x80\x8B 1st"),
            "Monday 1st");
  EXPECT_EQ(cell_text("3\xE2\x80\xAFSept"), "3 Sept");
  EXPECT_EQ(cell_text("\xC2\xA0"), "");
}

struct CellsCase {
  const char* line;
  Texts cells;
};

// Each tab is a column, so three in a row leave two empty cells, and leading tabs keep theirs,
// while leading spaces and trailing empty cells are dropped. Two blanks already make a wide gap,
// even when one is a no-break space. A pipe splits only with a blank beside it, so "7|8" stays
// whole, and a pipe at the start of a line opens no empty cell.
TEST(SourceText, CellsSplitAtTabsPipesAndWideGaps) {
  const std::vector<CellsCase> cases = {
      {"Term starts: Tuesday 3 September 2024", {"Term starts: Tuesday 3 September 2024"}},
      {"Autumn term\t\t\tWednesday 2nd September 2026",
       {"Autumn term", "", "", "Wednesday 2nd September 2026"}},
      {"\t\tCloses\tRe opens", {"", "", "Closes", "Re opens"}},
      {"Half term\tMonday 27 October\t\t", {"Half term", "Monday 27 October"}},
      {"   Autumn 2024      Tuesday 27 August to Friday 18 October     39",
       {"Autumn 2024", "Tuesday 27 August to Friday 18 October", "39"}},
      {"Autumn Term:\xC2\xA0 27th August - 24th October 2025",
       {"Autumn Term:", "27th August - 24th October 2025"}},
      {"START OF TERM 1 | Tuesday 3rd September 2024 |",
       {"START OF TERM 1", "Tuesday 3rd September 2024"}},
      {"| Easter | | 3 April |", {"Easter", "", "3 April"}},
      {"Years 7|8 return", {"Years 7|8 return"}},
      {"\t \xC2\xA0 ", {}},
  };
  for (const CellsCase& c : cases) EXPECT_EQ(texts(text_cells(c.line)), c.cells) << c.line;
}

TEST(SourceText, PastedLinesKeepTheirNumbersAndSkipBlankOnes) {
  const SourceDocument doc =
      text_source("Term Dates\r\n\r\n\xC2\xA0\nAutumn\tMon 1 Sep\rEnd\f2026");
  ASSERT_EQ(doc.lines.size(), 4u);
  EXPECT_EQ(doc.lines[0].where, "line 1");
  EXPECT_EQ(doc.lines[1].where, "line 4");
  // The number is the place in the source, not the index among the lines kept.
  EXPECT_EQ(doc.lines[1].number, 4);
  EXPECT_EQ(texts(doc.lines[1].cells), (Texts{"Autumn", "Mon 1 Sep"}));
  EXPECT_EQ(doc.lines[2].where, "line 5");
  EXPECT_EQ(doc.lines[3].where, "line 6");
  // Cells split at a tab do not by themselves make a line a table row.
  EXPECT_FALSE(doc.lines[1].table_row);
}

// No separator means the text is not a table.
struct SeparatorCase {
  const char* name;
  const char* text;
  std::optional<char> separator;
};

// A title line without separators does not spoil the rows after it, and commas inside quotes are
// not counted: the quoted row has two fields, like its header. A stray comma in prose, a single
// row or an unclosed quote gives no table.
TEST(SourceText, ATableIsToldByItsEvenRows) {
  const std::vector<SeparatorCase> cases = {
      {"csv with a title",
       "Term dates 2025-26\nTerm,Starts,Ends\nAutumn,03/09/2025,19/12/2025\n"
       "Spring,05/01/2026,27/03/2026\n",
       ','},
      {"semicolons", "Term;Starts;Ends\nAutumn;03/09/2025;19/12/2025\nSpring;05/01/2026;1/4/2026",
       ';'},
      {"tabs", "Term\tStarts\tEnds\nAutumn\t3 Sep\t19 Dec\nSpring\t5 Jan\t27 Mar\n", '\t'},
      {"quoted commas",
       "Term,Notes\n\"Autumn, first half\",\"INSET: Wed 2 Sep, Fri 27 Nov\"\n"
       "Spring,none\n",
       ','},
      {"prose with a comma now and then",
       "Term Dates 2025-2026\n\nAutumn term starts Wednesday 3 September 2025, ends Friday 19 "
       "December\nINSET days\nMonday 1 September 2025\nFriday 24 October 2025\n",
       std::nullopt},
      {"one line", "Autumn,03/09/2025,19/12/2025", std::nullopt},
      {"a quote never closed", "a,\"b\nc,d\n", std::nullopt},
  };
  for (const SeparatorCase& c : cases) EXPECT_EQ(table_separator(c.text), c.separator) << c.name;
}

// The blank second line gives no row, the line end inside the quotes becomes a space, and the
// empty fields after Easter's date are dropped.
TEST(SourceText, ATableRowHoldsItsFieldsAsCells) {
  const SourceDocument doc = table_source(
      "Term,Starts,Notes\n\n\"Autumn term, first half\",03/09/2026,\"INSET days:\nWed 2 Sep\"\n"
      "Easter,03/04/2028,,\n",
      ',');
  ASSERT_EQ(doc.lines.size(), 3u);
  EXPECT_EQ(doc.kind, SourceKind::kTable);
  EXPECT_EQ(texts(doc.lines[1].cells),
            (Texts{"Autumn term, first half", "03/09/2026", "INSET days: Wed 2 Sep"}));
  EXPECT_EQ(doc.lines[1].where, "line 3");
  EXPECT_TRUE(doc.lines[1].table_row);
  EXPECT_EQ(doc.lines[1].table, 1);
  EXPECT_EQ(texts(doc.lines[2].cells), (Texts{"Easter", "03/04/2028"}));
  // With the separator given by the caller, an unclosed quote is an error, not a field that
  // swallows the rest.
  EXPECT_THROW(table_source("a,\"b\n", ','), SourceError);
}

struct KindCase {
  const char* name;
  std::string bytes;
  SourceKind kind;
};

// Both workbooks start with the same zip bytes and are told apart from other packages by the names
// inside. "<Back" opens no known tag, so that text stays pasted text, and the UTF-16 mark keeps
// the NULs after it from counting against the text.
TEST(SourceText, TheKindIsToldFromTheBytesAlone) {
  const std::vector<KindCase> cases = {
      {"pdf", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", SourceKind::kPdf},
      {"pdf after junk", "\r\n\r\n%PDF-1.4\n", SourceKind::kPdf},
      {"xlsx", bytes_of("PK\x03\x04....[Content_Types].xml...xl/workbook.xml"),
       SourceKind::kSpreadsheet},
      {"ods", bytes_of("PK\x03\x04....mimetypeapplication/vnd.oasis.opendocument.spreadsheet"),
       SourceKind::kSpreadsheet},
      {"page", "\xEF\xBB\xBF  <!DOCTYPE html>\n<html><body><p>Term</p></body></html>",
       SourceKind::kHtml},
      {"page without doctype", "<div class=\"terms\"><table><tr><td>x</td></tr></table></div>",
       SourceKind::kHtml},
      {"calendar", "\r\nBEGIN:VCALENDAR\r\nVERSION:2.0\r\n", SourceKind::kCalendar},
      {"csv", "Term,Starts,Ends\nAutumn,03/09/2025,19/12/2025\nSpring,05/01/2026,27/03/2026\n",
       SourceKind::kTable},
      {"pasted", "Term Dates\n<Back\nAutumn Term: Wednesday 3 September\n", SourceKind::kText},
      {"utf16 pasted", bytes_of("\xFF\xFET\0e\0r\0m\0\n\0"), SourceKind::kText},
  };
  for (const KindCase& c : cases) EXPECT_EQ(source_kind_of(c.bytes), c.kind) << c.name;
}

// A zip that holds a word processor's document is refused although its first bytes match a
// workbook's, and so is input of nothing but blanks.
TEST(SourceText, BytesOfNoKindReadHereAreRefused) {
  for (const std::string& bytes :
       {bytes_of("PK\x03\x04word/document.xml"), bytes_of("\xD0\xCF\x11\xE0\xA1\xB1"),
        bytes_of(" \r\n\t"), bytes_of("\x89PNG\r\n\x1A\n\0\0")}) {
    EXPECT_THROW(source_kind_of(bytes), SourceError) << bytes;
  }
}

TEST(SourceText, ReadSourceGivesPastedTextAndTablesTheirCells) {
  // The mark is a literal of its own: written directly before the "A", \xFE would take the letter
  // as another hex digit.
  const SourceDocument pasted = read_source("\xFF\xFE" + bytes_of("A\0\t\0B\0"));
  EXPECT_EQ(pasted.kind, SourceKind::kText);
  ASSERT_EQ(pasted.lines.size(), 1u);
  EXPECT_EQ(texts(pasted.lines[0].cells), (Texts{"A", "B"}));
  const SourceDocument table = read_source("T;S\nAutumn;3/9/2025\nSpring;5/1/2026\n");
  EXPECT_EQ(table.kind, SourceKind::kTable);
  // The header row is a line too, so Spring is at index 2.
  EXPECT_EQ(texts(table.lines[2].cells), (Texts{"Spring", "5/1/2026"}));
}

}  // namespace
}  // namespace lampcom
