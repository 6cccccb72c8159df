#pragma once
// The register as the program keeps it: each record goes into the SQLite
// file, held open between records (a commit is then one sync of the
// journal) and opened afresh after a failure; when the file cannot take it (a
// read-only directory, a full disc, another program holding it past the
// busy timeout, a damaged or foreign file) the record is appended to the
// fallback file beside it, and the next record that reaches the register
// takes the fallback's records in first.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/link_record.h"

namespace lampcom::reg {

class UnitRegister;

// Who keeps the records, and where: filled into each record.
struct Keeper {
  std::string operator_name;
  std::string host;
  std::string device;
};

class KeepingRegister : public LinkRegister {
 public:
  // `utc_now` gives milliseconds since 1970; the system clock by default.
  // `spare_fallback`, when given, takes the records that cannot be written
  // beside the register either (a read-only directory): a file of the
  // operator's own, taken in like the other.
  KeepingRegister(std::string path, Keeper keeper, std::string spare_fallback = {},
                  std::function<std::int64_t()> utc_now = nullptr);
  ~KeepingRegister() override;
  KeepingRegister(const KeepingRegister&) = delete;
  KeepingRegister& operator=(const KeepingRegister&) = delete;
  std::optional<std::string> keep(LinkRecord& record) override;
  std::optional<std::string> begin(LinkRecord& record) override;

  const std::string& path() const { return path_; }
  const std::string& fallback_path() const { return fallback_; }
  const std::string& spare_fallback_path() const { return spare_; }

 private:
  std::string path_;
  std::string fallback_;
  void fill(LinkRecord& r) const;
  // The line into the first fallback that takes it; the note says where.
  std::string fall_back(const std::string& why, const std::string& line);
  std::string spare_;
  Keeper keeper_;
  std::function<std::int64_t()> utc_now_;
  std::unique_ptr<UnitRegister> open_;
  std::string this_host_;
};

// A random 128-bit id as 32 hex digits.
std::string random_record_id();

}  // namespace lampcom::reg
