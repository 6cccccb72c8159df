#include "register/unit_register.h"

#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <set>
#include <tuple>

#include "model/link_record_fields.h"
#include "platform/stop_signals.h"
#include "register/fallback_file.h"
#include "register/record_columns.h"
#include "register/record_json.h"
#include "register/record_seal.h"
#include "register/site_table.h"
#include "register/sqlite_handle.h"

namespace lampcom::reg {
namespace {

// "LMPR" in the file's header: a LAMPCOM register, whatever its name.
constexpr std::int64_t kApplicationId = 0x4C4D5052;

// After the records table, made from the fields.
constexpr const char* kSchema = R"sql(
-- The bytes apart, so that listing the records reads only the records.
CREATE TABLE IF NOT EXISTS record_bytes(
  id TEXT PRIMARY KEY NOT NULL,
  data BLOB,
  proof BLOB
);
CREATE INDEX IF NOT EXISTS records_by_unit ON records(unit_number, utc_ms);
CREATE INDEX IF NOT EXISTS records_by_time ON records(utc_ms);
CREATE TABLE IF NOT EXISTS units(
  unit_number INTEGER PRIMARY KEY,
  site TEXT,
  site_utc_ms INTEGER NOT NULL DEFAULT 0,
  plan BLOB,
  plan_name TEXT,
  plan_utc_ms INTEGER NOT NULL DEFAULT 0
);
-- The chain: each record's seal (SHA-256 of its fields) and its link
-- (SHA-256 of the link before and of the seal), in the order kept.
CREATE TABLE IF NOT EXISTS record_chain(
  seq INTEGER PRIMARY KEY,
  id TEXT UNIQUE NOT NULL,
  seal TEXT NOT NULL,
  link TEXT NOT NULL
);
-- Operations begun and not yet kept: the record as it stood at the first
-- byte, and the program that began it.
CREATE TABLE IF NOT EXISTS intents(
  id TEXT PRIMARY KEY NOT NULL,
  utc_ms INTEGER NOT NULL,
  host TEXT NOT NULL,
  pid INTEGER NOT NULL,
  record TEXT NOT NULL
);
)sql";

// An intent of another host cannot be asked whether its program still
// runs; none of the link's operations waits this long for its next byte.
constexpr std::int64_t kForeignIntentAgeMs = 60 * 60 * 1000;

std::string this_host() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

bool program_runs(const std::string& host, long pid, std::int64_t utc_ms, std::int64_t now_ms) {
  if (host != this_host()) return now_ms - utc_ms < kForeignIntentAgeMs;
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::int64_t now_utc_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Names travel inside the register as one text: the JSON array the
// fallback writes, so both read back alike.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at once, so a second writer waits or fails here and not halfway
  // through the work.
  explicit Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }
  ~Transaction() {
    // Runs when commit() was not reached or threw. The result is ignored, because a destructor may
    // be running while another exception is on its way.
    if (!done_) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    // The flag is set after COMMIT has succeeded: if exec throws, done_ stays false and the
    // destructor rolls back.
    db_.exec("COMMIT");
    done_ = true;
  }

 private:
  Database& db_;
  bool done_ = false;
};

// The statements of one transaction that adds records, and the chain's
// last link.
class Adder {
 public:
  explicit Adder(Database& db)
      : db_(db),
        record_(db, record_insert_sql().c_str()),
        bytes_(db, "INSERT OR IGNORE INTO record_bytes(id, data, proof) VALUES(?1, ?2, ?3)"),
        chain_(db, "INSERT INTO record_chain(id, seal, link) VALUES(?1, ?2, ?3)"),
        done_(db, "DELETE FROM intents WHERE id = ?1") {
    Statement last(db, "SELECT link FROM record_chain ORDER BY seq DESC LIMIT 1");
    link_ = last.step() ? last.text(0) : kChainStart;
  }
  // False when the id was there already.
  bool add(const LinkRecord& r) {
    done_.bind(1, r.id);
    done_.step();
    done_.reset();
    bind_record(record_, r);
    record_.step();
    record_.reset();
    if (sqlite3_changes(db_.get()) == 0) return false;
    if (!r.data.empty() || !r.proof.empty()) {
      bytes_.bind(1, r.id);
      bytes_.bind_blob(2, r.data);
      bytes_.bind_blob(3, r.proof);
      bytes_.step();
      bytes_.reset();
    }
    const std::string seal = record_seal(r);
    link_ = chain_link(link_, seal);
    chain_.bind(1, r.id);
    chain_.bind(2, seal);
    chain_.bind(3, link_);
    chain_.step();
    chain_.reset();
    return true;
  }

 private:
  Database& db_;
  Statement record_, bytes_, chain_, done_;
  std::string link_;
};

using SchemaObject = std::tuple<std::string, std::string, std::string, std::string>;

