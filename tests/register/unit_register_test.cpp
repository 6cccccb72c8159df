// The register file: made on first use, refused when it is not one, the
// fallback taken in, two writers at once, a merge twice, and SIGKILL in the
// middle of many records.
#include "register/unit_register.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "platform/stop_signals.h"
#include "register/fallback_file.h"
#include "register/keeping_register.h"
#include "register/record_json.h"
#include "register/record_seal.h"
#include "register/sqlite_handle.h"
#include "register/unit_summary.h"
#include "tests/register/register_fixture.h"

namespace lampcom::testing {
namespace {

using reg::KeepingRegister;
using reg::UnitRegister;

// keep() completes the record it is given: r starts with only an operation and a local time, and
// comes back with id, UTC time, operator and device filled in.
TEST(UnitRegisterFile, MadeOnFirstUseInWalWithItsSchemaVersionAndId) {
  TempDir dir;
  const std::string db = dir.file("LAMPCOM.DB").string();
  KeepingRegister keeper(db, test_keeper());
  LinkRecord r;
  r.operation = LinkOperation::kClockRead;
  r.local_time = "2026-12-22 10:30:00";
  EXPECT_EQ(keeper.keep(r), std::nullopt);
  EXPECT_EQ(r.id.size(), 32u) << "a random 128-bit id";
  EXPECT_GT(r.utc_ms, 0);
  EXPECT_EQ(r.operator_name, "op");
  EXPECT_EQ(r.device, "/dev/ttyS0");
  EXPECT_EQ(query(db, "PRAGMA journal_mode").at(0), "wal");
  EXPECT_EQ(query(db, "PRAGMA user_version").at(0), "2");
  // The same number as the 1280135250 that the first schema's SQL below writes in decimal; it
  // marks the file as a register in both versions.
  EXPECT_EQ(query(db, "PRAGMA application_id").at(0), std::to_string(0x4C4D5052));
  EXPECT_EQ(query(db, "SELECT id FROM records"), std::vector<std::string>{r.id});
  EXPECT_FALSE(dir.exists("LAMPCOM.REG.txt"));
}

// One record goes the two ways a record can take, through the tables and through a line of JSON,
// and record_json() serves as the yardstick for both.
TEST(UnitRegisterFile, EveryFieldComesBackAsKept) {
  TempDir dir;
  LinkRecord r = make_record("psion send", std::nullopt, "2026-12-22 10:30:00");
  r.data = plan_bytes(1, 9, 26, 3);
  r.proof = plan_bytes(1, 9, 26, 4);
  r.pc_checksum = 12345;
  r.unit_checksum = 12340;
  r.agreed = false;
  r.unit_number = 1234;
  r.unit_clock = "22:12:26 10:30:05";
  r.clock_error = -5;
  r.outcome = "break: /dev/ttyS0: \"quoted\" \\ and\ttab";
  r.bytes_exchanged = 1234567;
  // Bytes that are not UTF-8 and an empty name: neither way may replace, drop or shorten them. The
  // control byte in psion_names is there for the same reason.
  r.pc_names = {"TEST.191", "A\x81\xFF.191", ""};
  r.psion_names = {"TEST    .191", "x\x01y", "z"};
  r.pak = "B:";
  {
    UnitRegister reg(dir.file("R.DB").string(), UnitRegister::Open::kCreate);
    reg.add(r);
    const auto back = reg.records({});
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(reg::record_json(back[0].record), reg::record_json(r));
    // And through one line of the fallback file, as JSON.
    reg::Database mem(":memory:", true);
    const auto line = reg::record_json(r);
    // The fallback holds one record a line, so a line break inside the JSON would split a record
    // in two.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto parsed = reg::record_from_json(mem, line);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(reg::record_json(*parsed), line);
    // Equal JSON would not show a byte that record_json() itself had lost, so these two fields are
    // compared directly.
    EXPECT_EQ(parsed->pc_names, r.pc_names);
    EXPECT_EQ(parsed->data, r.data);
    EXPECT_FALSE(reg::record_from_json(mem, line.substr(0, line.size() / 2)));
    // The fallback's line carries the seal; a line changed after it was
    // written is no record.
    const std::string sealed = reg::sealed_record_line(r);
    const auto taken = reg::fallback_line(mem, sealed);
    ASSERT_TRUE(taken.record) << sealed;
    EXPECT_EQ(reg::record_json(*taken.record), line);
    std::string forged = sealed;
    // The new text has the same 10 characters as the old and is still good JSON, so only the seal
    // can tell that the line was changed.
    forged.replace(forged.find("\"pak\":\"B:\""), 10, "\"pak\":\"A:\"");
    EXPECT_FALSE(reg::fallback_line(mem, forged).record);
    EXPECT_FALSE(reg::fallback_line(mem, forged).intent);
    EXPECT_FALSE(reg::record_from_json(mem, "[1,2]"));
  }
}

// A file that is not a register, or one of a newer schema, is refused and
// stays byte for byte as it was; the record goes to the fallback.
struct ForeignCase {
  // Also the suffix of the test's name, and what picks out the case that needs a real register to
  // start from.
  const char* name;
  const char* sql;   // run on a new SQLite file; empty: the text below
  const char* text;  // the file's bytes when not an SQLite file
  const char* reason;
};

class ForeignFile : public ::testing::TestWithParam<ForeignCase> {};

// keep() turns the refusal into a note and a fallback line, while opening the file as a
// UnitRegister throws. Both are tried on the same file.
TEST_P(ForeignFile, IsRefusedAndNeverChanged) {
  TempDir dir;
  const auto path = dir.file("LAMPCOM.DB");
  const ForeignCase& c = GetParam();
  if (*c.sql) {
    if (std::string(c.name) == "NewerSchema") {
      // Made as a proper register and closed at once, so the version number set next is the only
      // thing that speaks against it.
      UnitRegister made(path.string(), UnitRegister::Open::kCreate);
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  } else {
    dir.write("LAMPCOM.DB", std::string(c.text));
  }
  // Taken before the keeper is made, so that opening the file is covered as well as the refused
  // write.
  const auto before = file_bytes(path);
  KeepingRegister keeper(path.string(), test_keeper());
  LinkRecord r = make_record("check", 1234, "2026-12-22 10:30:00");
  const auto why = keeper.keep(r);
  ASSERT_TRUE(why);
  EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
  EXPECT_NE(why->find("kept in LAMPCOM.REG.txt"), std::string::npos) << *why;
  EXPECT_EQ(file_bytes(path), before);
  EXPECT_FALSE(dir.exists("LAMPCOM.DB-wal"));
  ASSERT_EQ(file_lines(dir.file("LAMPCOM.REG.txt")).size(), 1u);
  EXPECT_THROW(UnitRegister(path.string(), UnitRegister::Open::kExisting), reg::RegisterError);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFile,
    ::testing::Values(
        ForeignCase{"Text", "", "SCHOOL.926 is not a database, just text\n",
                    "not a LAMPCOM register"},
        ForeignCase{"OtherDatabase",
                    "CREATE TABLE accounts(name TEXT); INSERT INTO accounts VALUES('x');", "",
                    "not a LAMPCOM register"},
        ForeignCase{"NewerSchema", "PRAGMA user_version=3;", "", "made by a newer LAMPCOM"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnitRegisterFile, TheFallbackIsTakenInByTheNextRecordAndOnlyOnce) {
  TempDir dir;
  const std::string db = dir.file("LAMPCOM.DB").string();
  const auto fallback = dir.file("LAMPCOM.REG.txt");
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    auto r = make_record("check", 1234, "2026-12-2" + std::to_string(i) + " 10:30:00");
    ids.push_back(r.id);
    // Bare JSON without a seal: the take-in accepts such a line too.
    reg::append_line(fallback.string(), reg::record_json(r));
  }
  // The first one again (a take-in that was cut short), and a line that is
  // not a record: it stays for the operator to see.
  reg::append_line(fallback.string(), file_lines(fallback).at(0));
  reg::append_line(fallback.string(), "{\"id\":\"cut short");
  KeepingRegister keeper(db, test_keeper());
  auto r = make_record("get", 1234, "2026-12-24 10:30:00");
  ids.push_back(r.id);
  EXPECT_EQ(keeper.keep(r), std::nullopt);
  // Four ids: the doubled line adds none. Sorted to match the query, as the ids are random.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(query(db, "SELECT id FROM records ORDER BY id"), ids);
  EXPECT_EQ(file_lines(fallback), std::vector<std::string>{"{\"id\":\"cut short"});
}

TEST(UnitRegisterFile, AMergeAddsWhatIsMissingAndTwiceChangesNothing) {
  TempDir dir;
  const std::string a = dir.file("A.DB").string(), b = dir.file("B.DB").string();
  const auto shared = make_record("check", 1234, "2026-12-20 09:00:00");
  {
    UnitRegister ra(a, UnitRegister::Open::kCreate);
    ra.add(shared);
    ra.add(make_record("get", 1234, "2026-12-21 09:00:00"));
    // Both registers assign unit 1234, this one at time 100 and the other at 200, so the other's
    // site and plan must replace these.
    ra.assign(1234, std::nullopt, "", std::string("Old name"), 100);
    UnitRegister rb(b, UnitRegister::Open::kCreate);
    rb.add(shared);
    rb.add(make_record("clock read", 77, "2026-12-22 09:00:00"));
    rb.add(make_record("psion list", std::nullopt, "2026-12-23 09:00:00"));
    rb.assign(1234, plan_bytes(1, 9, 26, 1), "SCHOOL.926", std::string("St Mary's"), 200);
  }
  UnitRegister ra(a, UnitRegister::Open::kExisting);
  // b holds three records and a already has the shared one.
  EXPECT_EQ(ra.merge(b).added, 2u);
  // Ordered by id, so the text changes only if a record or its operation does, whatever order the
  // rows were stored in.
  const auto once = query(
      a, "SELECT group_concat(id || operation, ',') FROM (SELECT * FROM records ORDER BY id)");
  EXPECT_EQ(ra.merge(b).added, 0u);
  EXPECT_EQ(
      query(a,
            "SELECT group_concat(id || operation, ',') FROM (SELECT * FROM records ORDER BY id)"),
      once);
  EXPECT_EQ(record_count(a), 4u);
  const auto assigned = ra.assignments();
  ASSERT_EQ(assigned.size(), 1u);
  EXPECT_EQ(assigned[0].site, "St Mary's") << "the newer assignment wins";
  EXPECT_EQ(assigned[0].plan_name, "SCHOOL.926");
  EXPECT_THROW(ra.merge(dir.file("NONE.DB").string()), reg::RegisterError);
}

// Child processes that each keep `n` records; returns their exit statuses.
void keep_in_children(const std::string& db, int children, int n) {
  std::vector<pid_t> pids;
  for (int c = 0; c < children; ++c) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Opened after the fork: an SQLite connection must not be carried over from parent to child.
      KeepingRegister keeper(db, test_keeper());
      for (int i = 0; i < n; ++i) {
        auto r = make_record("check", 1000 + c, "2026-12-22 10:30:00");
        // The note is ignored because a record in the fallback is not lost; the caller counts both
        // places.
        keeper.keep(r);
      }
      ::_exit(0);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

TEST(UnitRegisterFile, TwoProgramsKeepingRecordsAtOnceLoseNone) {
  TempDir dir;
  const std::string db = dir.file("LAMPCOM.DB").string();
  keep_in_children(db, 2, 150);
  const auto fallback = file_lines(dir.file("LAMPCOM.REG.txt"));
  // 2 times 150. A writer that waited too long for the other may have used the fallback, so only
  // the sum is fixed.
  EXPECT_EQ(record_count(db) + fallback.size(), 300u);
  EXPECT_EQ(query(db, "PRAGMA integrity_check").at(0), "ok");
  EXPECT_EQ(query(db, "SELECT count(DISTINCT unit_number) FROM records").at(0), "2");
}

TEST(UnitRegisterFile, SigkillInTheMiddleOfManyRecordsLosesNoneThatWasKept) {
  TempDir dir;
  const std::string db = dir.file("LAMPCOM.DB").string();
  // Gathered over all rounds on one database, so each new run also has to cope with what the
  // killed one left.
  std::set<std::string> kept;
  // The kill comes after 150, 187, 224, 261 and 298 ms, to strike at a different point of the
  // writing each time.
  for (int round = 0; round < 5; ++round) {
    // The child's ids outlive it here: bytes already in a pipe can be read after the writer was
    // killed.
    int pipefd[2];
    ASSERT_EQ(::pipe(pipefd), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(pipefd[0]);
      KeepingRegister keeper(db, test_keeper());
      for (;;) {
        auto r = make_record("send and check", 1234, "2026-12-22 10:30:00");
        r.data = plan_bytes(1, 9, 26, round);
        keeper.keep(r);
        // Only a record that keep() returned from counts as kept.
        const std::string line = r.id + "\n";
        if (::write(pipefd[1], line.data(), line.size()) < 0) ::_exit(1);
      }
    }
    ::close(pipefd[1]);
    ::usleep(150000 + round * 37000);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::string all;
    char buf[4096];
    // Ends when every write end is closed. That is why the parent closes its own first; otherwise
    // read() would wait for ever.
    for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) all.append(buf, n);
    ::close(pipefd[0]);
    // An id of 32 characters and its newline make 33; a last piece shorter than that is not
    // counted.
    for (std::size_t from = 0; from + 33 <= all.size(); from += 33)
      kept.insert(all.substr(from, 32));
  }
  ASSERT_GT(kept.size(), 10u);
  EXPECT_EQ(query(db, "PRAGMA integrity_check").at(0), "ok");
  std::set<std::string> in_register;
  for (const auto& id : query(db, "SELECT id FROM records")) in_register.insert(id);
  // A line starts with {"id":" which is 7 characters long, so the id stands at 7 to 38.
  for (const auto& line : file_lines(dir.file("LAMPCOM.REG.txt")))
    in_register.insert(line.substr(7, 32));
  // One way only: a record may be in the register and not in kept, when the kill came after keep()
  // but before its id was written to the pipe.
  for (const auto& id : kept) EXPECT_TRUE(in_register.count(id)) << id;
}

TEST(UnitRegisterFile, ThreeProgramsMakingTheRegisterAtOnceAllKeepTheirRecords) {
  for (int round = 0; round < 10; ++round) {
    TempDir dir;
    const std::string db = dir.file("LAMPCOM.DB").string();
    std::vector<pid_t> children;
    for (int i = 0; i < 3; ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        // UnitRegister has no fallback, so a child that loses the race to make the file would show
        // it by an exception. It is caught here, and _exit() keeps the child out of the rest of
        // the test.
        try {
          UnitRegister reg(db, UnitRegister::Open::kCreate);
          reg.add(make_record("clock read", 100 + i, "2026-12-22 10:00:00"));
          ::_exit(0);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "%s\n", e.what());
          ::_exit(1);
        }
      }
      children.push_back(pid);
    }
    for (const pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    EXPECT_EQ(record_count(db), 3u) << "round " << round;
  }
}

}  // namespace
}  // namespace lampcom::testing

namespace lampcom::testing {
namespace {

using reg::RecordState;
using reg::UnitRegister;

// A register of three records, each with its bytes.
std::vector<LinkRecord> three_records(const std::string& db) {
  std::vector<LinkRecord> rs;
  for (int i = 0; i < 3; ++i) {
    // Dated the 20th, 21st and 22nd, so that the order of time, of adding and of the returned
    // vector are the same and rs[i] can be compared with row i.
    auto r = make_record("send and check", 1234, "2026-12-2" + std::to_string(i) + " 10:30:00");
    r.data = plan_bytes(1, 9, 26, i);
    r.proof = r.data;
    rs.push_back(r);
  }
  UnitRegister reg(db, UnitRegister::Open::kCreate);
  for (const auto& r : rs) reg.add(r);
  return rs;
}

// Writes past UnitRegister, so no seal or link is brought up to date with the change.
void run_sql(const std::string& db, const std::string& sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(h);
}

// What was done to the register behind the program's back, and what the
// walk of the chain says of it.
struct TamperCase {
  const char* name;
  // A function and not a text, because the ids are random and are known only once the records are
  // made.
  std::string (*sql)(const std::vector<LinkRecord>&);
  const char* finding;  // with the id of the record it names, when it names one
  int record;           // the record named, or -1
};

class ChainWalk : public ::testing::TestWithParam<TamperCase> {};

// The untouched register is verified first; with that, any finding afterwards comes from the SQL
// run in between.
TEST_P(ChainWalk, NamesWhatWasChangedRemovedOrPutIn) {
  TempDir dir;
  const std::string db = dir.file("LAMPCOM.DB").string();
  const auto rs = three_records(db);
  {
    UnitRegister reg(db, UnitRegister::Open::kExisting);
    const auto whole = reg.verify();
    EXPECT_TRUE(whole.findings.empty());
    EXPECT_EQ(whole.records, 3u);
    EXPECT_EQ(whole.last_link.size(), 64u);
  }
  run_sql(db, GetParam().sql(rs));
  UnitRegister reg(db, UnitRegister::Open::kExisting);
  const auto report = reg.verify();
  ASSERT_FALSE(report.findings.empty());
  std::string all;
  for (const auto& f : report.findings) all += f + "\n";
  EXPECT_NE(all.find(GetParam().finding), std::string::npos) << all;
  if (GetParam().record >= 0) {
    EXPECT_NE(all.find(rs[static_cast<std::size_t>(GetParam().record)].id), std::string::npos)
        << all;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tampering, ChainWalk,
    ::testing::Values(
        TamperCase{"AFlippedDataByte",
                   [](const std::vector<LinkRecord>& rs) {
                     // As long as the data it replaces, so the length does not give the change
                     // away.
                     return "UPDATE record_bytes SET data = zeroblob(582) WHERE id = '" + rs[1].id +
                            "'";
                   },
                   ": changed", 1},
        TamperCase{"AnOutcomeRewritten",
                   [](const std::vector<LinkRecord>& rs) {
                     // The outcome written is 'done', which these records already have; the change
                     // to agreed is what has to break the seal.
                     return "UPDATE records SET outcome = 'done' || '' , agreed = 0 WHERE id = '" +
                            rs[0].id + "'";
                   },
                   ": changed", 0},
        TamperCase{"ADeletedRecord",
                   [](const std::vector<LinkRecord>& rs) {
                     // The record's link goes with it, so the walk meets the gap only at the
                     // record that came after, and names record 2 instead of 1.
                     return "DELETE FROM records WHERE id = '" + rs[1].id +
                            "'; DELETE FROM record_chain WHERE id = '" + rs[1].id + "'";
                   },
                   "a record was removed or put in", 2},
        TamperCase{"ARecordPutIn",
                   [](const std::vector<LinkRecord>&) {
                     // A copy of a real row under a new id, but with no row in record_chain. The
                     // finding looked for is that id itself, so no record is given by index.
                     return std::string(
                         "INSERT INTO records SELECT 'ffffffffffffffffffffffffffffffff', utc_ms, "
                         "local_time, operator, host, device, operation, data_file, data_size, "
                         "proof_size, pc_checksum, unit_checksum, agreed, unit_number, "
                         "unit_number_read, unit_clock, clock_error, gross_error, "
                         "clock_before_reset, outcome, bytes_exchanged, pc_names, psion_names, pak "
                         "FROM records LIMIT 1");
                   },
                   "ffffffffffffffffffffffffffffffff", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnitRegisterProof, AChangedRecordIsListedAsSuchAndItsDataIsNotTaken) {
  TempDir dir;
  const std::string db = dir.file("LAMPCOM.DB").string();
  const auto rs = three_records(db);
  run_sql(db, "UPDATE record_bytes SET data = zeroblob(582) WHERE id = '" + rs[2].id + "'");
  UnitRegister reg(db, UnitRegister::Open::kExisting);
  const auto listed = reg.records({});
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].state, RecordState::kWhole);
  EXPECT_EQ(listed[2].state, RecordState::kChanged);
  EXPECT_EQ(reg.record_of(rs[2].id)->state, RecordState::kChanged);
  // The record of the 21st is whole, yet the changed one of the 22nd is returned: an older
  // schedule must not quietly stand in for the latest the unit was given.
  const auto given = reg::data_given(reg, 1234, "2026-12-31");
  ASSERT_TRUE(given);
  EXPECT_EQ(given->record.id, rs[2].id);
  EXPECT_EQ(given->state, RecordState::kChanged) << "so the export refuses it";
}

// A register as the first version of the program made it, with one record.
constexpr const char* kFirstSchemaRegister =
    "CREATE TABLE records(id TEXT PRIMARY KEY NOT NULL, utc_ms INTEGER NOT NULL, "
    "local_time TEXT NOT NULL, operator TEXT NOT NULL, host TEXT NOT NULL, device TEXT NOT "
    "NULL, operation TEXT NOT NULL, data_file TEXT NOT NULL, data_size INTEGER NOT NULL, "
    "proof_size INTEGER NOT NULL, pc_checksum INTEGER, unit_checksum INTEGER, agreed "
    "INTEGER, unit_number INTEGER, unit_number_read INTEGER NOT NULL, unit_clock TEXT NOT "
    "NULL, clock_error INTEGER, gross_error INTEGER NOT NULL, outcome TEXT NOT NULL, "
    "bytes_exchanged INTEGER NOT NULL, pc_names TEXT NOT NULL, psion_names TEXT NOT NULL, "
    "pak TEXT NOT NULL);"
    "CREATE TABLE record_bytes(id TEXT PRIMARY KEY NOT NULL, data BLOB, proof BLOB);"
    "CREATE INDEX records_by_unit ON records(unit_number, utc_ms);"
    "CREATE INDEX records_by_time ON records(utc_ms);"
    "CREATE TABLE units(unit_number INTEGER PRIMARY KEY, site TEXT, site_utc_ms INTEGER NOT "
    "NULL DEFAULT 0, plan BLOB, plan_name TEXT, plan_utc_ms INTEGER NOT NULL DEFAULT 0);"
    "INSERT INTO records VALUES('0123456789abcdef0123456789abcdef', 1798000000000, "
    "'2026-12-22 10:30:00', 'op', 'laptop', '/dev/ttyS0', 'clock read', 'KEEP.189', 0, 0, "
    "NULL, NULL, NULL, 1234, 1, '22:12:26 10:30:05', 5, 0, 'done', 19, '[]', '[]', '');"
    "PRAGMA application_id=1280135250; PRAGMA user_version=1;";

// Schema 1 has neither the record_chain table nor the clock_before_reset column that the tests
// above use, and nothing in it is sealed.
void make_schema_1_register(const std::string& db) {
  run_sql(db, kFirstSchemaRegister);
}

TEST(UnitRegisterProof, ARegisterOfTheFirstSchemaIsSealedWhenOpenedToWrite) {
  TempDir dir;
  const std::string db = dir.file("LAMPCOM.DB").string();
  // As the first version of the program made it.
  run_sql(db, kFirstSchemaRegister);
  {
    // Opened to read only, the file is not upgraded; its record is listed, but as unsealed.
    UnitRegister reading(db, UnitRegister::Open::kReadOnly);
    ASSERT_EQ(reading.records({}).size(), 1u);
    EXPECT_EQ(reading.records({})[0].state, RecordState::kUnsealed);
  }
  // Opened to write, it goes from version 1 to 2 and its record gets a seal and a place in the
  // chain, with its fields as they were.
  UnitRegister reg(db, UnitRegister::Open::kExisting);
  EXPECT_EQ(query(db, "PRAGMA user_version").at(0), "2");
  const auto rs = reg.records({});
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].state, RecordState::kWhole);
  EXPECT_EQ(rs[0].record.clock_error, 5);
  EXPECT_EQ(rs[0].record.operation, LinkOperation::kClockRead);
  EXPECT_TRUE(reg.verify().findings.empty());
}

TEST(UnitRegisterProof, ARegisterOfTheFirstSchemaMergesAndOneWithATriggerIsRefused) {
  TempDir dir;
  const std::string older = dir.file("OLD.DB").string(), planted = dir.file("PLANTED.DB").string();
  make_schema_1_register(older);
  make_schema_1_register(planted);
  // It would empty records as soon as a unit was inserted, so a register that brings SQL of its
  // own may not be opened or merged.
  run_sql(planted, "CREATE TRIGGER t AFTER INSERT ON units BEGIN DELETE FROM records; END;");
  UnitRegister reg(dir.file("LAMPCOM.DB").string(), UnitRegister::Open::kCreate);
  EXPECT_EQ(reg.merge(older).added, 1u);
  EXPECT_EQ(reg.records({}).at(0).state, RecordState::kWhole) << "sealed as it comes in";
  EXPECT_THROW(reg.merge(planted), reg::RegisterError);
  EXPECT_THROW(UnitRegister(planted, UnitRegister::Open::kExisting), reg::RegisterError);
  EXPECT_EQ(query(planted, "PRAGMA user_version").at(0), "1") << "left as it was";
}

// A program that is gone: a child that has exited and been reaped.
long gone_pid() {
  // Reaped as well as ended: a child that nobody has waited for still holds its process number and
  // would look alive.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// An intent says that an operation was begun, by which host and process. records() only works out
// what became of it; settle_intents() writes the broken-off ones into the chain, and add() with
// the same id completes one that is still running.
TEST(UnitRegisterProof, AnIntentOfAProgramThatIsGoneIsBrokenOff) {
  TempDir dir;
  const std::string db = dir.file("LAMPCOM.DB").string();
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  auto begun = make_record("send and check", 1234, "2026-12-22 10:30:00");
  begun.outcome = reg::kBegun;
  auto running = make_record("get", 77, "2026-12-22 10:31:00");
  running.outcome = reg::kBegun;
  UnitRegister reg(db, UnitRegister::Open::kCreate);
  // A process number means something only on the machine that gave it out, hence the real host
  // name beside it.
  reg.begin(begun, host, gone_pid());
  reg.begin(running, host, static_cast<long>(::getpid()));
  auto listed = reg.records({});
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].state, RecordState::kBrokenOff);
  EXPECT_EQ(listed[0].record.outcome, reg::kBrokenOff);
  EXPECT_EQ(listed[1].state, RecordState::kUnderWay) << "this program still runs";
  // Only the one whose program is gone; the other is left under way.
  EXPECT_EQ(reg.settle_intents(), 1u);
  listed = reg.records({});
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].state, RecordState::kWhole) << "kept in the chain now";
  EXPECT_EQ(listed[0].record.outcome, "broken off: the unit may hold part of it");
  // The running one is completed by its record.
  running.outcome = "done";
  // Same id as its intent, so it takes the intent's place and the list stays at two.
  reg.add(running);
  listed = reg.records({});
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1].record.outcome, "done");
  EXPECT_TRUE(reg.verify().findings.empty());
}

