/*
 * Drives the program with random keys in a directory of its own and checks the files on disc after
 * each key. A seed yields both the keys and the directory's contents; check_seed runs them in a
 * forked child and, on a failure, tries shorter sequences and reports the shortest as code. The
 * child tells how far it got through memory shared with the parent, which kills it when no key is
 * finished in time and otherwise reads a verdict from its exit status.
 */
#include "tests/monkey/monkey.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "app/program.h"
#include "shell/control.h"
#include "shell/session.h"
#include "simulators/orgcom_peer.h"
#include "simulators/unit_simulator.h"
#include "terminal/keys.h"
#include "tests/fakes/harness.h"
#include "tests/monkey/data_seeds.h"
#include "text/letter_case.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__; Clang is asked through __has_feature, in an #if of its own
// because a preprocessor without it could not parse the call.
#define LAMPCOM_MONKEY_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LAMPCOM_MONKEY_LSAN 1
#endif
#endif
#ifdef LAMPCOM_MONKEY_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace lampcom::testing::monkey {
namespace {

namespace fs = std::filesystem;

// Exit statuses of a child run; anything else (a signal, the sanitizers'
// status 1) is a crash.
constexpr int kChildPassed = 0;
constexpr int kChildBrokeARule = 3;

// ORGCOM's PAKs, in the sandbox beside the working directory.
constexpr const char* kPaksFolder = "PSION-PAKS";

// How often the watching parent looks at the child.
constexpr auto kWatchInterval = std::chrono::milliseconds(1);

// Lives in a shared mapping. progress and at_key are atomic because the parent reads them while
// the child runs; reach and message are filled in after the keys, so a child that dies or hangs
// during them leaves both empty.
struct SharedReport {
  std::atomic<std::uint64_t> progress;
  std::atomic<std::uint64_t> at_key;
  Reach reach;
  char message[8192];
};

// ---------------------------------------------------------------- the keys

struct Weighted {
  int weight;
  Keys keys;  // empty: a file name typed in a burst
};

// The weights add up to 936, so Return comes about once in eight draws and Q, which ends a
// session, about once in 936.
std::vector<Weighted> key_table() {
  std::vector<Weighted> t;
  auto one = [&t](int weight, std::string key) { t.push_back({weight, Keys{std::move(key)}}); };
  for (char d = '1'; d <= '6'; ++d) one(30, std::string(1, d));
  for (char d : std::string("7890")) one(10, std::string(1, d));
  one(120, keys::kReturn);
  one(40, keys::kSpace);
  one(25, keys::kBackspace);
  for (const auto& k : {keys::kUp, keys::kDown, keys::kLeft, keys::kRight}) one(30, k);
  for (char c : std::string("YNEFPSLD")) {
    one(20, std::string(1, c));
    one(6, std::string(1, lower(c)));
  }
  // Q and H have weights of their own below. The letters drawn above get these 2 on top, so Y
  // stands at 22.
  for (char c = 'A'; c <= 'Z'; ++c)
    if (c != 'Q' && c != 'H') one(2, std::string(1, c));
  one(15, ".");
  one(2, "H");
  one(1, "h");
  one(1, "Q");
  one(2, std::string{'\0', ';'});  // F1: an extended key without meaning
  one(1, "\x1b");
  one(1, "\t");
  // Short walks from the main menu to the screens that touch the disc, so
  // that the random keys after them land somewhere deep.
  for (const Keys& walk : std::initializer_list<Keys>{{"2", "1"},
                                                      {"1", "1", "Y"},
                                                      {"1", "2"},
                                                      {"1", "3"},
                                                      {"1", "4"},
                                                      {"2", "2"},
                                                      {"2", "4"},
                                                      {"5", "1"},
                                                      {"5", "2"},
                                                      {"5", "3"},
                                                      {"5", "4"},
                                                      {"4", "1", "A"},
                                                      {"4", "2", "A"},
                                                      {"4", "2", "B"},
                                                      {"4", "3", "B"},
                                                      {"4", "5", " ", " "},
                                                      {"6"}})
    t.push_back({6, walk});
  t.push_back({30, {}});  // a file name
  return t;
}

std::string random_name(std::mt19937_64& rng) {
  static const std::vector<std::string> kSeeded = [] {
    std::vector<std::string> names;
    for (const auto& f : seed_files(0)) names.push_back(f.name);
    names.push_back("SUBDIR.189");
    names.push_back("LINK.188");
    return names;
  }();
  static constexpr std::string_view kMonth = "123456789ABC";
  switch (rng() % 4) {
    case 0:
    case 1:
      return kSeeded[rng() % kSeeded.size()];
    case 2: {
      // Gives names such as MNK7.A93, whose extension kind_of accepts, so a file saved under one
      // is watched.
      std::string n = "MNK" + std::to_string(rng() % 20) + ".";
      n += kMonth[rng() % kMonth.size()];
      n += static_cast<char>('8' + rng() % 2);
      n += static_cast<char>('0' + rng() % 10);
      return n;
    }
    default:
      return std::string(rng() % 2 ? "PART" : "TAB") + std::to_string(rng() % 5) +
             (rng() % 2 ? ".SCH" : ".TBL");
  }
}

// ----------------------------------------------------------- the invariants

struct Seen {
  Bytes bytes;
  off_t size = 0;
  std::int64_t mtime_ns = 0;
  ino_t inode = 0;
};

std::int64_t mtime_ns(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Watches the working directory and the sandbox around it between keys.
class Watcher {
 public:
  // `aside`: where the disc keeps what the working directory could not take
  // (the temporary directory's part); files there are allowed.
  Watcher(fs::path work, fs::path sandbox, fs::path outside, fs::path aside)
      : work_(std::move(work)),
        sandbox_(std::move(sandbox)),
        outside_(std::move(outside)),
        aside_(std::move(aside)) {
    // The baseline: the directory has to be seeded and the program not yet started, because files
    // found now are accepted as they are, damaged ones included.
    outside_bytes_ = read_bytes(outside_);
    scan(true);
  }

  std::uint64_t written = 0;
  std::uint64_t removed = 0;

  // Empty while every rule holds.
  std::string check() {
    std::string problem = scan(false);
    if (!problem.empty()) return problem;
    for (const auto& e : fs::directory_iterator(sandbox_)) {
      const auto name = e.path().filename();
      if (name != work_.filename() && name != outside_.filename() && name != kPaksFolder &&
          name != aside_.filename())
        return "a file was written outside the working directory: " + e.path().string();
    }
    if (read_bytes(outside_) != outside_bytes_)
      return "the file outside the working directory was changed through LINK.188";
    return {};
  }

 private:
  // Builds a new picture of the directory from the old one and puts it in place of seen_. On a
  // problem it returns early with entries already moved out of seen_, so the watcher cannot be
  // used further; run_keys ends the run there.
  std::string scan(bool first) {
    std::map<std::string, Seen> now;
    for (const auto& e : fs::directory_iterator(work_)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with(".lampcom-save-")) return "a half-written save was left behind: " + name;
      struct stat st {};
      // lstat does not follow links, so LINK.188 and SUBDIR.189 are passed over although their
      // names look like control data. check() compares the link's target itself.
      if (::lstat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      const FileKind kind = kind_of(name);
      if (kind == FileKind::kOther) continue;
      auto it = seen_.find(name);
      Seen s;
      s.size = st.st_size;
      s.mtime_ns = mtime_ns(st);
      s.inode = st.st_ino;
      // An untouched file keeps its stored bytes without being read again, which saves work after
      // each key. The inode shows a file replaced by a rename even when size and time agree.
      if (it != seen_.end() && it->second.size == s.size && it->second.mtime_ns == s.mtime_ns &&
          it->second.inode == s.inode) {
        now[name] = std::move(it->second);
        continue;
      }
      s.bytes = read_bytes(e.path());
      const bool same = it != seen_.end() && it->second.bytes == s.bytes;
      if (!first && !same) ++written;
      // A damaged seed file may stay or be rewritten as it was, but new bytes must be whole.
      // SHORT.191 passes with its 300 bytes; once they change it needs 583 ending in 0x1A.
      if (!first && !same && !complete_file_of_kind(kind, s.bytes)) {
        std::ostringstream m;
        m << name << " is neither its earlier bytes nor a complete file of its kind ("
          << s.bytes.size() << " bytes";
        if (!s.bytes.empty()) m << ", last byte 0x" << std::hex << int(s.bytes.back());
        m << ")";
        return m.str();
      }
      now[name] = std::move(s);
    }
    if (!first)
      for (const auto& [name, _] : seen_)
        if (!now.contains(name)) ++removed;
    seen_ = std::move(now);
    return {};
  }

  fs::path work_, sandbox_, outside_, aside_;
  Bytes outside_bytes_;
  std::map<std::string, Seen> seen_;
};

// A directory of its own for one run, made the current directory and the
// temporary directory so that nothing the program does can land elsewhere
// unseen; put back afterwards.
class Sandbox {
 public:
  Sandbox() {
    // The value is copied because the setenv below may invalidate getenv's pointer. had_tmpdir_
    // tells an unset variable from an empty one when it is put back.
    const char* tmp = std::getenv("TMPDIR");
    if (tmp) old_tmpdir_ = tmp;
    had_tmpdir_ = tmp != nullptr;
    // This still follows the old TMPDIR, so a Sandbox made while another is alive lies inside it.
    // Both TMPDIR and the current directory belong to the whole process, so sandboxes must be
    // undone in reverse order.
    std::string pattern = (fs::temp_directory_path() / "lampcom-monkey-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    old_cwd_ = fs::current_path();
    fs::current_path(path_);
    ::setenv("TMPDIR", path_.c_str(), 1);
  }
  ~Sandbox() {
    // The process leaves the directory before removing it. The error_code forms keep a failure
    // from throwing out of the destructor.
    std::error_code ec;
    fs::current_path(old_cwd_, ec);
    if (had_tmpdir_)
      ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_, old_cwd_;
  std::string old_tmpdir_;
  bool had_tmpdir_ = false;
};

// PAK A holds the seed files, PAK B some of them; each fault is on in about
// one run in four (silence in one in ten), several at once as they fall.
orgcom_sim::Options psion_options(const fs::path& folder, std::uint32_t dir_seed) {
  orgcom_sim::Options o;
  o.folder = folder;
  fs::create_directories(folder / "A");
  fs::create_directories(folder / "B");
  int i = 0;
  for (const auto& f : seed_files(dir_seed)) {
    if (f.name.find('/') != std::string::npos) continue;
    write_bytes(folder / "A" / f.name, f.bytes);
    if (++i % 3 == 0) write_bytes(folder / "B" / f.name, f.bytes);
  }
  // The product wraps at 32 bits; as the multiplier is odd, different directory seeds still give
  // different fault seeds.
  std::mt19937 rng(dir_seed * 2654435761u);
  auto one_in = [&rng](unsigned n) { return rng() % n == 0; };
  o.faults.silent = one_in(10);
  o.faults.quiet_config = one_in(4);
  o.faults.pak_full = one_in(4);
  o.faults.short_reply = one_in(4);
  o.faults.stop_mid_file = one_in(4);
  o.faults.untrusted_names = one_in(4);
  o.faults.no_name_end = one_in(4);
  o.faults.endless_log = one_in(4);
  return o;
}

Outcome run_keys(const Keys& keys, std::uint32_t dir_seed, SharedReport* report,
                 const Options& options) {
  Sandbox sandbox;
  const fs::path outside = sandbox.path() / "OUTSIDE.DAT";
  write_bytes(outside, Bytes{'k', 'e', 'e', 'p', ' ', 'm', 'e'});
  // Before the harness, so it outlives the program's thread.
  std::optional<sim::SimulatedUnit> unit;
  std::optional<orgcom_sim::Peer> psion;
  std::uint64_t psion_commands = 0;
  Harness h;
  seed_directory(h.dir.path(), dir_seed, outside);
  Watcher watcher(h.dir.path(), sandbox.path(), outside, h.aside.path());
  const Platform platform{h.model,   h.display, h.keyboard, h.clock, h.speaker,
                          h.printer, h.serial,  h.commands, h.disc};
  if (options.unit_seed) {
    sim::Faults faults;
    faults.random_seed = *options.unit_seed;
    unit.emplace(
        1234, 0, [&h] { return h.clock.now(); }, faults);
    h.serial.discard_stale_input = true;
    h.serial.peer = [&unit](std::span<const std::uint8_t> bytes) {
      return unit->receive(Bytes(bytes.begin(), bytes.end()));
    };
  } else {
    // The cable goes to a Psion instead: ORGCOM, with faults of the
    // directory seed's choice.
    psion.emplace(psion_options(sandbox.path() / kPaksFolder, dir_seed));
    h.serial.peer = [&psion, &psion_commands](std::span<const std::uint8_t> bytes) {
      auto answer = psion->take(bytes);
      if (!answer.empty()) ++psion_commands;
      return answer;
    };
  }

  // After Q the program is started again, with a fresh session, on the same
  // directory; the run ends when the keys are used up.
  std::size_t at = 0;
  std::atomic<std::uint64_t> quits = 0;
  // Holds rows 3, 5 and 20 joined as one text. Two screens alike in those rows count once, and a
  // screen whose rows change counts more than once.
  std::set<std::string> first_rows;
  auto reach = [&] {
    Reach r;
    r.quits = quits;
    r.files_written = watcher.written;
    r.files_removed = watcher.removed;
    r.printed_lines = h.printer.lines.size();
    r.commands = h.commands.calls.size();
    r.screens = first_rows.size();
    r.serial_bytes = options.unit_seed ? h.serial.written.size() : 0;
    r.psion_commands = psion_commands;
    return r;
  };
  auto fail = [&](Verdict v, std::string message, std::size_t at) {
    return Outcome{v, std::move(message), at, reach()};
  };
  try {
    Ended e = h.run([&platform, &quits](Session&) {
      for (;;) {
        Session session(platform);
        lampcom::run_program(session);
        ++quits;
      }
    });
    for (; at < keys.size(); ++at) {
      // The lambda above loops without a return, so an end other than kWaiting means the program
      // is no longer there to take a key.
      if (e != Ended::kWaiting)
        return fail(Verdict::kBrokeARule, "the program stopped by itself", at);
      // Set before the key is sent, so that the parent finds its index here if the key crashes or
      // hangs the program.
      if (report) report->at_key = at;
      h.key(keys[at]);
      e = h.wait();
      // Comes before the watcher's check, so damage done by the hook is blamed on this key.
      if (options.sabotage) options.sabotage(keys[at], h.dir.path());
      if (report) ++report->progress;
      first_rows.insert(h.text(3) + h.text(5) + h.text(20));
      if (auto problem = watcher.check(); !problem.empty())
        return fail(Verdict::kBrokeARule, problem, at);
    }
  } catch (const std::exception& ex) {
    // An error from the watcher's own directory walk, such as a working directory that is gone,
    // ends here too.
    return fail(Verdict::kBrokeARule, std::string("a fault escaped the program: ") + ex.what(), at);
  } catch (const RestartProgram&) {
    return fail(Verdict::kBrokeARule, "a restart escaped the program", at);
  } catch (const TerminateProgram&) {
    return fail(Verdict::kBrokeARule, "a terminate escaped the program", at);
  }
  Outcome passed;
  passed.reach = reach();
  return passed;
}

const char* signal_name(int sig) {
  const char* n = strsignal(sig);
  return n ? n : "signal";
}

}  // namespace

const char* verdict_name(Verdict v) {
  switch (v) {
    case Verdict::kPassed:
      return "passed";
    case Verdict::kBrokeARule:
      return "broke a rule";
    case Verdict::kCrashed:
      return "crashed";
    case Verdict::kHung:
      return "hung";
  }
  return "?";
}

// With the same seed, a smaller count gives the beginning of the longer sequence, because a walk
// or a name is simply cut off at count.
Keys random_keys(std::uint64_t seed, std::size_t count) {
  static const std::vector<Weighted> table = key_table();
  int total = 0;
  for (const auto& w : table) total += w.weight;
  std::mt19937_64 rng(seed);
  Keys out;
  out.reserve(count);
  while (out.size() < count) {
    // A pick of 45 passes the first entry, "1" with weight 30, and the 15 left is below the 30 of
    // "2", which is chosen. As pick starts below total, an entry is found.
    int pick = static_cast<int>(rng() % static_cast<std::uint64_t>(total));
    const Weighted* chosen = &table.front();
    for (const auto& w : table) {
      if (pick < w.weight) {
        chosen = &w;
        break;
      }
      pick -= w.weight;
    }
    if (!chosen->keys.empty()) {
      for (const auto& k : chosen->keys)
        if (out.size() < count) out.push_back(k);
      continue;
    }
    std::string name = random_name(rng);
    for (char c : name) {
      if (out.size() == count) break;
      const bool in_lower_case = c >= 'A' && c <= 'Z' && rng() % 4 == 0;
      out.push_back(std::string(1, in_lower_case ? lower(c) : c));
    }
    // About two names in ten go without Return, so the next keys run on from an unfinished name.
    if (out.size() < count && rng() % 10 < 8) out.push_back(keys::kReturn);
  }
  return out;
}

// Runs in the calling process: a crash ends the caller too, and no hang limit applies.
Outcome run_here(const Keys& keys, std::uint32_t dir_seed, const Options& options) {
  return run_keys(keys, dir_seed, nullptr, options);
}

Outcome run_in_child(const Keys& keys, std::uint32_t dir_seed, const Options& options) {
  // The mapping stays common to both processes after the fork; in ordinary memory the child would
  // write to a copy the parent cannot see.
  void* mem = ::mmap(nullptr, sizeof(SharedReport), PROT_READ | PROT_WRITE,
                     MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED) throw std::runtime_error("mmap failed");
  auto* report = new (mem) SharedReport{};
  // The child's own sandbox is made inside this one: a child that crashes or
  // is killed as hung never removes its own, and this removes it all.
  Sandbox holder;
  // Output still in the buffers would be copied by fork and could be printed twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (options.quiet_child) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDERR_FILENO);
      ::dup2(null, STDOUT_FILENO);
    }
    Outcome o = run_keys(keys, dir_seed, report, options);
#ifdef LAMPCOM_MONKEY_LSAN
    // _exit runs no exit handlers, so the leak check is called by hand, after run_keys has
    // destroyed its harness. A leak ends the child with the sanitizer's status, which the parent
    // takes for a crash.
    if (o.verdict == Verdict::kPassed) __lsan_do_leak_check();
#endif
    std::snprintf(report->message, sizeof report->message, "%s", o.message.c_str());
    report->at_key = o.at_key;
    report->reach = o.reach;
    // _exit does not write out the stdio buffers. It also skips destructors, so the child's copy
    // of holder does not delete the directory.
    std::fflush(nullptr);
    ::_exit(o.verdict == Verdict::kPassed ? kChildPassed : kChildBrokeARule);
  }

  Outcome out;
  std::uint64_t last = report->progress;
  auto last_change = std::chrono::steady_clock::now();
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    std::this_thread::sleep_for(kWatchInterval);
    const std::uint64_t p = report->progress;
    const auto now = std::chrono::steady_clock::now();
    // The limit applies to one key, not to the run: a finished key starts the time afresh. Setting
    // up before the first key and cleaning up after the last must fit into it as well.
    if (p != last) {
      last = p;
      last_change = now;
    } else if (now - last_change > options.hang_limit) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      // The child has been killed and waited for, so the report no longer changes; at_key is the
      // last key sent.
      out = {Verdict::kHung,
             "no key was read for " + std::to_string(options.hang_limit.count()) + " ms",
             static_cast<std::size_t>(report->at_key.load()), report->reach};
      ::munmap(mem, sizeof(SharedReport));
      return out;
    }
  }
  out.at_key = static_cast<std::size_t>(report->at_key.load());
  out.reach = report->reach;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kChildPassed) {
    out.verdict = Verdict::kPassed;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == kChildBrokeARule) {
    out.verdict = Verdict::kBrokeARule;
    out.message = report->message;
  } else {
    out.verdict = Verdict::kCrashed;
    out.message = WIFSIGNALED(status) ? std::string("killed by ") + signal_name(WTERMSIG(status))
                                      : "exit status " + std::to_string(WEXITSTATUS(status)) +
                                            " (a sanitizer report, or a leak)";
  }
  ::munmap(mem, sizeof(SharedReport));
  return out;
}