// SQL as its words and marks alone: the layout of the text (line ends,
// blanks around brackets and commas) says nothing, so it is left out.
std::string tokens_of(const std::string& sql) {
  std::string out;
  bool blank = false;
  for (const char c : sql) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      blank = true;
      continue;
    }
    const bool mark = c == '(' || c == ')' || c == ',' || c == ';';
    if (blank && !out.empty() && !mark && out.back() != '(' && out.back() != ',') out += ' ';
    out += c;
    blank = false;
  }
  return out;
}

// Every object of a schema ("main", "other") as SQLite keeps it: type,
// name, table and the words of the SQL that made it.
std::set<SchemaObject> schema_objects(Database& db, const std::string& schema) {
  Statement st(
      db, ("SELECT type, name, tbl_name, coalesce(sql, '') FROM \"" + schema + "\".sqlite_schema")
              .c_str());
  std::set<SchemaObject> out;
  while (st.step()) out.emplace(st.text(0), st.text(1), st.text(2), tokens_of(st.text(3)));
  return out;
}

// The schema of registers of version 1, as every one of them was made: read
// and brought to the present one, never made.
constexpr const char* kSchema1 = R"sql(
CREATE TABLE IF NOT EXISTS records(
  id TEXT PRIMARY KEY NOT NULL,
  utc_ms INTEGER NOT NULL,
  local_time TEXT NOT NULL,
  operator TEXT NOT NULL,
  host TEXT NOT NULL,
  device TEXT NOT NULL,
  operation TEXT NOT NULL,
  data_file TEXT NOT NULL,
  data_size INTEGER NOT NULL,
  proof_size INTEGER NOT NULL,
  pc_checksum INTEGER,
  unit_checksum INTEGER,
  agreed INTEGER,
  unit_number INTEGER,
  unit_number_read INTEGER NOT NULL,
  unit_clock TEXT NOT NULL,
  clock_error INTEGER,
  gross_error INTEGER NOT NULL,
  outcome TEXT NOT NULL,
  bytes_exchanged INTEGER NOT NULL,
  pc_names TEXT NOT NULL,
  psion_names TEXT NOT NULL,
  pak TEXT NOT NULL
);
-- The bytes apart, so that listing the records reads only the records.
CREATE TABLE IF NOT EXISTS record_bytes(
  id TEXT PRIMARY KEY NOT NULL,
  data BLOB,
  proof BLOB
);
CREATE INDEX IF NOT EXISTS records_by_unit ON records(unit_number, utc_ms);
CREATE INDEX IF NOT EXISTS records_by_time ON records(utc_ms);
CREATE TABLE IF NOT EXISTS units(
  unit_number INTEGER PRIMARY KEY,
  site TEXT,
  site_utc_ms INTEGER NOT NULL DEFAULT 0,
  plan BLOB,
  plan_name TEXT,
  plan_utc_ms INTEGER NOT NULL DEFAULT 0
);
)sql";

// The objects this program makes (or made, in a register of version 1), as
// SQLite writes them down.
const std::set<SchemaObject>& own_schema(std::int64_t version) {
  static const std::set<SchemaObject> own = [] {
    Database db(":memory:", true, false, ":memory:");
    db.exec(records_table_sql().c_str());
    db.exec(kSchema);
    return schema_objects(db, "main");
  }();
  static const std::set<SchemaObject> own_1 = [] {
    Database db(":memory:", true, false, ":memory:");
    db.exec(kSchema1);
    return schema_objects(db, "main");
  }();
  return version == 1 ? own_1 : own;
}

// The tables of the fleet's sites (site_table.h): a register made before
// them has none, one written since has them, exactly as made here.
const std::set<SchemaObject>& site_schema() {
  static const std::set<SchemaObject> sites = [] {
    Database db(":memory:", true, false, ":memory:");
    db.exec(kSiteSchema);
    return schema_objects(db, "main");
  }();
  return sites;
}

// A register whose schema holds anything beyond the program's own (a
// trigger, a view, an index on an expression, a table) is refused: with
// them SQL of someone else's would run on every record.
void check_schema_is_own(Database& db, const std::string& schema, const std::string& path) {
  const std::int64_t version =
      db.single_integer(("PRAGMA \"" + schema + "\".user_version").c_str());
  const auto& own = own_schema(version);
  const auto found = schema_objects(db, schema);
  std::string odd;
  for (const auto& o : found)
    if (!own.count(o) && !site_schema().count(o)) {
      odd = std::get<0>(o) + " " + std::get<1>(o);
      break;
    }
  if (odd.empty()) {
    const bool all_own = std::all_of(own.begin(), own.end(),
                                     [&](const SchemaObject& o) { return found.count(o) > 0; });
    if (all_own) return;
    odd = "a table of its own missing";
  }
  throw RegisterError(path + ": not a LAMPCOM register (its schema holds " + odd + ")",
                      "not a LAMPCOM register");
}

// Two programs making the register at once: the first makes the schema
// under this lock, the second waits and then finds it made.
void lock_for_making(int fd, const std::string& path) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) throw RegisterError(path + ": " + std::strerror(errno), "cannot be locked");
    throw_if_stopped();
  }
}

}  // namespace

