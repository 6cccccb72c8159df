/*
 * Wraps an SQLite connection and its prepared statements in objects that release them on
 * destruction and turn a failed open, prepare, step or exec into a RegisterError. A Statement asks
 * its Database for the reason of a failure, so it must not outlive it. Values are bound by index
 * from 1, columns are read by index from 0 while step() returns true, and reset() comes before
 * binding again.
 */
#include "register/sqlite_handle.h"

#include "register/register_file.h"

namespace lampcom::reg {
namespace {

// Another program (a second LAMPCOM, a backup) may hold the register for a
// moment; a record waits this long for it, then goes to the fallback file so
// the operation in the field goes on.
constexpr int kBusyTimeoutMs = 2000;
// How often a long statement looks whether it should end: often enough to
// end within a moment, seldom enough to cost nothing.
constexpr int kStepsBetweenLooks = 10000;

}  // namespace

// The low byte is SQLite's primary code; extended codes add detail above it. A read error, 266, is
// 0x10A, and 0x0A is SQLITE_IOERR: "disc error".
std::string brief_reason(int code, const std::string& otherwise) {
  switch (code & 0xFF) {
    case SQLITE_READONLY:
      return "read-only";
    case SQLITE_FULL:
      return "disc full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "locked";
    case SQLITE_CORRUPT:
      return "damaged";
    case SQLITE_NOTADB:
      return "not a register";
    case SQLITE_CANTOPEN:
      return "cannot be opened";
    case SQLITE_INTERRUPT:
      return "stopped";
    case SQLITE_IOERR:
      return "disc error";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "not allowed";
    default:
      return otherwise;
  }
}

Database::Database(const std::string& path, bool create, bool read_only, const std::string& uri)
    : path_(path) {
  int flags = read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (create && !read_only) flags |= SQLITE_OPEN_CREATE;
  // URIs always: an ATTACH of a register names it read-only by one.
  flags |= SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  const std::string name = uri.empty() ? register_uri(path, false, false) : uri;
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still leaves a handle that holds the message, so the text is copied
    // before the close. The destructor does not run after a throw here.
    const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw RegisterError(path + ": " + why, brief_reason(rc, why));
  }
  sqlite3_extended_result_codes(db_, 1);
  // A register is outside input: one from another laptop may carry SQL of
  // its own (a trigger, a view, a function called from the schema).
  for (const int setting :
       {SQLITE_DBCONFIG_DEFENSIVE, SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW,
        SQLITE_DBCONFIG_TRUSTED_SCHEMA, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION}) {
    // Defensive mode is the one setting here that restricts by being on.
    const int on = setting == SQLITE_DBCONFIG_DEFENSIVE ? 1 : 0;
    if (sqlite3_db_config(db_, setting, on, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      throw RegisterError(path + ": SQLite cannot be made safe for it", "cannot be opened");
    }
  }
  sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

void Database::stop_when(std::function<bool()> ended) {
  if (!ended) {
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    ended_.reset();
    return;
  }
  // SQLite keeps only a raw pointer to the function, so it lives in ended_ while the handler is
  // set.
  ended_ = std::make_unique<std::function<bool()>>(std::move(ended));
  sqlite3_progress_handler(
      db_, kStepsBetweenLooks,
      [](void* f) { return (*static_cast<std::function<bool()>*>(f))() ? 1 : 0; }, ended_.get());
}

Database::~Database() {
  // Accepts statements still open, and frees the connection with the last of them.
  sqlite3_close_v2(db_);
}

// Reads the connection's latest error, so it must come before any other SQLite call on it.
void Database::fail(const std::string& what) const {
  const std::string why = sqlite3_errmsg(db_);
  throw RegisterError(path_ + ": " + (what.empty() ? "" : what + ": ") + why,
                      brief_reason(sqlite3_extended_errcode(db_), why));
}

void Database::exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail("");
}

std::int64_t Database::single_integer(const char* sql) {
  Statement st(*this, sql);
  if (!st.step()) fail("no answer");
  return st.integer(0);
}

// Only the first statement of the text is prepared. SQLite copies the text, so a temporary
// string's c_str() will do.
Statement::Statement(Database& db, const char* sql) : db_(db) {
  if (sqlite3_prepare_v2(db.get(), sql, -1, &stmt_, nullptr) != SQLITE_OK) db.fail("");
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

void Statement::bind(int i, std::int64_t v) {
  sqlite3_bind_int64(stmt_, i, v);
}
void Statement::bind(int i, const std::string& v) {
  // SQLITE_TRANSIENT has SQLite copy the value, so a temporary may be bound and gone before
  // step().
  sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}
void Statement::bind_blob(int i, std::span<const std::uint8_t> v) {
  // Empty becomes NULL; blob() gives an empty vector for either.
  if (v.empty())
    sqlite3_bind_null(stmt_, i);
  else
    sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}
void Statement::bind_null(int i) {
  sqlite3_bind_null(stmt_, i);
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.fail("");
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  // A parameter not bound again is then NULL, not the last row's value.
  sqlite3_clear_bindings(stmt_);
}

bool Statement::is_null(int col) const {
  return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}
std::int64_t Statement::integer(int col) const {
  return sqlite3_column_int64(stmt_, col);
}
std::string Statement::text(int col) const {
  // Text first, then its length: the first call converts a value of another type and the second
  // counts the result, so 25 gives "25" and 2 bytes.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : "";
}
std::string_view Statement::text_view(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
           : std::string_view{};
}
std::vector<std::uint8_t> Statement::blob(int col) const {
  const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, col));
  const int n = sqlite3_column_bytes(stmt_, col);
  return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>{};
}

}  // namespace lampcom::reg