Keys shrink(const Keys& keys, std::uint32_t dir_seed, const Outcome& failure,
            const Options& options) {
  Options quiet = options;
  quiet.quiet_child = true;
  const auto deadline = std::chrono::steady_clock::now() + options.shrink_time;
  int runs = 0;
  // Keys after the failing one are dropped without a run: a failure at index 120 of 5000 keys
  // leaves 121.
  Keys best(keys.begin(),
            keys.begin() + static_cast<std::ptrdiff_t>(std::min(keys.size(), failure.at_key + 1)));
  auto fails = [&](const Keys& candidate) {
    // Once the runs or the time are used up, candidates count as passing, so the loop below ends
    // without starting more children. A run already under way is not cut short.
    if (runs >= options.shrink_runs || std::chrono::steady_clock::now() > deadline) return false;
    ++runs;
    const Outcome o = run_in_child(candidate, dir_seed, quiet);
    // The verdict has to match but the message does not, so a sequence may shrink to a different
    // broken rule.
    if (o.verdict != failure.verdict) return false;
    // What came after the failing key played no part.
    best.assign(candidate.begin(), candidate.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                           candidate.size(), o.at_key + 1)));
    return true;
  };
  // Delta debugging over the complements of ever smaller chunks.
  std::size_t n = 2;
  while (best.size() >= 2 && runs < options.shrink_runs) {
    // Rounded up so that n chunks cover the whole: 121 keys with n = 2 give chunks of 61, and the
    // candidates are the last 60 keys, then the first 61.
    const std::size_t chunk = (best.size() + n - 1) / n;
    bool reduced = false;
    for (std::size_t start = 0; start < best.size(); start += chunk) {
      Keys candidate(best.begin(), best.begin() + static_cast<std::ptrdiff_t>(start));
      candidate.insert(
          candidate.end(),
          best.begin() + static_cast<std::ptrdiff_t>(std::min(best.size(), start + chunk)),
          best.end());
      // fails has already put the shorter sequence into best, so start and chunk no longer fit it
      // and the pass has to begin again.
      if (fails(candidate)) {
        n = std::max<std::size_t>(n - 1, 2);
        reduced = true;
        break;
      }
    }
    if (!reduced) {
      // Chunks of one key have been tried by now, so there is no finer cut to make.
      if (n >= best.size()) break;
      n = std::min(n * 2, best.size());
    }
  }
  return best;
}