UnitRegister::UnitRegister(const std::string& path, Open how)
    : file_(open_register_file(path, how == Open::kCreate)) {
  struct Unlock {
    int fd;
    bool held = false;
    ~Unlock() {
      if (held) ::flock(fd, LOCK_UN);
    }
  } unlock{file_.fd};
  try {
    const bool read_only = how == Open::kReadOnly;
    if (file_.empty && !read_only) {
      lock_for_making(file_.fd, path);
      unlock.held = true;
    }
    // A register no program has open (no journal, no shared-memory file
    // beside it) is read as it stands, so a look makes no file beside it;
    // one in use is read with SQLite's locks.
    const auto beside = [&](const char* suffix) {
      struct stat st {};
      return ::lstat((path + suffix).c_str(), &st) == 0;
    };
    const bool at_rest = !beside("-wal") && !beside("-shm") && !beside("-journal");
    uri_ = register_uri(path, read_only, read_only && (file_.read_only_medium || at_rest));
    try {
      db_ = std::make_unique<Database>(path, false, read_only, uri_);
      check_or_make_schema(how);
    } catch (const RegisterError&) {
      // A read-only folder (a share, a stick's folder without rights) leaves
      // no room for SQLite's shared-memory file; with no journal waiting
      // beside it nothing but the file itself holds records, read as is.
      struct stat wal {};
      const bool journal = ::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
      if (!read_only || file_.read_only_medium || journal || !db_ ||
          (sqlite3_extended_errcode(db_->get()) & 0xFF) != SQLITE_CANTOPEN)
        throw;
      db_.reset();
      uri_ = register_uri(path, true, true);
      db_ = std::make_unique<Database>(path, false, true, uri_);
      check_or_make_schema(how);
    }
    // The name must still be the file looked at: nothing swapped in between.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || named.st_dev != file_.device ||
        named.st_ino != file_.inode)
      throw RegisterError(path + ": changed while it was opened", "changing");
  } catch (...) {
    db_.reset();
    if (unlock.held) ::flock(file_.fd, LOCK_UN);
    unlock.held = false;
    ::close(file_.fd);
    throw;
  }
}

UnitRegister::~UnitRegister() {
  db_.reset();
  ::close(file_.fd);
}

void UnitRegister::check_or_make_schema(Open how) {
  Database& db = *db_;
  // Read before anything is written: a file that is not ours stays as it is.
  std::int64_t id = 0, version = 0, objects = 0;
  try {
    id = db.single_integer("PRAGMA application_id");
    version = db.single_integer("PRAGMA user_version");
    objects = db.single_integer("SELECT count(*) FROM sqlite_master");
  } catch (const RegisterError&) {
    // Only a file SQLite cannot read as a database is foreign; a directory
    // that cannot be written, or a lock, is said as SQLite says it.
    if ((sqlite3_extended_errcode(db.get()) & 0xFF) != SQLITE_NOTADB) throw;
    throw RegisterError(
        db.path() + ": not a LAMPCOM register (" + std::string(sqlite3_errmsg(db.get())) + ")",
        "not a LAMPCOM register");
  }
  if (id == kApplicationId && version > kSchemaVersion)
    throw RegisterError(db.path() + ": made by a newer LAMPCOM (register schema " +
                            std::to_string(version) + "; this one reads " +
                            std::to_string(kSchemaVersion) + ")",
                        "made by a newer LAMPCOM");
  const bool ours = id == kApplicationId && version == kSchemaVersion;
  const bool older = id == kApplicationId && version == 1;
  const bool empty = id == 0 && version == 0 && objects == 0;
  if (!ours && !older && !empty)
    throw RegisterError(db.path() + ": not a LAMPCOM register", "not a LAMPCOM register");
  if (ours || older) check_schema_is_own(db, "main", db.path());
  if (how == Open::kReadOnly) {
    if (empty) throw RegisterError(db.path() + ": not a LAMPCOM register (empty)");
    chained_ = ours;
    return;
  }
  db.exec("PRAGMA journal_mode=WAL");
  db.exec("PRAGMA synchronous=FULL");
  if (ours) return;
  if (older) return upgrade_from_1();
  Transaction t(db);
  db.exec(records_table_sql().c_str());
  db.exec(kSchema);
  db.exec(kSiteSchema);
  db.exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
  db.exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
  t.commit();
}

