#pragma once
// A compiled zone file of the time zone database (TZif, RFC 8536, as zic
// writes them under /usr/share/zoneinfo): the moments the zone's offset from
// UTC changes, and the rule (a POSIX TZ text) for the times after the last.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lampcom {

struct ZoneTransition {
  std::int64_t at;            // seconds since 1970-01-01 00:00 UTC
  std::int32_t offset_after;  // seconds east of UTC from then on
};

struct ZoneFile {
  std::int32_t initial_offset = 0;          // before the first transition
  std::vector<ZoneTransition> transitions;  // in order
  std::string rule;                         // the footer's TZ text, empty when the file has none
};

// Reads the bytes of a zone file: the 64-bit data of version 2 and later, or
// the 32-bit data of version 1. Throws std::runtime_error with the reason
// for bytes that are not a whole zone file.
ZoneFile parse_zone_file(std::span<const std::uint8_t> bytes);

}  // namespace lampcom
