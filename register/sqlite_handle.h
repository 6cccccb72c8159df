#pragma once
// The few SQLite calls the register makes, each failure a RegisterError that
// names the file and SQLite's reason.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lampcom::reg {

// The whole text names the file and gives SQLite's or the system's reason;
// `brief` says it in a few words for the one line under an operation.
struct RegisterError : std::runtime_error {
  explicit RegisterError(const std::string& what, std::string brief_reason = {})
      : std::runtime_error(what), brief(brief_reason.empty() ? what : std::move(brief_reason)) {}
  std::string brief;
};

// A few words for SQLite's result code ("read-only", "disc full"), or
// `otherwise`.
std::string brief_reason(int code, const std::string& otherwise);

class Database {
 public:
  // Opens the file (creating it when `create`), with the busy timeout set
  // and SQLite's defensive settings: nothing stored in the file (a trigger,
  // a view, a function in the schema) runs, and the schema cannot be
  // written by SQL. `uri`, when given, is what SQLite opens (a read-only or
  // immutable URI of the same file); `path` names it in messages.
  Database(const std::string& path, bool create, bool read_only = false,
           const std::string& uri = {});
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* get() const { return db_; }
  const std::string& path() const { return path_; }
  void exec(const char* sql);
  std::int64_t single_integer(const char* sql);
  [[noreturn]] void fail(const std::string& what) const;

  // Until `ended` returns true, statements run; then the one running stops
  // as an error (SQLITE_INTERRUPT). Checked every few thousand steps of
  // SQLite's machine. Nothing clears it.
  void stop_when(std::function<bool()> ended);  // nullptr: no end

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
  std::unique_ptr<std::function<bool()>> ended_;
};

class Statement {
 public:
  Statement(Database& db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(int i, std::int64_t v);
  void bind(int i, const std::string& v);
  void bind_blob(int i, std::span<const std::uint8_t> v);
  void bind_null(int i);
  template <class T>
  void bind_optional(int i, const std::optional<T>& v) {
    if (v)
      bind(i, static_cast<std::int64_t>(*v));
    else
      bind_null(i);
  }
  // Steps once; true while a row stands.
  bool step();
  void reset();

  sqlite3_stmt* get() const { return stmt_; }
  bool is_null(int col) const;
  std::int64_t integer(int col) const;
  std::string text(int col) const;
  // The text without a copy, valid until the next step.
  std::string_view text_view(int col) const;
  std::vector<std::uint8_t> blob(int col) const;

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace lampcom::reg
