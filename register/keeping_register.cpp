/*
 * Puts begun and finished records into the SQLite register and, when that fails, into a plain-text
 * file instead. begin() and keep() run alike: fill() completes the caller's record, the register
 * is opened if open_ holds none, and a RegisterError drops that handle and hands one JSON line to
 * fall_back(). Both give back nothing when the register took the record, and a note for the
 * operator when it did not. As fill() writes into the caller's record and leaves set fields alone,
 * a record passed to begin() and then to keep() stays under one id.
 */
#include "register/keeping_register.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "register/fallback_file.h"
#include "register/record_json.h"
#include "register/record_seal.h"
#include "register/sqlite_handle.h"
#include "register/unit_register.h"

namespace lampcom::reg {
namespace {

std::int64_t system_utc_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string file_name(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The operator's spare file as the note names it: its folder, with ~ for
// the home directory (the name itself is long and says only the register).
std::string shown_folder(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  const char* home = std::getenv("HOME");
  // The slash after the home directory keeps /home/op2 from matching /home/op. With HOME=/home/op,
  // the file /home/op/lamp/x.txt is shown as ~/lamp.
  if (home && *home && folder.rfind(std::string(home) + "/", 0) == 0)
    folder = "~" + folder.substr(std::strlen(home));
  return folder;
}

}  // namespace

std::string random_record_id() {
  std::random_device device;
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t word = device();
    // Lowest byte first: 0x11223344 gives 44 33 22 11, and four such words make the 16 bytes of an
    // id.
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
  }
  return hex_text(bytes);
}

KeepingRegister::~KeepingRegister() = default;

KeepingRegister::KeepingRegister(std::string path, Keeper keeper, std::string spare_fallback,
                                 std::function<std::int64_t()> utc_now)
    : path_(std::move(path)),
      fallback_(fallback_path_for(path_)),
      spare_(std::move(spare_fallback)),
      keeper_(std::move(keeper)),
      utc_now_(utc_now ? std::move(utc_now) : system_utc_ms) {
  char name[256] = {};
  // One byte is held back so that a name cut short still ends in a zero. On failure this_host_
  // stays empty.
  if (::gethostname(name, sizeof name - 1) == 0) this_host_ = name;
}

void KeepingRegister::fill(LinkRecord& r) const {
  if (r.id.empty()) r.id = random_record_id();
  if (r.utc_ms == 0) r.utc_ms = utc_now_();
  if (r.operator_name.empty()) r.operator_name = keeper_.operator_name;
  if (r.host.empty()) r.host = keeper_.host;
  if (r.device.empty()) r.device = keeper_.device;
}

std::string KeepingRegister::fall_back(const std::string& why, const std::string& line) {
  std::string also;
  for (const auto& f : {fallback_, spare_}) {
    if (f.empty()) continue;
    try {
      append_line(f, line, /*make_directory=*/f == spare_);
      return why + "; kept in " + (f == fallback_ ? file_name(f) : shown_folder(f));
    } catch (const RegisterError& e) {
      also +=
          "; nor in " + (f == fallback_ ? file_name(f) : shown_folder(f)) + " (" + e.brief + ")";
    }
  }
  return why + also + "; the record is lost";
}

std::optional<std::string> KeepingRegister::begin(LinkRecord& r) {
  fill(r);
  LinkRecord intent = r;
  // The mark goes on a copy, so the outcome in the caller's record is untouched.
  intent.outcome = kBegun;
  const long pid = static_cast<long>(::getpid());
  try {
    if (!open_) open_ = std::make_unique<UnitRegister>(path_, UnitRegister::Open::kCreate);
    open_->begin(intent, this_host_, pid);
    return std::nullopt;
  } catch (const RegisterError& e) {
    open_.reset();
    return fall_back("Record not in " + file_name(path_) + " (" + e.brief + ")",
                     intent_line(intent, this_host_, pid));
  }
}

std::optional<std::string> KeepingRegister::keep(LinkRecord& r) {
  fill(r);
  try {
    if (!open_) open_ = std::make_unique<UnitRegister>(path_, UnitRegister::Open::kCreate);
    open_->add(r);
    // The new record is in by now, so trouble from here on is swallowed: passed on, it would send
    // this record to the fallback as well.
    for (const auto& f : {fallback_, spare_}) {
      std::error_code ec;
      // The error_code form answers false on a failure instead of throwing filesystem_error, which
      // the RegisterError handlers would not catch.
      if (f.empty() || !std::filesystem::exists(f, ec)) continue;
      try {
        open_->take_in(f);
      } catch (const RegisterError&) {
        // The fallback's records wait for the next time.
      }
    }
    try {
      open_->settle_intents();
    } catch (const RegisterError&) {
      // As the fallback's: the next time.
    }
    return std::nullopt;
  } catch (const RegisterError& e) {
    // Opened afresh for the next record: the directory may be writable
    // again, the disc have room, the other program be done.
    open_.reset();
    return fall_back("Record not in " + file_name(path_) + " (" + e.brief + ")",
                     sealed_record_line(r));
  }
}

}  // namespace lampcom::reg
