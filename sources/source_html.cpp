// A saved web page as lines and cells, read with libxml2's HTML parser: it
// takes pages as browsers do (unclosed tags, stray entities, any encoding a
// page declares). The page is read as the parser meets its elements (SAX),
// without a tree: a tree of a 5 MB page would take 100 MB.
#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sources/source_encoding.h"
#include "sources/source_readers.h"
#include "sources/source_text.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

// Deeper than any page a school's site makes: past it the page is refused.
constexpr std::size_t kDeepestElement = 256;
// How far into the page its <meta charset> is looked for (browsers look
// in the first 1024 bytes; pages saved by hand wander further).
constexpr std::size_t kCharsetWithin = 4096;
// The heading levels of what is not <h1>..<h6>: a table's caption heads
// its table, a definition list's term the descriptions under it.
constexpr int kCaptionLevel = 7;
constexpr int kListTermLevel = 8;
// A cell spanning more columns or rows than this is noise on the page.
constexpr int kWidestSpan = 1000;

bool one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// What a reader of the page never sees as text.
bool unseen(std::string_view name) {
  return one_of(
      name, {"head", "script", "style", "noscript", "template", "iframe", "object", "embed", "svg",
             "math", "canvas", "select", "textarea", "nav", "audio", "video", "map", "title"});
}

// Each of these ends the line before it and the line in it.
bool block(std::string_view name) {
  return one_of(
      name,
      {"p",    "div",      "li",      "ul",      "ol",         "dl",      "dt",      "dd",
       "h1",   "h2",       "h3",      "h4",      "h5",         "h6",      "section", "article",
       "main", "aside",    "header",  "footer",  "blockquote", "address", "figure",  "figcaption",
       "form", "fieldset", "legend",  "details", "summary",    "hr",      "table",   "tr",
       "td",   "th",       "caption", "tbody",   "thead",      "tfoot",   "center",  "body",
       "html", "button",   "option",  "menu",    "dir",        "hgroup",  "pre"});
}

int heading_of(std::string_view name) {
  if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') return name[1] - '0';
  if (name == "caption") return kCaptionLevel;
  if (name == "dt") return kListTermLevel;
  return 0;
}

std::string attribute(const xmlChar** attrs, std::string_view name) {
  for (const xmlChar** a = attrs; a && a[0]; a += 2)
    if (lower(reinterpret_cast<const char*>(a[0])) == name)
      return a[1] ? reinterpret_cast<const char*>(a[1]) : "";
  return {};
}

int span_of(const xmlChar** attrs, std::string_view name) {
  int k = 0;
  for (char c : attribute(attrs, name)) {
    if (c < '0' || c > '9') break;
    k = std::min(k * 10 + (c - '0'), kWidestSpan);
  }
  return std::clamp(k, 1, kWidestSpan);
}

struct Element {
  std::string name;
  bool block = false;
  bool after_element = false;  // a child element ended, no words since
};

struct Carried {
  std::size_t column = 0;
  std::string text;
  int rows_left = 0;
};

struct PendingCell {
  std::string text;
  int line = 0;
};

struct PendingRow {
  std::vector<SourceCell> cells;
  std::vector<PendingCell> raw;  // as the page has them, should the table lay out the page
  int line = 0;
};

// A table being read. A table one of whose cells holds a table lays out
// the page: its rows and cells are then blocks like any other.
struct Table {
  std::size_t depth = 0;  // of its <table> in the open elements
  bool layout = false;
  std::vector<PendingRow> rows;
  bool in_row = false;
  bool in_cell = false;
  PendingRow row;
  std::string cell;
  int cell_line = 0;
  int across = 1, down = 1;
  std::vector<Carried> carried;
};

class PageReader {
 public:
  explicit PageReader(xmlParserCtxt* ctxt) : ctxt_(ctxt) {}

