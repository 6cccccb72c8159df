// A saved web page as lines and cells, read with libxml2's HTML parser: it
// takes pages as browsers do (unclosed tags, stray entities, any encoding a
// page declares) and builds the tree walked here.
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "terms/source_encoding.h"
#include "terms/source_readers.h"
#include "terms/source_text.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

// Deeper than any page a school's site makes: past it the page is refused
// rather than walked without end.
constexpr int kDeepestElement = 256;
// How far into the page its <meta charset> is looked for (browsers look
// in the first 1024 bytes; pages saved by hand wander further).
constexpr std::size_t kCharsetWithin = 4096;
// The heading levels of what is not <h1>..<h6>: a table's caption heads
// its table, a definition list's term the descriptions under it.
constexpr int kCaptionLevel = 7;
constexpr int kListTermLevel = 8;

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

std::string name_of(const xmlNode* n) {
  return n->name ? lower(reinterpret_cast<const char*>(n->name)) : std::string();
}

bool element(const xmlNode* n) {
  return n->type == XML_ELEMENT_NODE;
}

bool one_of(const std::string& name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// What a reader of the page never sees as text.
bool unseen(const std::string& name) {
  return one_of(
      name, {"head", "script", "style", "noscript", "template", "iframe", "object", "embed", "svg",
             "math", "canvas", "select", "textarea", "nav", "audio", "video", "map"});
}

// Each of these ends the line before it and the line in it.
bool block(const std::string& name) {
  return one_of(
      name,
      {"p",    "div",      "li",      "ul",      "ol",         "dl",      "dt",      "dd",
       "h1",   "h2",       "h3",      "h4",      "h5",         "h6",      "section", "article",
       "main", "aside",    "header",  "footer",  "blockquote", "address", "figure",  "figcaption",
       "form", "fieldset", "legend",  "details", "summary",    "hr",      "table",   "tr",
       "td",   "th",       "caption", "tbody",   "thead",      "tfoot",   "center",  "body",
       "html", "button",   "option",  "menu",    "dir",        "hgroup",  "pre"});
}

int heading_of(const std::string& name) {
  if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') return name[1] - '0';
  if (name == "caption") return kCaptionLevel;
  if (name == "dt") return kListTermLevel;
  return 0;
}

std::string attribute(const xmlNode* n, const char* name) {
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
  if (!v) return {};
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

int span_of(const xmlNode* n, const char* name) {
  const std::string v = attribute(n, name);
  int k = 0;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    k = k * 10 + (c - '0');
    if (k > 1000) break;  // a page's span of thousands of columns is noise
  }
  return std::clamp(k, 1, 1000);
}

bool dropped(const xmlNode* n, bool in_content) {
  const std::string name = name_of(n);
  if (unseen(name)) return true;
  if (lower(attribute(n, "role")) == "navigation") return true;
  // The page's own banner and foot (its logo, menus, address) are no part
  // of the dates; a header inside an article or section heads its content.
  return !in_content && (name == "header" || name == "footer");
}

bool content(const std::string& name) {
  return one_of(name, {"main", "article", "section"});
}

class PageReader {
 public:
  SourceDocument read(xmlNode* root) {
    doc_.kind = SourceKind::kHtml;
    walk(root, 0, false);
    end_line();
    return std::move(doc_);
  }

 private:
  void add_text(const char* s) {
    if (!s) return;
    if (cell_.empty() && cells_.empty() && line_ == 0) line_ = current_line_;
    cell_ += s;
  }

  void end_cell() {
    std::string text = cell_text(cell_);
    cell_.clear();
    if (!text.empty()) cells_.push_back({std::move(text), std::nullopt});
  }

  void end_line() {
    end_cell();
    if (!cells_.empty()) {
      const int at = line_ > 0 ? line_ : current_line_;
      doc_.lines.push_back(
          {"line " + std::to_string(at), at, std::move(cells_), heading_, false, 0});
    }
    cells_.clear();
    line_ = 0;
    heading_ = 0;
  }

  void walk_children(xmlNode* n, int depth, bool in_content) {
    bool after_element = false;
    for (xmlNode* c = n->children; c; c = c->next) {
      if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
        const char* s = reinterpret_cast<const char*>(c->content);
        if (s && !cell_text(s).empty()) after_element = false;
        current_line_ = std::max(current_line_, static_cast<int>(xmlGetLineNo(c)));
        add_text(s);
        continue;
      }
      if (!element(c)) continue;
      // Two elements side by side with no words between (a label's <span>
      // and its value's) are two cells, as the page shows them.
      if (after_element) end_cell();
      walk(c, depth + 1, in_content);
      after_element = true;
    }
  }

  void walk(xmlNode* n, int depth, bool in_content) {
    if (depth > kDeepestElement)
      throw SourceError("the page nests its elements more than " + std::to_string(kDeepestElement) +
                        " deep: not a page of term dates");
    if (n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE) {
      walk_children(n, depth, in_content);
      return;
    }
    if (!element(n) || dropped(n, in_content)) return;
    const std::string name = name_of(n);
    current_line_ = std::max(current_line_, static_cast<int>(xmlGetLineNo(n)));
    if (name == "br") {
      end_line();
      return;
    }
    if (name == "table" && !layout_table(n)) {
      end_line();
      read_table(n, depth);
      return;
    }
    if (name == "pre") {
      end_line();
      read_pre(n);
      return;
    }
    const bool is_block = block(name);
    if (is_block) {
      end_line();
      heading_ = heading_of(name);
      line_ = static_cast<int>(xmlGetLineNo(n));
    }
    walk_children(n, depth, in_content || content(name));
    if (is_block) end_line();
  }

  // A table used to lay out the page, not to hold a table: one of its cells
  // holds a table of its own.
  static bool layout_table(xmlNode* table) {
    bool nested = false;
    for_each_row(table, [&](xmlNode* row) {
      for (xmlNode* c = row->children; c; c = c->next)
        if (element(c) && has_table(c)) nested = true;
    });
    return nested;
  }

  static bool has_table(xmlNode* n) {
    for (xmlNode* c = n->children; c; c = c->next)
      if (element(c) && (name_of(c) == "table" || has_table(c))) return true;
    return false;
  }

  template <typename F>
  static void for_each_row(xmlNode* table, F&& f) {
    for (xmlNode* c = table->children; c; c = c->next) {
      if (!element(c)) continue;
      const std::string name = name_of(c);
      if (name == "tr") {
        f(c);
      } else if (one_of(name, {"thead", "tbody", "tfoot"})) {
        for (xmlNode* r = c->children; r; r = r->next)
          if (element(r) && name_of(r) == "tr") f(r);
      }
    }
  }

  // The words of a table's cell, its line breaks and blocks made blanks.
  static void gather(xmlNode* n, std::string& out, int depth) {
    if (depth > kDeepestElement)
      throw SourceError("the page nests its elements more than " + std::to_string(kDeepestElement) +
                        " deep: not a page of term dates");
    for (xmlNode* c = n->children; c; c = c->next) {
      if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
        if (c->content) out += reinterpret_cast<const char*>(c->content);
      } else if (element(c) && !dropped(c, true)) {
        const std::string name = name_of(c);
        const bool apart = name == "br" || block(name);
        if (apart) out += ' ';
        gather(c, out, depth + 1);
        if (apart) out += ' ';
      }
    }
  }

  struct Carried {
    std::size_t column = 0;
    std::string text;
    int rows_left = 0;
  };

  void read_table(xmlNode* table, int depth) {
    const int number = ++tables_;
    for (xmlNode* c = table->children; c; c = c->next)
      if (element(c) && name_of(c) == "caption") {
        std::string text;
        gather(c, text, depth + 1);
        cells_.push_back({cell_text(text), std::nullopt});
        if (cells_.back().text.empty()) cells_.clear();
        line_ = static_cast<int>(xmlGetLineNo(c));
        heading_ = kCaptionLevel;
        end_line();
      }
    int row_number = 0;
    std::vector<Carried> carried;  // cells of rows above that span down
    for_each_row(table, [&](xmlNode* row) {
      ++row_number;
      std::vector<SourceCell> cells;
      auto carry_in = [&] {
        for (Carried& k : carried)
          if (k.rows_left > 0 && k.column == cells.size()) {
            cells.push_back({k.text, std::nullopt});
            --k.rows_left;
            return true;
          }
        return false;
      };
      for (xmlNode* c = row->children; c; c = c->next) {
        if (!element(c) || !one_of(name_of(c), {"td", "th"})) continue;
        while (carry_in()) {
        }
        std::string text;
        gather(c, text, depth + 2);
        const std::size_t column = cells.size();
        cells.push_back({cell_text(text), std::nullopt});
        // A cell over several columns keeps the columns after it in
        // place; over several rows, the rows below have its words.
        const int across = span_of(c, "colspan");
        for (int k = 1; k < across; ++k) cells.push_back({});
        const int down = span_of(c, "rowspan");
        if (down > 1)
          for (int k = 0; k < across; ++k)
            carried.push_back({column + static_cast<std::size_t>(k),
                               k == 0 ? cells[column].text : std::string(), down - 1});
      }
      while (carry_in()) {
      }
      std::erase_if(carried, [](const Carried& k) { return k.rows_left <= 0; });
      while (!cells.empty() && cells.back().text.empty()) cells.pop_back();
      if (cells.empty()) return;
      doc_.lines.push_back(
          {"table " + std::to_string(number) + ", row " + std::to_string(row_number), row_number,
           std::move(cells), 0, true, number});
    });
  }

  // Preformatted text keeps its lines and its columns.
  void read_pre(xmlNode* n) {
    std::string text;
    gather_pre(n, text);
    int at = static_cast<int>(xmlGetLineNo(n));
    const SourceDocument inner = text_source(text);
    for (const SourceLine& l : inner.lines) {
      const int line = at + l.number - 1;
      doc_.lines.push_back({"line " + std::to_string(line), line, l.cells, 0, false, 0});
    }
  }

  static void gather_pre(xmlNode* n, std::string& out) {
    for (xmlNode* c = n->children; c; c = c->next) {
      if (c->type == XML_TEXT_NODE && c->content) out += reinterpret_cast<const char*>(c->content);
      if (element(c) && name_of(c) == "br") out += '\n';
      if (element(c) && !dropped(c, true)) gather_pre(c, out);
    }
  }

  SourceDocument doc_;
  std::vector<SourceCell> cells_;
  std::string cell_;
  int line_ = 0;
  int heading_ = 0;
  int current_line_ = 1;
  int tables_ = 0;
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
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw SourceError("the page is too long");
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                      HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED;
  const std::unique_ptr<xmlDoc, DocFree> doc(htmlReadMemory(
      bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding_of(bytes), options));
  if (!doc) throw SourceError("not a web page that libxml2 can read");
  PageReader reader;
  SourceDocument out = reader.read(reinterpret_cast<xmlNode*>(doc.get()));
  if (out.lines.empty()) throw SourceError("the page holds no text");
  return out;
}

}  // namespace lampcom
