#pragma once
// Where each operation of the unit link and the Psion link leaves its record:
// what was done, with which unit, with which data, and how it ended. The
// program keeps the records in the unit register (register/); the in-process
// tests use a fake. Keeping a record never stops an operation.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lampcom {

// The operations that leave a record. Their names are what the register and
// its fallback file hold: registers of every version read back by them.
enum class LinkOperation : std::uint8_t {
  kClockRead,
  kClockReset,
  kCheck,
  kSendAndCheck,
  kGet,
  kAllInOne,
  kPsionSend,
  kPsionGet,
  kPsionList,
  kPsionLog,
};

struct LinkOperationName {
  LinkOperation operation;
  std::string_view name;
};

inline constexpr std::array<LinkOperationName, 10> kLinkOperationNames = {{
    {LinkOperation::kClockRead, "clock read"},
    {LinkOperation::kClockReset, "clock reset"},
    {LinkOperation::kCheck, "check"},
    {LinkOperation::kSendAndCheck, "send and check"},
    {LinkOperation::kGet, "get"},
    {LinkOperation::kAllInOne, "all-in-one"},
    {LinkOperation::kPsionSend, "psion send"},
    {LinkOperation::kPsionGet, "psion get"},
    {LinkOperation::kPsionList, "psion list"},
    {LinkOperation::kPsionLog, "psion log"},
}};

constexpr std::string_view operation_name(LinkOperation op) {
  for (const auto& n : kLinkOperationNames)
    if (n.operation == op) return n.name;
  return {};
}

// Nothing for a name no operation has: a record that holds one is not ours.
constexpr std::optional<LinkOperation> operation_named(std::string_view name) {
  for (const auto& n : kLinkOperationNames)
    if (n.name == name) return n.operation;
  return std::nullopt;
}

// The operations that give the unit data, and the one that takes it.
constexpr bool is_send(LinkOperation op) {
  return op == LinkOperation::kSendAndCheck || op == LinkOperation::kAllInOne;
}

struct LinkRecord {
  // Filled by the register when empty: a random 128-bit id as 32 hex digits,
  // the moment in milliseconds since 1970 (UTC), the operator's login name,
  // the host and the serial device.
  std::string id;
  std::int64_t utc_ms = 0;
  std::string operator_name;
  std::string host;
  std::string device;
  // The PC's date and time as the program shows them: "2026-12-22 10:30:00".
  std::string local_time;
  LinkOperation operation = LinkOperation::kClockRead;
  std::string data_file;  // the name on the status line
  // The 582 data bytes sent (as in memory and in the file) or received.
  std::vector<std::uint8_t> data;
  // The 582 bytes the check read back from the unit.
  std::vector<std::uint8_t> proof;
  std::optional<long> pc_checksum;
  std::optional<long> unit_checksum;
  std::optional<bool> agreed;
  // The unit number, when this operation read it (unit_number_read); an
  // operation that read none names none.
  std::optional<int> unit_number;
  bool unit_number_read = false;
  std::string unit_clock;           // "25:12:91 10:00:05" as the unit answered
  std::optional<long> clock_error;  // seconds, the unit ahead when positive
  bool gross_error = false;         // the dates differed
  // The clock above was read before this operation set it from the PC's
  // (options 2 and 6 with the unit read first): its error is the drift.
  bool clock_before_reset = false;
  std::string outcome = "done";       // or what broke the operation
  std::uint64_t bytes_exchanged = 0;  // both ways on the wire
  // Psion operations: the files as named on the PC and on the PAK (the same
  // count, in order; a name may be empty), and the PAK ("A:" or "B:").
  std::vector<std::string> pc_names;
  std::vector<std::string> psion_names;
  std::string pak;
};

class LinkRegister {
 public:
  virtual ~LinkRegister() = default;
  // Keeps the record (filling what is empty) before it returns. When the
  // register cannot take it, the answer is one line that says so, why, and
  // where the record went instead ("Record not in LAMPCOM.DB (database is
  // locked); kept in LAMPCOM.REG.txt"), or that it is lost.
  virtual std::optional<std::string> keep(LinkRecord& record) = 0;
  // The intent, before the operation's first byte goes to the wire: the
  // record as it stands (filled as keep fills it), outcome "begun", kept
  // until keep() completes it. When the program ends before that, the
  // register shows it as broken off. The answer is as keep's.
  virtual std::optional<std::string> begin(LinkRecord& record) = 0;
};

}  // namespace lampcom