void UnitRegister::upgrade_from_1() {
  Database& db = *db_;
  Transaction t(db);
  // Another program may have brought it up meanwhile.
  if (db.single_integer("PRAGMA user_version") != 1) return t.commit();
  db.exec("ALTER TABLE records RENAME TO records_1");
  db.exec(records_table_sql().c_str());
  db.exec(("INSERT INTO records(" + record_columns() + ") SELECT " +
           record_columns({}, /*schema_1=*/true) + " FROM records_1 ORDER BY rowid")
              .c_str());
  db.exec("DROP TABLE records_1");
  db.exec(kSchema);
  // Sealed as they stand: the chain proves them from here on.
  std::vector<LinkRecord> all;
  {
    Statement st(db, ("SELECT " + record_columns("r.") +
                      ", b.data, b.proof FROM records AS r LEFT JOIN record_bytes AS b "
                      "ON b.id = r.id ORDER BY r.rowid")
                         .c_str());
    constexpr int kBytesColumn = static_cast<int>(kLinkRecordFieldCount);
    while (st.step()) {
      LinkRecord r;
      if (!read_record(db, st, 0, r).ok) continue;
      r.data = st.blob(kBytesColumn);
      r.proof = st.blob(kBytesColumn + 1);
      all.push_back(std::move(r));
    }
  }
  Statement last(db, "SELECT link FROM record_chain ORDER BY seq DESC LIMIT 1");
  std::string link = last.step() ? last.text(0) : kChainStart;
  Statement chain(db, "INSERT INTO record_chain(id, seal, link) VALUES(?1, ?2, ?3)");
  for (const auto& r : all) {
    const std::string seal = record_seal(r);
    link = chain_link(link, seal);
    chain.bind(1, r.id);
    chain.bind(2, seal);
    chain.bind(3, link);
    chain.step();
    chain.reset();
  }
  db.exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
  t.commit();
}

void UnitRegister::add(const LinkRecord& r) {
  add(std::span(&r, 1));
}

void UnitRegister::add(std::span<const LinkRecord> records) {
  Transaction t(*db_);
  Adder adder(*db_);
  for (const auto& r : records) adder.add(r);
  t.commit();
}

namespace {

// What two bytes of the unit's reply can give (100 x 255 + 255); a record
// naming another number was not written by this program.
constexpr int kMostUnitNumber = 25755;

bool plausible(const LinkRecord& r) {
  return !r.unit_number || (*r.unit_number >= 0 && *r.unit_number <= kMostUnitNumber);
}

}  // namespace

void UnitRegister::begin(const LinkRecord& r, const std::string& host, long pid) {
  // Committed without a sync of its own: the intent outlives the program
  // (a kill, a signal) in the system's cache at once, and reaches the disc
  // with the record's sync; only a power cut before that loses it, and then
  // the operation's record with it.
  db_->exec("PRAGMA synchronous=NORMAL");
  struct Full {
    Database& db;
    ~Full() { sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); }
  } full{*db_};
  Transaction t(*db_);
  Statement st(*db_,
               "INSERT OR REPLACE INTO intents(id, utc_ms, host, pid, record) "
               "VALUES(?1, ?2, ?3, ?4, ?5)");
  st.bind(1, r.id);
  st.bind(2, r.utc_ms);
  st.bind(3, host);
  st.bind(4, std::int64_t{pid});
  st.bind(5, record_json(r));
  st.step();
  t.commit();
}

std::size_t UnitRegister::settle_intents() {
  struct Intent {
    std::string id, json, host;
    std::int64_t utc_ms, pid;
  };
  std::vector<Intent> open;
  {
    Statement st(*db_, "SELECT id, record, host, utc_ms, pid FROM intents ORDER BY utc_ms");
    while (st.step())
      open.push_back({st.text(0), st.text(1), st.text(2), st.integer(3), st.integer(4)});
  }
  if (open.empty()) return 0;
  const std::int64_t now = now_utc_ms();
  std::vector<LinkRecord> ended;
  std::vector<std::string> dropped;
  for (const auto& i : open) {
    if (program_runs(i.host, static_cast<long>(i.pid), i.utc_ms, now)) continue;
    auto r = record_from_json(*db_, i.json);
    if (!r) {
      dropped.push_back(i.id);
      continue;
    }
    r->outcome = kBrokenOff;
    ended.push_back(std::move(*r));
  }
  Transaction t(*db_);
  Adder adder(*db_);
  for (const auto& r : ended) adder.add(r);
  Statement drop(*db_, "DELETE FROM intents WHERE id = ?1");
  for (const auto& id : dropped) {
    drop.bind(1, id);
    drop.step();
    drop.reset();
  }
  t.commit();
  return ended.size();
}

std::size_t UnitRegister::take_in(const std::string& fallback_path) {
  std::size_t left = 0;
  take_lines(fallback_path, [&](const std::vector<std::string>& lines) {
    std::vector<std::string> unread;
    std::vector<LinkRecord> records;
    std::vector<std::pair<std::string, FallbackIntent>> intents;
    for (const auto& line : lines) {
      const FallbackLine read = fallback_line(*db_, line);
      if (read.record && plausible(*read.record))
        records.push_back(std::move(*read.record));
      else if (read.intent && plausible(read.intent->record))
        intents.emplace_back(line, std::move(*read.intent));
      else
        unread.push_back(line);
    }
    const std::int64_t now = now_utc_ms();
    Transaction t(*db_);
    Adder adder(*db_);
    for (const auto& r : records) adder.add(r);
    // The last intent of an operation says the most of it.
    std::reverse(intents.begin(), intents.end());
    for (auto& [line, intent] : intents) {
      Statement known(*db_, "SELECT 1 FROM records WHERE id = ?1");
      known.bind(1, intent.record.id);
      if (known.step()) continue;  // completed
      if (program_runs(intent.host, intent.pid, intent.record.utc_ms, now)) {
        unread.push_back(line);
        continue;
      }
      intent.record.outcome = kBrokenOff;
      adder.add(intent.record);
    }
    t.commit();
    left += unread.size();
    return unread;
  });
  return left;
}