  SourceDocument finish() {
    end_line();
    while (!tables_.empty()) end_table();
    if (!error_.empty()) throw SourceError(error_);
    doc_.kind = SourceKind::kHtml;
    return std::move(doc_);
  }

  void start(const char* raw_name, const xmlChar** attrs) {
    if (!error_.empty()) return;
    const std::string name = lower(raw_name ? raw_name : "");
    if (open_.size() >= kDeepestElement) {
      stop("the page nests its elements more than " + std::to_string(kDeepestElement) +
           " deep: not a page of term dates");
      return;
    }
    const bool is_block = block(name);
    if (!open_.empty()) {
      Element& parent = open_.back();
      if (parent.after_element && !dropped_ && !in_pre_) end_cell_of_line();
      parent.after_element = false;
    }
    open_.push_back({name, is_block, false});
    if (dropped_ || drops(name, attrs)) {
      ++dropped_;
      return;
    }
    line_now();
    if (in_pre_) {
      if (name == "br") pre_ += '\n';
      return;
    }
    Table* data = data_table();
    if (name == "table") {
      if (data) to_layout(*data);
      end_line();
      tables_.push_back({});
      tables_.back().depth = open_.size();
      return;
    }
    if (data && data->in_cell) {
      if (name == "br" || is_block) data->cell += ' ';
      return;
    }
    if (data && name == "tr") {
      end_row(*data);
      data->in_row = true;
      data->row = {{}, {}, line_};
      return;
    }
    if (data && (name == "td" || name == "th")) {
      end_line();
      if (!data->in_row) {
        data->in_row = true;
        data->row = {{}, {}, line_};
      }
      data->in_cell = true;
      data->cell.clear();
      data->cell_line = line_;
      data->across = span_of(attrs, "colspan");
      data->down = span_of(attrs, "rowspan");
      return;
    }
    if (name == "br") {
      end_line();
      return;
    }
    if (name == "pre") {
      end_line();
      in_pre_ = true;
      pre_.clear();
      pre_line_ = line_;
      return;
    }
    if (is_block) {
      end_line();
      heading_ = heading_of(name);
      line_at_ = line_;
    }
  }

  void end(const char* raw_name) {
    if (!error_.empty() || open_.empty()) return;
    const std::string name = lower(raw_name ? raw_name : "");
    // libxml2 closes what the page left open itself: the element ended is
    // the innermost one of its name.
    auto it = std::find_if(open_.rbegin(), open_.rend(),
                           [&](const Element& e) { return e.name == name; });
    if (it == open_.rend()) return;
    const std::size_t keep = static_cast<std::size_t>(open_.rend() - it) - 1;
    while (open_.size() > keep) close_innermost();
    if (!open_.empty()) open_.back().after_element = true;
  }

  void text(const xmlChar* s, int len) {
    if (!error_.empty() || dropped_ || len <= 0) return;
    const std::string_view t(reinterpret_cast<const char*>(s), static_cast<std::size_t>(len));
    if (in_pre_) {
      pre_.append(t);
      return;
    }
    const bool words = t.find_first_not_of(" \t\r\n") != std::string_view::npos;
    if (words && !open_.empty()) open_.back().after_element = false;
    if (Table* data = data_table(); data && data->in_cell) {
      data->cell.append(t);
      return;
    }
    if (!words && cell_.empty()) return;
    if (cell_.empty() && cells_.empty() && line_at_ == 0) {
      line_now();
      line_at_ = line_;
    }
    cell_.append(t);
  }

 private:
  void close_innermost() {
    const Element e = open_.back();
    open_.pop_back();
    if (dropped_) {
      --dropped_;
      return;
    }
    if (in_pre_) {
      if (e.name == "pre") end_pre();
      return;
    }
    if (!tables_.empty() && tables_.back().depth == open_.size() + 1 && e.name == "table") {
      end_table();
      return;
    }
    Table* data = data_table();
    if (data && data->in_cell) {
      if (e.name == "td" || e.name == "th") {
        end_cell(*data);
      } else if (e.block) {
        data->cell += ' ';
      }
      return;
    }
    if (data && e.name == "tr") {
      end_row(*data);
      return;
    }
    if (e.block) end_line();
  }

