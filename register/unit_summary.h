#pragma once
// What `lampcom units` tells of each unit, from its records in the register:
// the last contact, the data it holds as far as the register knows, its
// clock, and the flags that call for a visit.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "register/unit_register.h"

namespace lampcom::reg {

// The limits of the flags.
// A clock this many seconds off is worth a reset at the next visit.
inline constexpr long kClockFlagSeconds = 30;
// A plan that ends within this many days needs next year's.
inline constexpr int kPlanEndWarningDays = 30;
// A unit not visited for this long (a year and a month) may be forgotten.
inline constexpr int kNotSeenDays = 396;

struct HeldData {
  std::string record_id;
  std::string date;                               // yyyy-mm-dd hh:mm (PC's local time)
  LinkOperation operation = LinkOperation::kGet;  // the send or get it came from
  std::string data_file;
  std::optional<long> checksum;
  std::optional<bool> agreed;  // of the check that followed, if any
  std::vector<std::uint8_t> data;
  RecordState state = RecordState::kWhole;  // of the record the data comes from
};

struct UnitSummary {
  int unit = 0;
  std::string site;       // as --assign --site (or the import of the sites) named it
  std::string site_code;  // of the site in service whose unit it is, if any
  // The plan it should hold (the last lampcom year or --assign): its file's
  // name and checksum; no checksum when none is assigned.
  std::string plan_name;
  std::optional<long> plan_checksum;
  std::string last_contact;  // yyyy-mm-dd hh:mm
  std::optional<HeldData> held;
  // Why the records cannot say what the unit holds now (an operation
  // broken off, a check that disagreed, a damaged record); empty when they
  // can.
  std::string held_doubt;
  std::optional<long> clock_error;  // seconds, from the last clock read
  bool clock_gross = false;
  std::optional<double> drift_per_day;  // seconds a day, fitted over clock reads
  std::vector<std::string> flags;
};

// Every unit number that a record names or an assignment gives, in order.
// `today` is the PC's date, yyyy-mm-dd.
std::vector<UnitSummary> unit_summaries(UnitRegister& reg, const std::string& today,
                                        const std::string& since = {});

// "1 day", "3 days".
std::string days_text(long days);

// The checksum the PC shows for 582 bytes of data (0x53 in the block counts
// as 0, as the unit stores 0x00 for it).
long data_checksum(const std::vector<std::uint8_t>& data);

// The record whose data the unit was given on or before that day (PC's date
// yyyy-mm-dd): the last send that a check acknowledged, or the last get;
// else the last send. Nothing when there is none. Its state says whether
// its seal held when its bytes were read.
std::optional<StoredRecord> data_given(UnitRegister& reg, int unit, const std::string& day);

}  // namespace lampcom::reg