namespace {

// A stored record's seal against its fields, when its bytes were read.
RecordState seal_state(const LinkRecord& r, bool bytes_read, const Statement& st, int seal_col) {
  if (sqlite3_column_type(st.get(), seal_col) == SQLITE_NULL) return RecordState::kUnsealed;
  if (!bytes_read) return RecordState::kUnchecked;
  return record_seal(r) == st.text(seal_col) ? RecordState::kWhole : RecordState::kChanged;
}

}  // namespace

std::vector<StoredRecord> UnitRegister::records(const RecordFilter& f) {
  std::string sql = "SELECT " + record_columns("r.", !chained_);
  sql += f.with_bytes ? ", b.data, b.proof" : ", NULL, NULL";
  sql += chained_ ? ", c.seal" : ", NULL";
  sql += " FROM records AS r";
  if (f.with_bytes) sql += " LEFT JOIN record_bytes AS b ON b.id = r.id";
  if (chained_) sql += " LEFT JOIN record_chain AS c ON c.id = r.id";
  sql += " WHERE 1";
  if (f.unit) sql += " AND unit_number = ?1";
  if (!f.since.empty()) sql += " AND substr(local_time, 1, 10) >= ?2";
  sql += " ORDER BY utc_ms, r.id";
  Statement st(*db_, sql.c_str());
  if (f.unit) st.bind(1, std::int64_t{*f.unit});
  if (!f.since.empty()) st.bind(2, f.since);
  std::vector<StoredRecord> out;
  constexpr int kBytesColumn = static_cast<int>(kLinkRecordFieldCount);
  while (st.step()) {
    StoredRecord s;
    const RowRead read = read_record(*db_, st, 0, s.record);
    s.has_data = read.has_data;
    s.has_proof = read.has_proof;
    s.record.data = st.blob(kBytesColumn);
    s.record.proof = st.blob(kBytesColumn + 1);
    if (!read.ok) {
      const std::string id = st.text(0);
      s = {};
      s.record.id = id;
      s.state = RecordState::kUnreadable;
    } else {
      s.state = seal_state(s.record, f.with_bytes, st, kBytesColumn + 2);
    }
    out.push_back(std::move(s));
  }
  if (!chained_) return out;
  // The operations begun and not kept: broken off, or under way.
  Statement open(*db_, "SELECT id, record, host, pid, utc_ms FROM intents ORDER BY utc_ms");
  const std::int64_t now = now_utc_ms();
  while (open.step()) {
    StoredRecord s;
    if (auto r = record_from_json(*db_, open.text(1))) {
      s.record = std::move(*r);
      const bool runs =
          program_runs(open.text(2), static_cast<long>(open.integer(3)), open.integer(4), now);
      s.state = runs ? RecordState::kUnderWay : RecordState::kBrokenOff;
      s.record.outcome = runs ? kBegun : kBrokenOff;
    } else {
      s.record.id = open.text(0);
      s.state = RecordState::kUnreadable;
    }
    if (f.unit && s.record.unit_number != f.unit) continue;
    if (!f.since.empty() && s.record.local_time.substr(0, 10) < f.since) continue;
    s.has_data = !s.record.data.empty();
    s.has_proof = !s.record.proof.empty();
    if (!f.with_bytes) s.record.data.clear(), s.record.proof.clear();
    out.push_back(std::move(s));
  }
  std::stable_sort(out.begin(), out.end(), [](const StoredRecord& a, const StoredRecord& b) {
    return a.record.utc_ms < b.record.utc_ms;
  });
  return out;
}

std::optional<StoredRecord> UnitRegister::record_of(const std::string& id) {
  std::string sql = "SELECT " + record_columns("r.", !chained_) + ", b.data, b.proof";
  sql += chained_ ? ", c.seal" : ", NULL";
  sql += " FROM records AS r LEFT JOIN record_bytes AS b ON b.id = r.id";
  if (chained_) sql += " LEFT JOIN record_chain AS c ON c.id = r.id";
  sql += " WHERE r.id = ?1";
  Statement st(*db_, sql.c_str());
  st.bind(1, id);
  if (!st.step()) return std::nullopt;
  constexpr int kBytesColumn = static_cast<int>(kLinkRecordFieldCount);
  StoredRecord s;
  const RowRead read = read_record(*db_, st, 0, s.record);
  s.has_data = read.has_data;
  s.has_proof = read.has_proof;
  s.record.data = st.blob(kBytesColumn);
  s.record.proof = st.blob(kBytesColumn + 1);
  s.state = read.ok ? seal_state(s.record, true, st, kBytesColumn + 2) : RecordState::kUnreadable;
  return s;
}

