/*
 * Writes a link record as one line of JSON and reads it back. Writing goes through the put()
 * overloads, picked by the member's type; for reading, SQLite extracts a value and a type for each
 * field, and FieldReader checks the two against the member. One unfit field makes the whole line
 * no record. The seal is taken over the text record_json() gives, so a change in field order,
 * spacing or escaping changes the seal of records already written. The register's name lists use
 * json_strings() and checked_strings() too.
 */
#include "register/record_json.h"

#include <cstdio>
#include <limits>

#include "model/link_record_fields.h"
#include "register/sqlite_handle.h"

namespace lampcom::reg {
namespace {

// Runs of plain characters go in whole: the seal of every record is taken
// over this text, so --verify writes it 100,000 times.
void quote_into(std::string& out, const std::string& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += '"';
  // Start of the plain characters not yet copied. For a"b the quote at 1 copies a, sets run to 2
  // and adds the escaped quote; the append after the loop brings b.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool plain = c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    if (plain) continue;
    out.append(text, run, i - run);
    run = i + 1;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      const char esc[] = {'\\', 'u', '0', '0', kDigits[c >> 4], kDigits[c & 15]};
      out.append(esc, sizeof esc);
    }
  }
  // When the last character was escaped, run equals the size and this adds nothing.
  out.append(text, run, std::string::npos);
  out += '"';
}

std::string quoted(const std::string& text) {
  std::string out;
  quote_into(out, text);
  return out;
}

template <class T>
std::string optional_number(const std::optional<T>& v) {
  return v ? std::to_string(*v) : "null";
}

// SQLite hands the text back as UTF-8; the record held bytes, each written
// as one code point of 0 to 255.
std::string bytes_of(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // Undoes the two-byte form of 0x80 to 0xFF: C3 A9 gives (3 << 6) | 0x29 = 0xE9. Bytes of
    // longer sequences pass through unchanged.
    if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      out +=
          static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> from_hex(const std::string& text) {
  // Half a byte is refused, while an empty text gives an empty list and not a failure.
  if (text.size() % 2) return std::nullopt;
  std::vector<std::uint8_t> out;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // 7f gives 7 * 16 + 15 = 127.
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return out;
}

// One field into the JSON line, by its type.
void put(std::string& j, const std::string& v) {
  quote_into(j, v);
}
void put(std::string& j, std::int64_t v) {
  j += std::to_string(v);
}
void put(std::string& j, std::uint64_t v) {
  j += std::to_string(v);
}
void put(std::string& j, bool v) {
  j += v ? "true" : "false";
}
void put(std::string& j, const std::optional<bool>& v) {
  j += v ? (*v ? "true" : "false") : "null";
}
template <class T>
void put(std::string& j, const std::optional<T>& v) {
  j += optional_number(v);
}
void put(std::string& j, const std::vector<std::uint8_t>& v) {
  j += '"';
  j += hex_text(v);
  j += '"';
}
void put(std::string& j, const std::vector<std::string>& v) {
  j += json_strings(v);
}
void put(std::string& j, LinkOperation v) {
  j += quoted(std::string(operation_name(v)));
}

// One field out of the line: column `c` holds json_extract of its key, `c +
// 1` its json_type. A value of another type than the field's makes the line
// no record.
class FieldReader {
 public:
  // Fields must be asked for in the order of the SELECT. An overload moves c_ by two even after a
  // mismatch, so that the later fields stay lined up, and ok() counts once they have all been
  // read.
  FieldReader(Database& db, Statement& st) : db_(db), st_(st) {}
  bool ok() const { return ok_; }

  void get(std::string& v) {
    if (type() == "text")
      v = bytes_of(st_.text(c_));
    else
      ok_ = false;
    c_ += 2;
  }
  void get(std::int64_t& v) { v = whole(); }
  void get(std::uint64_t& v) {
    const std::int64_t n = whole();
    if (n < 0) ok_ = false;
    v = static_cast<std::uint64_t>(n);
  }
  // A key that a line of an older program does not have is false.
  void get(bool& v) {
    const std::string t = type().empty() ? "false" : type();
    if (t != "true" && t != "false") ok_ = false;
    // The type's name carries the value itself, so the extracted column is not needed.
    v = t == "true";
    c_ += 2;
  }
  void get(std::optional<bool>& v) {
    // This is a null written in the line. A missing key has no type at all and goes on to the
    // plain bool, which makes it false.
    if (type() == "null") {
      v.reset();
      c_ += 2;
      return;
    }
    bool b = false;
    get(b);
    v = b;
  }
  template <class T>
  void get(std::optional<T>& v) {
    if (type() == "null") {
      v.reset();
      c_ += 2;
      return;
    }
    const std::int64_t n = whole();
    // Checked before the cast, which would otherwise turn 256 into 0 for a uint8_t.
    if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) ok_ = false;
    v = static_cast<T>(n);
  }
  void get(std::vector<std::uint8_t>& v) {
    std::optional<std::vector<std::uint8_t>> bytes;
    if (type() == "text") bytes = from_hex(st_.text(c_));
    if (bytes)
      v = std::move(*bytes);
    else
      ok_ = false;
    c_ += 2;
  }
  void get(std::vector<std::string>& v) {
    if (type() == "array") {
      // json_extract hands an array back as JSON text, so the list is its root, "$".
      if (auto list = checked_strings(db_, st_.text(c_), "$"))
        v = std::move(*list);
      else
        ok_ = false;
    } else {
      ok_ = false;
    }
    c_ += 2;
  }
  void get(LinkOperation& v) {
    std::string name;
    get(name);
    if (const auto op = operation_named(name))
      v = *op;
    else
      ok_ = false;
  }

 private:
  std::string type() const { return st_.text(c_ + 1); }
  std::int64_t whole() {
    if (type() != "integer") ok_ = false;
    // Read even when the type is wrong; the number is then of no account, as ok_ is already false.
    const std::int64_t n = st_.integer(c_);
    c_ += 2;
    return n;
  }

  Database& db_;
  Statement& st_;
  int c_ = 0;
  bool ok_ = true;
};

}  // namespace

