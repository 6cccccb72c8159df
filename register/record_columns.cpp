/*
 * Carries a link record into a row of the records table and back. The table's definition, its
 * column list, the binds and the reads all walk for_each_record_field, so they agree on one order,
 * and the member's type picks the bind_value() or ColumnReader::get() overload. Byte vectors go in
 * as their sizes, so a row read back tells whether there were data and proof but not what they
 * held. A bad value does not stop a read: it clears result.ok, and the caller must look at that
 * before using the record.
 */
#include "register/record_columns.h"

#include <limits>
#include <type_traits>

#include "model/link_record_fields.h"
#include "register/record_json.h"
#include "register/sqlite_handle.h"

namespace lampcom::reg {
namespace {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The column's SQL type, by the field's.
template <class T>
constexpr std::string_view column_type() {
  // No NOT NULL here, since an empty optional is stored as NULL. Byte vectors fall through to the
  // last case because their column holds a count.
  if constexpr (IsOptional<T>::value)
    return "INTEGER";
  else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, LinkOperation> ||
                     std::is_same_v<T, std::vector<std::string>>)
    return "TEXT NOT NULL";
  else
    return "INTEGER NOT NULL";
}

void bind_value(Statement& st, int i, const std::string& v) {
  st.bind(i, v);
}
void bind_value(Statement& st, int i, LinkOperation v) {
  st.bind(i, std::string(operation_name(v)));
}
void bind_value(Statement& st, int i, const std::vector<std::string>& v) {
  // Names travel inside the register as one text: the JSON array the
  // fallback writes, so both read back alike.
  st.bind(i, json_strings(v));
}
void bind_value(Statement& st, int i, const std::vector<std::uint8_t>& v) {
  st.bind(i, static_cast<std::int64_t>(v.size()));
}
void bind_value(Statement& st, int i, bool v) {
  st.bind(i, std::int64_t{v});
}
void bind_value(Statement& st, int i, std::int64_t v) {
  st.bind(i, v);
}
void bind_value(Statement& st, int i, std::uint64_t v) {
  st.bind(i, static_cast<std::int64_t>(v));
}
template <class T>
void bind_value(Statement& st, int i, const std::optional<T>& v) {
  st.bind_optional(i, v);
}

// Reads one row from left to right. An overload must move c_ on by exactly one column, also for
// NULL or a wrong type, or the fields after it would read their neighbours' values.
class ColumnReader {
 public:
  ColumnReader(Database& db, const Statement& st, int first) : db_(db), st_(st), c_(first) {}
  RowRead result;

  void get(std::string& v) {
    if (!is(SQLITE_TEXT)) result.ok = false;
    v = st_.text(c_++);
  }
  void get(LinkOperation& v) {
    std::string name;
    get(name);
    if (const auto op = operation_named(name))
      v = *op;
    else
      result.ok = false;
  }
  void get(std::vector<std::string>& v) {
    std::string json;
    get(json);
    // json_strings() writes an empty list as exactly this text, so the common check spares the two
    // SQL statements of checked_strings().
    if (json == "[]") {
      v.clear();
    } else if (auto list = checked_strings(db_, json, "$")) {
      v = std::move(*list);
    } else {
      result.ok = false;
    }
  }
  void get(std::int64_t& v) { v = whole(); }
  void get(std::uint64_t& v) {
    const std::int64_t n = whole();
    if (n < 0) result.ok = false;
    v = static_cast<std::uint64_t>(n);
  }
  void get(bool& v) { v = whole() != 0; }
  // The size column of the data or the proof.
  void get(std::vector<std::uint8_t>& v) {
    (&v == data_ ? result.has_data : result.has_proof) = whole() > 0;
  }
  void get(std::optional<bool>& v) {
    if (is(SQLITE_NULL)) {
      v.reset();
      ++c_;
    } else {
      v = whole() != 0;
    }
  }
  template <class T>
  void get(std::optional<T>& v) {
    // NULL is settled before whole(), which would count it as a wrong type.
    if (is(SQLITE_NULL)) {
      v.reset();
      ++c_;
      return;
    }
    const std::int64_t n = whole();
    // Checked before the cast cuts the number down: with T as uint8_t, 255 passes while 256 and -1
    // clear ok.
    if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) result.ok = false;
    v = static_cast<T>(n);
  }
  // The address of the record's data vector, the one thing that tells data from proof, as both
  // have the same type. It must be set before the fields are read.
  const std::vector<std::uint8_t>* data_ = nullptr;

 private:
  // Asked before the value is fetched, because SQLite may convert the value on fetching and its
  // type is then no longer defined.
  bool is(int type) const { return sqlite3_column_type(st_.get(), c_) == type; }
  std::int64_t whole() {
    if (!is(SQLITE_INTEGER)) result.ok = false;
    return st_.integer(c_++);
  }

  Database& db_;
  const Statement& st_;
  int c_;
};

}  // namespace

std::string records_table_sql() {
  std::string sql = "CREATE TABLE IF NOT EXISTS records(\n";
  bool first = true;
  for_each_record_field([&](const auto& f) {
    using T = typename std::decay_t<decltype(f)>::Type;
    sql += first ? "  " : ",\n  ";
    sql += f.column;
    sql += ' ';
    sql += f.column == "id" ? "TEXT PRIMARY KEY NOT NULL" : column_type<T>();
    first = false;
  });
  return sql + "\n);\n";
}

std::string record_columns(const std::string& prefix, bool schema_1) {
  std::string out;
  for_each_record_field([&](const auto& f) {
    if (!out.empty()) out += ", ";
    // A literal 0 in the missing column's place keeps the count and order that read_record()
    // relies on.
    if (schema_1 && f.column == "clock_before_reset") {
      out += "0";
      return;
    }
    out += prefix;
    out += f.column;
  });
  return out;
}

std::string record_insert_sql() {
  std::string values;
  for (std::size_t i = 1; i <= kLinkRecordFieldCount; ++i)
    values += (i > 1 ? ",?" : "?") + std::to_string(i);
  // The id is the primary key, so a record whose id is already there is passed over and the stored
  // row stays as it was.
  return "INSERT OR IGNORE INTO records(" + record_columns() + ") VALUES(" + values + ")";
}

void bind_record(Statement& st, const LinkRecord& r) {
  // SQLite numbers parameters from 1 but result columns from 0.
  int i = 1;
  for_each_record_field([&](const auto& f) { bind_value(st, i++, r.*f.member); });
}

RowRead read_record(Database& db, const Statement& st, int first, LinkRecord& r) {
  ColumnReader read(db, st, first);
  read.data_ = &r.data;
  for_each_record_field([&](const auto& f) { read.get(r.*f.member); });
  // Right types are not enough: the id must have its 32 digits and the time must be positive.
  if (!is_record_id(r.id) || r.utc_ms <= 0) read.result.ok = false;
  return read.result;
}

}  // namespace lampcom::reg