namespace {

// A record read by the walk, for its seal to be checked beside the reading.
struct ToSeal {
  std::int64_t order;
  LinkRecord record;
  std::string seal;
};

// The findings of one batch, each with its place in the walk.
std::vector<std::pair<std::int64_t, std::string>> changed_among(const std::vector<ToSeal>& batch) {
  std::vector<std::pair<std::int64_t, std::string>> out;
  for (const auto& t : batch) {
    if (record_seal(t.record) == t.seal) continue;
    const LinkRecord& r = t.record;
    out.emplace_back(
        t.order, "record " + r.id + " (" + r.local_time + " " +
                     std::string(operation_name(r.operation)) +
                     (r.unit_number ? " unit " + std::to_string(*r.unit_number) : std::string()) +
                     "): changed");
  }
  return out;
}

// The seals of so many records are taken on another thread while the next
// ones are read: reading and sealing take about as long each.
constexpr std::size_t kSealBatch = 2048;

}  // namespace

ChainReport UnitRegister::verify() {
  ChainReport report;
  if (!chained_) {
    report.findings.push_back(
        "a register of schema 1: no seals to check (open it once to write, and it is sealed)");
    return report;
  }
  // The walk reads every page: mapped, not copied a page at a time.
  db_->exec("PRAGMA mmap_size=1073741824");
  Statement st(*db_, ("SELECT " + record_columns("r.") +
                      ", b.data, b.proof, c.seq, c.id, c.seal, c.link, r.id IS NOT NULL "
                      "FROM record_chain AS c LEFT JOIN records AS r ON r.id = c.id "
                      "LEFT JOIN record_bytes AS b ON b.id = c.id ORDER BY c.seq")
                         .c_str());
  constexpr int kBytesColumn = static_cast<int>(kLinkRecordFieldCount);
  constexpr int kSeq = kBytesColumn + 2;
  // Each finding at its place: a record's own after the chain's before it.
  std::vector<std::pair<std::int64_t, std::string>> findings;
  std::vector<ToSeal> batch;
  std::future<std::vector<std::pair<std::int64_t, std::string>>> sealing;
  auto collect = [&] {
    if (!sealing.valid()) return;
    auto found = sealing.get();
    findings.insert(findings.end(), std::make_move_iterator(found.begin()),
                    std::make_move_iterator(found.end()));
  };
  auto hand_over = [&] {
    collect();
    sealing = std::async(std::launch::async, [b = std::move(batch)] { return changed_among(b); });
    batch.clear();
  };
  std::string previous = kChainStart;
  std::int64_t last_seq = 0, place = 0;
  while (st.step()) {
    place += 2;
    const std::int64_t seq = st.integer(kSeq);
    const std::string id = st.text(kSeq + 1), seal = st.text(kSeq + 2), link = st.text(kSeq + 3);
    if (seq != last_seq + 1 || chain_link(previous, seal) != link)
      findings.emplace_back(place, "before record " + id + ": a record was removed or put in");
    previous = link;
    last_seq = seq;
    if (st.integer(kSeq + 4) == 0) {
      findings.emplace_back(place + 1, "record " + id + ": removed");
      continue;
    }
    ++report.records;
    ToSeal& t = batch.emplace_back();
    t.order = place + 1;
    if (!read_record(*db_, st, 0, t.record).ok) {
      batch.pop_back();
      findings.emplace_back(place + 1,
                            "record " + id + ": not readable (a value of the wrong type)");
      continue;
    }
    t.record.data = st.blob(kBytesColumn);
    t.record.proof = st.blob(kBytesColumn + 1);
    t.seal = seal;
    if (batch.size() == kSealBatch) hand_over();
  }
  hand_over();
  collect();
  std::stable_sort(findings.begin(), findings.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& f : findings) report.findings.push_back(std::move(f.second));
  report.last_link = previous == kChainStart ? std::string() : previous;
  Statement outside(*db_,
                    "SELECT id, local_time, operation FROM records WHERE id NOT IN "
                    "(SELECT id FROM record_chain) ORDER BY rowid");
  while (outside.step()) {
    ++report.records;
    report.findings.push_back("record " + outside.text(0) + " (" + outside.text(1) + " " +
                              outside.text(2) + "): put in outside the chain");
  }
  return report;
}