  bool drops(const std::string& name, const xmlChar** attrs) const {
    if (unseen(name)) return true;
    if (lower(attribute(attrs, "role")) == "navigation") return true;
    // The page's own banner and foot (its logo, menus, address) are no part
    // of the dates; a header inside an article or section heads its content.
    if (name != "header" && name != "footer") return false;
    return std::none_of(open_.begin(), open_.end() - 1, [](const Element& e) {
      return one_of(e.name, {"main", "article", "section"});
    });
  }

  void stop(std::string why) {
    error_ = std::move(why);
    xmlStopParser(ctxt_);
  }

  void line_now() { line_ = std::max(line_, xmlSAX2GetLineNumber(ctxt_)); }

  Table* data_table() {
    return !tables_.empty() && !tables_.back().layout ? &tables_.back() : nullptr;
  }

  // Two elements side by side with no words between (a label's <span> and
  // its value's) are two cells, as the page shows them.
  void end_cell_of_line() {
    if (Table* data = data_table(); data && data->in_cell) return;
    std::string text = cell_text(cell_);
    cell_.clear();
    if (!text.empty()) cells_.push_back({std::move(text), std::nullopt});
  }

  void end_line() {
    end_cell_of_line();
    if (!cells_.empty()) {
      const int at = line_at_ > 0 ? line_at_ : line_;
      doc_.lines.push_back(
          {"line " + std::to_string(at), at, std::move(cells_), heading_, false, 0});
    }
    cells_.clear();
    line_at_ = 0;
    heading_ = 0;
  }

  void emit(std::string text, int line) {
    text = cell_text(text);
    if (!text.empty())
      doc_.lines.push_back(
          {"line " + std::to_string(line), line, {{std::move(text), std::nullopt}}, 0, false, 0});
  }

  void end_cell(Table& t) {
    if (!t.in_cell) return;
    t.in_cell = false;
    auto carry_in = [&] {
      for (Carried& k : t.carried)
        if (k.rows_left > 0 && k.column == t.row.cells.size()) {
          t.row.cells.push_back({k.text, std::nullopt});
          --k.rows_left;
          return true;
        }
      return false;
    };
    while (carry_in()) {
    }
    const std::size_t column = t.row.cells.size();
    std::string text = cell_text(t.cell);
    t.row.raw.push_back({t.cell, t.cell_line});
    t.row.cells.push_back({text, std::nullopt});
    // A cell over several columns keeps the columns after it in place;
    // over several rows, the rows below have its words.
    for (int k = 1; k < t.across; ++k) t.row.cells.push_back({});
    if (t.down > 1)
      for (int k = 0; k < t.across; ++k)
        t.carried.push_back(
            {column + static_cast<std::size_t>(k), k == 0 ? text : std::string(), t.down - 1});
    t.cell.clear();
  }

  void end_row(Table& t) {
    end_cell(t);
    if (!t.in_row) return;
    t.in_row = false;
    for (bool again = true; again;) {
      again = false;
      for (Carried& k : t.carried)
        if (k.rows_left > 0 && k.column == t.row.cells.size()) {
          t.row.cells.push_back({k.text, std::nullopt});
          --k.rows_left;
          again = true;
        }
    }
    std::erase_if(t.carried, [](const Carried& k) { return k.rows_left <= 0; });
    while (!t.row.cells.empty() && t.row.cells.back().text.empty()) t.row.cells.pop_back();
    if (!t.row.cells.empty()) t.rows.push_back(std::move(t.row));
    t.row = {};
  }