TEST(UnitRegisterProof, AFallbackIntentWithoutItsRecordComesInBrokenOff) {
  TempDir dir;
  const std::string db = dir.file("LAMPCOM.DB").string();
  const auto fallback = dir.file("LAMPCOM.REG.txt").string();
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  auto lost = make_record("all-in-one", 1234, "2026-12-22 10:30:00");
  auto kept = make_record("check", 1234, "2026-12-22 10:40:00");
  // Two intents and one record: the record with kept's id settles its intent, while lost has none
  // and comes in as broken off.
  reg::append_line(fallback, reg::intent_line(lost, host, gone_pid()));
  reg::append_line(fallback, reg::intent_line(kept, host, gone_pid()));
  reg::append_line(fallback, reg::sealed_record_line(kept));
  UnitRegister reg(db, UnitRegister::Open::kCreate);
  // 0 although two records come in, so this is not the number taken.
  EXPECT_EQ(reg.take_in(fallback), 0u);
  const auto listed = reg.records({});
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].record.outcome, reg::kBrokenOff);
  EXPECT_EQ(listed[1].record.outcome, "done");
}

TEST(UnitRegisterProof, AMergeLeavesOutAndCountsWhatItCannotRead) {
  TempDir dir;
  const std::string a = dir.file("A.DB").string(), b = dir.file("B.DB").string();
  const auto rs = three_records(b);
  // One field that cannot be parsed and one that is readable but no longer fits its seal; both
  // records are left out and counted, and only rs[2] passes.
  run_sql(b, "UPDATE records SET pc_names = 'not json' WHERE id = '" + rs[0].id +
                 "'; UPDATE records SET outcome = 'done, really' WHERE id = '" + rs[1].id + "'");
  UnitRegister ra(a, UnitRegister::Open::kCreate);
  const auto merged = ra.merge(b);
  EXPECT_EQ(merged.added, 1u);
  EXPECT_EQ(merged.left_out, 2u);
  ASSERT_EQ(ra.records({}).size(), 1u);
  EXPECT_EQ(ra.records({})[0].record.id, rs[2].id);
}