void UnitRegister::each_unit_event(const std::string& since,
                                   const std::function<void(const UnitEvent&)>& take) {
  // One pass over the table and a sort here: cheaper than a walk of the
  // index by unit with a lookup for every record.
  std::string sql =
      "SELECT unit_number, utc_ms, rowid, operation, agreed, unit_number_read, clock_error, "
      "gross_error, substr(outcome, 1, 4) = 'done', data_size > 0, ";
  sql += chained_ ? "clock_before_reset " : "0 ";
  sql += "FROM records NOT INDEXED WHERE unit_number IS NOT NULL";
  if (!since.empty()) sql += " AND substr(local_time, 1, 10) >= ?1";
  Statement st(*db_, sql.c_str());
  if (!since.empty()) st.bind(1, since);
  std::vector<UnitEvent> events;
  while (st.step()) {
    UnitEvent& e = events.emplace_back();
    e.unit = static_cast<int>(st.integer(0));
    e.utc_ms = st.integer(1);
    e.row = st.integer(2);
    const auto op = operation_named(st.text_view(3));
    if (!op) {
      events.pop_back();
      continue;
    }
    e.operation = *op;
    e.agreed = st.is_null(4) ? std::nullopt : std::optional<bool>(st.integer(4) != 0);
    e.unit_number_read = st.integer(5) != 0;
    e.clock_error = st.is_null(6) ? std::nullopt : std::optional<long>(st.integer(6));
    e.gross_error = st.integer(7) != 0;
    e.done = st.integer(8) != 0;
    e.has_data = st.integer(9) != 0;
    e.clock_before_reset = st.integer(10) != 0;
  }
  // Operations begun and never kept: broken off, as far as the unit knows.
  if (chained_) {
    Statement open(*db_, "SELECT rowid, record, host, pid, utc_ms FROM intents");
    const std::int64_t now = now_utc_ms();
    while (open.step()) {
      if (program_runs(open.text(2), static_cast<long>(open.integer(3)), open.integer(4), now))
        continue;
      const auto r = record_from_json(*db_, open.text(1));
      if (!r || !r->unit_number) continue;
      if (!since.empty() && r->local_time.substr(0, 10) < since) continue;
      UnitEvent& e = events.emplace_back();
      e.unit = *r->unit_number;
      e.utc_ms = r->utc_ms;
      e.row = -open.integer(0);
      e.operation = r->operation;
      e.unit_number_read = r->unit_number_read;
      e.clock_error = r->clock_error;
      e.gross_error = r->gross_error;
      e.has_data = !r->data.empty();
    }
  }
  std::sort(events.begin(), events.end(), [](const UnitEvent& a, const UnitEvent& b) {
    if (a.unit != b.unit) return a.unit < b.unit;
    if (a.utc_ms != b.utc_ms) return a.utc_ms < b.utc_ms;
    return a.row < b.row;
  });
  for (const auto& e : events) take(e);
}

RecordTexts UnitRegister::texts_of(std::int64_t row) {
  if (row < 0) {
    // An intent's (see each_unit_event).
    Statement st(*db_, "SELECT record FROM intents WHERE rowid = ?1");
    st.bind(1, -row);
    if (!st.step()) return {};
    const auto r = record_from_json(*db_, st.text(0));
    if (!r) return {};
    return {r->id, r->local_time, r->operation, r->data_file, kBrokenOff};
  }
  Statement st(
      *db_, "SELECT id, local_time, operation, data_file, outcome FROM records WHERE rowid = ?1");
  st.bind(1, row);
  if (!st.step()) return {};
  return {st.text(0), st.text(1), operation_named(st.text_view(2)).value_or(LinkOperation::kGet),
          st.text(3), st.text(4)};
}

// Plan and site carry separate times, so merge() can take the newer plan from one register and the
// newer site from another. With neither given, the unit still gets a row and appears in
// assignments().
void UnitRegister::assign(int unit, const std::optional<std::vector<std::uint8_t>>& plan,
                          const std::string& plan_name, const std::optional<std::string>& site,
                          std::int64_t utc_ms) {
  Transaction t(*db_);
  {
    // An UPDATE of a missing row changes nothing, so the row is made first; an existing one is
    // left as it is.
    Statement st(*db_, "INSERT OR IGNORE INTO units(unit_number) VALUES(?1)");
    st.bind(1, std::int64_t{unit});
    st.step();
  }
  if (plan) {
    Statement st(*db_,
                 "UPDATE units SET plan = ?2, plan_name = ?3, plan_utc_ms = ?4 "
                 "WHERE unit_number = ?1");
    st.bind(1, std::int64_t{unit});
    st.bind_blob(2, *plan);
    st.bind(3, plan_name);
    st.bind(4, utc_ms);
    st.step();
  }
  if (site) {
    Statement st(*db_, "UPDATE units SET site = ?2, site_utc_ms = ?3 WHERE unit_number = ?1");
    st.bind(1, std::int64_t{unit});
    st.bind(2, *site);
    st.bind(3, utc_ms);
    st.step();
  }
  t.commit();
}

std::vector<Assignment> UnitRegister::assignments() {
  // The coalesce turns a site or plan name that was never set into an empty text.
  Statement st(*db_,
               "SELECT unit_number, coalesce(site, ''), plan, coalesce(plan_name, '') FROM units "
               "ORDER BY unit_number");
  std::vector<Assignment> out;
  while (st.step())
    out.push_back({static_cast<int>(st.integer(0)), st.text(1), st.blob(2), st.text(3)});
  return out;
}

