#pragma once
// A record as one line of JSON, for the fallback file. Written here (a few
// dozen lines: strings, numbers, booleans, null, two arrays of strings);
// read back with SQLite's own JSON functions. Bytes above 0x7F in names are
// written as \u0080 to \u00FF and read back as the same bytes; data bytes
// travel as hex digits.

#include <optional>
#include <string>
#include <vector>

#include "model/link_record.h"

namespace lampcom::reg {

class Database;

std::string record_json(const LinkRecord& r);
// The record of one line, or nothing when the line is not one.
std::optional<LinkRecord> record_from_json(Database& db, const std::string& line);

std::string hex_text(const std::vector<std::uint8_t>& bytes);
// A list of names as a JSON array, and back (at `path` inside `json`, "$"
// for the array itself).
std::string json_strings(const std::vector<std::string>& list);
// Nothing when `json` is not an array of strings there.
std::optional<std::vector<std::string>> checked_strings(Database& db, const std::string& json,
                                                        const std::string& path);
// A record id: 32 lower-case hex digits.
bool is_record_id(const std::string& id);

}  // namespace lampcom::reg