std::string as_code(const Keys& keys) {
  std::string out = "{";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string& k = keys[i];
    if (i) out += ", ";
    if (k == keys::kUp)
      out += "keys::kUp";
    else if (k == keys::kDown)
      out += "keys::kDown";
    else if (k == keys::kLeft)
      out += "keys::kLeft";
    else if (k == keys::kRight)
      out += "keys::kRight";
    else if (k == keys::kReturn)
      out += "keys::kReturn";
    else if (k == keys::kBackspace)
      out += "keys::kBackspace";
    else if (k == keys::kSpace)
      out += "keys::kSpace";
    else {
      // Written as a list of characters so that a zero byte survives: the F1 key comes out as
      // std::string{'\x00', ';'}.
      out += "std::string{";
      for (std::size_t j = 0; j < k.size(); ++j) {
        char buf[16];
        const auto c = static_cast<unsigned char>(k[j]);
        if (c >= 32 && c < 127 && c != '\'' && c != '\\')
          std::snprintf(buf, sizeof buf, "'%c'", c);
        else
          std::snprintf(buf, sizeof buf, "'\\x%02x'", c);
        out += (j ? ", " : "") + std::string(buf);
      }
      out += "}";
    }
  }
  return out + "}";
}

std::string check_seed(std::uint64_t seed, std::size_t count, const Options& options,
                       Reach* reach) {
  const Keys keys = random_keys(seed, count);
  // Keeps the low 32 bits, so seeds that differ by 2^32 share a directory but not their keys.
  const auto dir_seed = static_cast<std::uint32_t>(seed);
  const Outcome first = run_in_child(keys, dir_seed, options);
  if (reach) *reach = first.reach;
  if (first.verdict == Verdict::kPassed) return {};
  std::fprintf(stderr, "monkey: seed %llu %s at key %zu: %s; shrinking...\n",
               static_cast<unsigned long long>(seed), verdict_name(first.verdict), first.at_key,
               first.message.c_str());
  const Keys shortest = shrink(keys, dir_seed, first, options);
  // Once more with its output shown, for the sanitizer's report.
  Options loud = options;
  loud.quiet_child = false;
  // The report gives this verdict beside the first one, so a sequence that does not fail again
  // shows up as passed.
  const Outcome last = run_in_child(shortest, dir_seed, loud);
  std::ostringstream r;
  r << "monkey seed " << seed << " (" << count << " keys, directory seed " << dir_seed
    << "): " << verdict_name(first.verdict) << " at key " << first.at_key << ": " << first.message
    << "\nshortest key sequence found (" << shortest.size() << " keys, "
    << verdict_name(last.verdict) << ": " << last.message << "):\n  " << as_code(shortest)
    << "\nrerun: lampcom_monkey --seed " << seed << " --keys " << count << "\n";
  return r.str();
}

}  // namespace lampcom::testing::monkey
