#include "register/record_json.h"

#include <cstdio>
#include <limits>

#include "register/sqlite_handle.h"

namespace lampcom::reg {
namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += ch;
    }
  }
  return out + "\"";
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
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return out;
}

constexpr const char* kFields[] = {
    "id",          "utc_ms",        "local_time",  "operator",    "host",
    "device",      "operation",     "data_file",   "data",        "proof",
    "pc_checksum", "unit_checksum", "agreed",      "unit_number", "unit_number_read",
    "unit_clock",  "clock_error",   "gross_error", "outcome",     "bytes_exchanged",
    "pak"};

}  // namespace

std::string json_strings(const std::vector<std::string>& list) {
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + quoted(list[i]);
  return out + "]";
}

std::vector<std::string> strings_from_json(Database& db, const std::string& json,
                                           const std::string& path) {
  std::vector<std::string> list;
  Statement each(db, "SELECT value FROM json_each(?1, ?2) ORDER BY key");
  each.bind(1, json);
  each.bind(2, path);
  while (each.step()) list.push_back(bytes_of(each.text(0)));
  return list;
}

std::string hex_text(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const auto b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string record_json(const LinkRecord& r) {
  std::string j = "{";
  j += "\"id\":" + quoted(r.id);
  j += ",\"utc_ms\":" + std::to_string(r.utc_ms);
  j += ",\"local_time\":" + quoted(r.local_time);
  j += ",\"operator\":" + quoted(r.operator_name);
  j += ",\"host\":" + quoted(r.host);
  j += ",\"device\":" + quoted(r.device);
  j += ",\"operation\":" + quoted(r.operation);
  j += ",\"data_file\":" + quoted(r.data_file);
  j += ",\"data\":" + quoted(hex_text(r.data));
  j += ",\"proof\":" + quoted(hex_text(r.proof));
  j += ",\"pc_checksum\":" + optional_number(r.pc_checksum);
  j += ",\"unit_checksum\":" + optional_number(r.unit_checksum);
  j += ",\"agreed\":" + std::string(r.agreed ? (*r.agreed ? "true" : "false") : "null");
  j += ",\"unit_number\":" + optional_number(r.unit_number);
  j += ",\"unit_number_read\":" + std::string(r.unit_number_read ? "true" : "false");
  j += ",\"unit_clock\":" + quoted(r.unit_clock);
  j += ",\"clock_error\":" + optional_number(r.clock_error);
  j += ",\"gross_error\":" + std::string(r.gross_error ? "true" : "false");
  j += ",\"outcome\":" + quoted(r.outcome);
  j += ",\"bytes_exchanged\":" + std::to_string(r.bytes_exchanged);
  j += ",\"pc_names\":" + json_strings(r.pc_names);
  j += ",\"psion_names\":" + json_strings(r.psion_names);
  j += ",\"pak\":" + quoted(r.pak);
  return j + "}";
}

std::optional<LinkRecord> record_from_json(Database& db, const std::string& line) {
  Statement valid(db, "SELECT CASE WHEN json_valid(?1) THEN json_type(?1) = 'object' ELSE 0 END");
  valid.bind(1, line);
  if (!valid.step() || valid.integer(0) == 0) return std::nullopt;

  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < std::size(kFields); ++i)
    sql += std::string(i ? ", " : "") + "json_extract(?1, '$." + kFields[i] + "')";
  Statement st(db, sql.c_str());
  st.bind(1, line);
  if (!st.step()) return std::nullopt;
  LinkRecord r;
  int c = 0;
  auto text = [&] { return bytes_of(st.text(c++)); };
  auto opt_long = [&]() -> std::optional<long> {
    const int i = c++;
    if (st.is_null(i)) return std::nullopt;
    return static_cast<long>(st.integer(i));
  };
  r.id = text();
  r.utc_ms = st.integer(c++);
  r.local_time = text();
  r.operator_name = text();
  r.host = text();
  r.device = text();
  r.operation = text();
  r.data_file = text();
  auto data = from_hex(st.text(c++));
  auto proof = from_hex(st.text(c++));
  if (!data || !proof) return std::nullopt;
  r.data = std::move(*data);
  r.proof = std::move(*proof);
  r.pc_checksum = opt_long();
  r.unit_checksum = opt_long();
  if (!st.is_null(c)) r.agreed = st.integer(c) != 0;
  ++c;
  if (auto n = opt_long()) {
    // Never cut to an int: 4294968530 is not unit 1234.
    if (*n < 0 || *n > std::numeric_limits<int>::max()) return std::nullopt;
    r.unit_number = static_cast<int>(*n);
  }
  r.unit_number_read = st.integer(c++) != 0;
  r.unit_clock = text();
  r.clock_error = opt_long();
  r.gross_error = st.integer(c++) != 0;
  r.outcome = text();
  r.bytes_exchanged = static_cast<std::uint64_t>(st.integer(c++));
  r.pak = text();
  if (r.id.size() != 32 || r.operation.empty() || r.utc_ms <= 0) return std::nullopt;

  r.pc_names = strings_from_json(db, line, "$.pc_names");
  r.psion_names = strings_from_json(db, line, "$.psion_names");
  return r;
}

}  // namespace lampcom::reg
