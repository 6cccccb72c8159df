#pragma once
// The unit register: one SQLite file (WAL journal, synchronous=FULL, a busy
// timeout) holding a record of every link operation and the plan and site
// assigned to each unit. A file that is not a register, or a register of a
// newer schema, is refused before anything in it is changed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/link_record.h"
#include "register/register_file.h"
#include "register/site_table.h"

namespace lampcom::reg {

class Database;

// The schema this program makes and reads (PRAGMA user_version). Schema 1
// had no seals, no chain and no intents: a register of it is brought to 2
// (its records sealed as they stand) the first time it is opened to write,
// and read as it is when it cannot be written.
inline constexpr int kSchemaVersion = 2;

// The outcome of an operation whose program ended before it could say
// more, and of one still under way.
inline constexpr const char* kBrokenOff = "broken off: the unit may hold part of it";
inline constexpr const char* kBegun = "begun";

// What a stored record proves.
enum class RecordState : std::uint8_t {
  kWhole,       // its fields are as they were kept (checked when its bytes were read)
  kUnchecked,   // read without its bytes: its seal was not checked
  kChanged,     // its fields or bytes differ from its seal: damaged or forged
  kUnsealed,    // not in the chain: put in by another hand, or a register of schema 1
  kUnreadable,  // a value is not of its field's type: only the id is kept
  kBrokenOff,   // begun by a program that ended before it finished
  kUnderWay,    // begun by a program that is still running
};
// "changed since it was kept", ...; empty for a whole record.
std::string state_text(RecordState state);

struct StoredRecord {
  LinkRecord record;  // without its data and proof when they were not asked for
  RecordState state = RecordState::kWhole;
  bool has_data = false;
  bool has_proof = false;
};

// What --verify finds: each record changed, removed or put in, by name.
struct ChainReport {
  std::size_t records = 0;
  std::vector<std::string> findings;
  std::string last_link;  // note it elsewhere: it proves every record before it
};

// What a merge did.
struct MergeResult {
  std::size_t added = 0;
  std::size_t left_out = 0;  // records of the other that are unreadable or changed
  std::vector<std::string> left_out_ids;
  SiteMerge sites;
};

struct RecordFilter {
  std::optional<int> unit;
  std::string since;  // yyyy-mm-dd: records of that day (PC's date) and later
  bool with_bytes = true;
};

// What the list of units needs of a record, and no more: no text, so a
// register of 100,000 records is read in one pass without an allocation a
// record. The texts of the few records shown come by `row`.
struct UnitEvent {
  int unit = 0;
  std::int64_t utc_ms = 0;
  std::int64_t row = 0;
  LinkOperation operation = LinkOperation::kClockRead;
  std::optional<bool> agreed;
  bool unit_number_read = false;
  std::optional<long> clock_error;
  bool gross_error = false;
  bool clock_before_reset = false;
  bool done = false;  // the outcome begins with "done"
  bool has_data = false;
};

// The texts of one record, by its row.
struct RecordTexts {
  std::string id;
  std::string local_time;
  LinkOperation operation = LinkOperation::kClockRead;
  std::string data_file;
  std::string outcome;
};

struct Assignment {
  int unit = 0;
  std::string site;
  std::vector<std::uint8_t> plan;  // 582 bytes, or none
  std::string plan_name;
};

class UnitRegister {
 public:
  enum class Open {
    kCreate,    // made on first use
    kExisting,  // must be there already
    kReadOnly,  // looked at, never written
  };
  UnitRegister(const std::string& path, Open how);
  ~UnitRegister();
  UnitRegister(const UnitRegister&) = delete;
  UnitRegister& operator=(const UnitRegister&) = delete;

  // Adds the record (one transaction, on the disc when it returns); a record
  // whose id is there already changes nothing.
  void add(const LinkRecord& r);
  // Many at once, in one transaction.
  void add(std::span<const LinkRecord> records);
  // The intent of an operation about to begin, by the program `pid` on
  // `host`: committed before its first byte; completed by add().
  void begin(const LinkRecord& r, const std::string& host, long pid);
  // The intents of programs that are gone become records "broken off".
  // Returns how many.
  std::size_t settle_intents();
  // The records of the fallback file go in, in one transaction, and leave
  // the file; lines that are not records, and records whose seal does not
  // match, stay in it. Returns how many stay.
  std::size_t take_in(const std::string& fallback_path);
  // In time order, with the intents still open.
  std::vector<StoredRecord> records(const RecordFilter& filter);
  // The record with its bytes, its seal checked; nothing when there is none.
  std::optional<StoredRecord> record_of(const std::string& id);
  // Walks the chain.
  ChainReport verify();
  // The records that name a unit, unit by unit, each in time order.
  void each_unit_event(const std::string& since, const std::function<void(const UnitEvent&)>& take);
  RecordTexts texts_of(std::int64_t row);

  // The plan (582 bytes and the file's name) and/or the site a unit should
  // have; what is not given stays.
  void assign(int unit, const std::optional<std::vector<std::uint8_t>>& plan,
              const std::string& plan_name, const std::optional<std::string>& site,
              std::int64_t utc_ms);
  std::vector<Assignment> assignments();

  // The records of another register that this one lacks, each read and its
  // seal checked as a record of this one (what cannot be is left out and
  // counted), its newer assignments, and its sites (merge_sites): the site
  // name of a unit of a site in service here stays as it is here.
  MergeResult merge(const std::string& other_path);
  // PRAGMA integrity_check: "ok" or SQLite's findings.
  std::string integrity();

  // For the register's other tables (site_table.h): the file, and a body
  // run in one write transaction, undone when it throws.
  Database& database() { return *db_; }
  void write(const std::function<void(Database&)>& body);

  // The file as it was opened (device and inode).
  const RegisterFile& file() const { return file_; }

 private:
  void check_or_make_schema(Open how);
  void upgrade_from_1();
  RegisterFile file_;
  std::string uri_;  // what SQLite opened
  std::unique_ptr<Database> db_;
  bool chained_ = true;  // schema 2 or later
};

// The most records a merge takes from another register, and how long it may
// take: a register from outside that is far larger, or a merge that runs
// on, is refused rather than left to hold this one's lock.
inline constexpr std::int64_t kMergeMostRecords = 2'000'000;
inline constexpr int kMergeMostSeconds = 120;

}  // namespace lampcom::reg