// A stop signal ends a long take-in between its pieces: what was taken stays
// taken, nothing is lost from the file, and the program can end at once.
TEST(UnitRegisterFile, AStopEndsTheTakeInAndLeavesTheFileWhole) {
  TempDir dir;
  const std::string db = dir.file("LAMPCOM.DB").string();
  const auto fallback = dir.file("LAMPCOM.REG.txt");
  {
    std::ofstream f(fallback);
    const std::string junk(1000, 'x');  // lines that are no records stay in the file
    for (int i = 0; i < 3000; ++i) f << junk << i << "\n";
  }
  const auto before = file_bytes(fallback);
  // In a child, so that the handlers and the signal do not touch the test program.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The exit status tells the outcomes apart: 0 stopped by SIGTERM, 1 ran to the end, 2 stopped
    // by another signal, 4 another exception.
    int code = 3;
    try {
      UnitRegister reg(db, UnitRegister::Open::kCreate);
      // Before the raise(), as SIGTERM would otherwise end the child on the spot. The signal has
      // thus already come when take_in() begins, and the test does not hang on timing.
      install_stop_handlers();
      ::raise(SIGTERM);
      reg.take_in(fallback.string());
      code = 1;  // not stopped
    } catch (const StopRequested& s) {
      code = s.signal == SIGTERM ? 0 : 2;
    } catch (...) {
      code = 4;
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(file_bytes(fallback), before);
}

// A register of the first schema is looked at as closely as one of today's:
// anything planted in it is refused before it is read, merged or upgraded.
TEST(UnitRegisterProof, AFirstSchemaRegisterWithSqlOfItsOwnIsRefused) {
  for (const char* planted :
       {"CREATE TRIGGER t AFTER INSERT ON records BEGIN DELETE FROM records; END",
        "CREATE VIEW v AS SELECT * FROM records"}) {
    TempDir dir;
    const std::string db = dir.file("OTHER.DB").string();
    run_sql(db, std::string(kFirstSchemaRegister) + planted);
    for (const auto how : {UnitRegister::Open::kReadOnly, UnitRegister::Open::kExisting})
      EXPECT_THROW(UnitRegister(db, how), reg::RegisterError) << planted;
    UnitRegister mine(dir.file("LAMPCOM.DB").string(), UnitRegister::Open::kCreate);
    EXPECT_THROW(mine.merge(db), reg::RegisterError) << planted;
    EXPECT_EQ(query(db, "PRAGMA user_version").at(0), "1") << "left as it was";
  }
  // The same register without the planted SQL merges, which shows that the SQL was the reason for
  // the refusals.
  TempDir dir;
  const std::string db = dir.file("OTHER.DB").string();
  run_sql(db, kFirstSchemaRegister);
  UnitRegister mine(dir.file("LAMPCOM.DB").string(), UnitRegister::Open::kCreate);
  EXPECT_EQ(mine.merge(db).added, 1u) << "a genuine one merges";
}

}  // namespace
}  // namespace lampcom::testing