  void end_table() {
    Table t = std::move(tables_.back());
    tables_.pop_back();
    if (t.layout) {
      end_line();
      return;
    }
    end_row(t);
    if (t.rows.empty()) return;
    const int number = ++numbered_;
    int row_number = 0;
    for (PendingRow& r : t.rows) {
      ++row_number;
      doc_.lines.push_back(
          {"table " + std::to_string(number) + ", row " + std::to_string(row_number), row_number,
           std::move(r.cells), 0, true, number});
    }
  }

  // A table found to lay out the page: what it has read so far is lines.
  void to_layout(Table& t) {
    t.layout = true;
    for (const PendingRow& r : t.rows)
      for (const PendingCell& c : r.raw) emit(c.text, c.line);
    for (const PendingCell& c : t.row.raw) emit(c.text, c.line);
    if (t.in_cell) emit(t.cell, t.cell_line);
    t.rows.clear();
    t.row = {};
    t.in_row = t.in_cell = false;
    t.carried.clear();
  }

  // Preformatted text keeps its lines and its columns.
  void end_pre() {
    in_pre_ = false;
    for (const SourceLine& l : text_source(pre_).lines) {
      const int line = pre_line_ + l.number - 1;
      doc_.lines.push_back({"line " + std::to_string(line), line, l.cells, 0, false, 0});
    }
    pre_.clear();
  }

  xmlParserCtxt* ctxt_;
  SourceDocument doc_;
  std::vector<Element> open_;
  std::size_t dropped_ = 0;  // open elements in what is dropped
  std::vector<Table> tables_;
  std::vector<SourceCell> cells_;
  std::string cell_;
  int line_ = 1;     // the page's line the parser is on
  int line_at_ = 0;  // where the line being made began
  int heading_ = 0;
  int numbered_ = 0;
  bool in_pre_ = false;
  std::string pre_;
  int pre_line_ = 0;
  std::string error_;
};

PageReader& reader_of(void* ctx) {
  return *static_cast<PageReader*>(static_cast<xmlParserCtxt*>(ctx)->_private);
}

void on_start(void* ctx, const xmlChar* name, const xmlChar** attrs) {
  reader_of(ctx).start(reinterpret_cast<const char*>(name), attrs);
}

void on_end(void* ctx, const xmlChar* name) {
  reader_of(ctx).end(reinterpret_cast<const char*>(name));
}

void on_text(void* ctx, const xmlChar* s, int len) {
  reader_of(ctx).text(s, len);
}

struct ContextFree {
  void operator()(xmlParserCtxt* c) const {
    if (c->myDoc) xmlFreeDoc(c->myDoc);
    htmlFreeParserCtxt(c);
  }
};

// The encoding to tell the parser: none where the page names its own (its
// mark or <meta charset>), else UTF-8 where the bytes are, else
// Windows-1252.
const char* encoding_of(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
      bytes.starts_with("\xFE\xFF"))
    return nullptr;
  if (lower(bytes.substr(0, std::min(bytes.size(), kCharsetWithin))).find("charset") !=
      std::string::npos)
    return nullptr;
  return valid_utf8(bytes) ? "UTF-8" : "WINDOWS-1252";
}

}  // namespace

SourceDocument html_source(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw SourceError("the page is too long");
  const std::unique_ptr<xmlParserCtxt, ContextFree> ctxt(
      htmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())));
  if (!ctxt) throw SourceError("not a web page that libxml2 can read");
  htmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.startElement = on_start;
  sax.endElement = on_end;
  sax.characters = on_text;
  sax.ignorableWhitespace = on_text;
  sax.cdataBlock = on_text;
  *ctxt->sax = sax;
  PageReader reader(ctxt.get());
  ctxt->_private = &reader;
  htmlCtxtUseOptions(ctxt.get(), HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                     HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED);
  if (const char* encoding = encoding_of(bytes))
    if (xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler(encoding))
      xmlSwitchToEncoding(ctxt.get(), handler);
  htmlParseDocument(ctxt.get());
  SourceDocument out = reader.finish();
  if (out.lines.empty()) throw SourceError("the page holds no text");
  return out;
}

}  // namespace lampcom