MergeResult UnitRegister::merge(const std::string& other_path) {
  MergeResult result;
  std::vector<LinkRecord> theirs;
  // The other file must be a register of a schema this program reads, and
  // not this one under another name (its lock is this one's).
  UnitRegister other(other_path, Open::kReadOnly);
  if (same_file(other.file_, file_))
    throw RegisterError(other_path + ": is this register itself", "the same register");
  if (other.db_->single_integer("SELECT count(*) FROM records") > kMergeMostRecords)
    throw RegisterError(
        other_path + ": more than " + std::to_string(kMergeMostRecords) + " records; not merged",
        "too large");
  // Each record read and checked as one of this register's own.
  for (auto& s : other.records({})) {
    // A register of schema 1 has no seals; in a later one a record outside
    // the chain was put in by another hand.
    const bool unsealed_ok = s.state == RecordState::kUnsealed && !other.chained_;
    const bool good =
        s.state == RecordState::kWhole || unsealed_ok || s.state == RecordState::kBrokenOff;
    if (good && plausible(s.record)) {
      theirs.push_back(std::move(s.record));
    } else if (s.state != RecordState::kUnderWay) {
      ++result.left_out;
      result.left_out_ids.push_back(s.record.id);
    }
  }
  // The records the other laptop could not write into its register yet
  // come too; its file stays as it is, for its own register.
  read_lines(fallback_path_for(other_path), [&](const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
      const FallbackLine read = fallback_line(*db_, line);
      if (read.record && plausible(*read.record)) theirs.push_back(std::move(*read.record));
    }
  });
  {
    Statement st(*db_, "ATTACH ?1 AS other");
    st.bind(1, other.uri_);
    st.step();
  }
  struct Detach {
    Database& db;
    ~Detach() {
      db.stop_when(nullptr);
      sqlite3_exec(db.get(), "DETACH other", nullptr, nullptr, nullptr);
    }
  } detach{*db_};
  // What is attached is looked at again: the name may have been given
  // another file since.
  check_schema_is_own(*db_, "other", other_path);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kMergeMostSeconds);
  db_->stop_when(
      [deadline] { return stop_signal() != 0 || std::chrono::steady_clock::now() > deadline; });
  try {
    Transaction t(*db_);
    {
      Adder adder(*db_);
      for (const auto& r : theirs) result.added += adder.add(r) ? 1 : 0;
    }
    // A unit of a site in service here keeps the site's name as it is here.
    std::string of_sites_here;
    {
      Statement st(*db_,
                   "SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = "
                   "'sites'");
      if (st.step() && st.integer(0) > 0)
        of_sites_here =
            " AND units.unit_number NOT IN (SELECT unit_number FROM main.sites WHERE retired = 0)";
    }
    db_->exec(
        ("INSERT OR IGNORE INTO main.units(unit_number) SELECT unit_number FROM other.units "
         "  WHERE unit_number BETWEEN 0 AND 25755;"  // kMostUnitNumber
         "UPDATE main.units SET site = o.site, site_utc_ms = o.site_utc_ms FROM other.units AS o "
         "  WHERE o.unit_number = units.unit_number AND o.site_utc_ms > units.site_utc_ms" +
         of_sites_here +
         ";"
         "UPDATE main.units SET plan = o.plan, plan_name = o.plan_name, plan_utc_ms = "
         "o.plan_utc_ms "
         "  FROM other.units AS o "
         "  WHERE o.unit_number = units.unit_number AND o.plan_utc_ms > units.plan_utc_ms;")
            .c_str());
    result.sites = merge_sites(*db_);
    t.commit();
    return result;
  } catch (const RegisterError&) {
    throw_if_stopped();
    if (std::chrono::steady_clock::now() > deadline)
      throw RegisterError(other_path + ": merge ran past " + std::to_string(kMergeMostSeconds) +
                              " s; nothing merged",
                          "too slow");
    throw;
  }
}

void UnitRegister::write(const std::function<void(Database&)>& body) {
  Transaction t(*db_);
  body(*db_);
  t.commit();
}

std::string state_text(RecordState state) {
  switch (state) {
    case RecordState::kWhole:
    case RecordState::kUnchecked:
      return {};
    case RecordState::kChanged:
      return "changed since it was kept";
    case RecordState::kUnsealed:
      return "not sealed";
    case RecordState::kUnreadable:
      return "not readable";
    case RecordState::kBrokenOff:
      return "broken off";
    case RecordState::kUnderWay:
      return "under way";
  }
  return {};
}

std::string UnitRegister::integrity() {
  // SQLite gives one row for each finding; they are joined with line breaks.
  Statement st(*db_, "PRAGMA integrity_check");
  std::string out;
  while (st.step()) out += (out.empty() ? "" : "\n") + st.text(0);
  return out;
}

}  // namespace lampcom::reg