std::string json_strings(const std::vector<std::string>& list) {
  std::string out = "[";
  // Two names a and b give ["a","b"], and no names give [], the text the column reader looks for.
  for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + quoted(list[i]);
  return out + "]";
}

bool is_record_id(const std::string& id) {
  return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::optional<std::vector<std::string>> checked_strings(Database& db, const std::string& json,
                                                        const std::string& path) {
  // CASE, not AND: json_type on text that is not JSON is an error.
  Statement valid(db,
                  "SELECT CASE WHEN json_valid(?1) THEN json_type(?1, ?2) IS 'array' ELSE 0 END");
  valid.bind(1, json);
  valid.bind(2, path);
  // IS gives 0 rather than NULL when nothing is found at the path, so a missing list is refused
  // like one of another type.
  if (!valid.step() || valid.integer(0) == 0) return std::nullopt;
  std::vector<std::string> list;
  // The key of an array element is its index, so the names come back in the order they were
  // written.
  Statement each(db, "SELECT value, type FROM json_each(?1, ?2) ORDER BY key");
  each.bind(1, json);
  each.bind(2, path);
  while (each.step()) {
    // A single number, null or nested value refuses the whole list, not just that element.
    if (each.text(1) != "text") return std::nullopt;
    list.push_back(bytes_of(each.text(0)));
  }
  return list;
}

std::string hex_text(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(bytes.size() * 2, '0');
  char* p = out.data();
  for (const auto b : bytes) {
    *p++ = kDigits[b >> 4];
    *p++ = kDigits[b & 15];
  }
  return out;
}

std::string record_json(const LinkRecord& r) {
  std::string j = "{";
  // Data and proof take two digits a byte; the 512 is room for the rest, and the string still
  // grows if that is short.
  j.reserve(512 + 2 * (r.data.size() + r.proof.size()));
  for_each_record_field([&](const auto& f) {
    // A size of 1 means the opening brace stands alone, so the first field gets no comma.
    if (j.size() > 1) j += ',';
    j += '"';
    j += f.json;
    j += "\":";
    put(j, r.*f.member);
  });
  return j + "}";
}

std::optional<LinkRecord> record_from_json(Database& db, const std::string& line) {
  Statement valid(db, "SELECT CASE WHEN json_valid(?1) THEN json_type(?1) = 'object' ELSE 0 END");
  valid.bind(1, line);
  if (!valid.step() || valid.integer(0) == 0) return std::nullopt;

  std::string sql = "SELECT ";
  for_each_record_field([&](const auto& f) {
    // The key comes from the field table and goes into the SQL text; the line itself is bound as a
    // parameter.
    const std::string path = "'$." + std::string(f.json) + "'";
    // 7 is the length of "SELECT ", so the first pair gets no comma before it.
    if (sql.size() > 7) sql += ", ";
    sql += "json_extract(?1, " + path + "), json_type(?1, " + path + ")";
  });
  Statement st(db, sql.c_str());
  st.bind(1, line);
  if (!st.step()) return std::nullopt;
  LinkRecord r;
  FieldReader read(db, st);
  for_each_record_field([&](const auto& f) { read.get(r.*f.member); });
  // The mismatches gathered by the reader are judged here, together with the id's form and a
  // positive time.
  if (!read.ok() || !is_record_id(r.id) || r.utc_ms <= 0) return std::nullopt;
  return r;
}

}  // namespace lampcom::reg
