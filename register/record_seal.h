#pragma once
// The seal of a record: SHA-256 (OpenSSL's libcrypto) of its fields as its
// JSON line writes them, data and proof included; and the register's chain,
// in which each record's link is the SHA-256 of the link before it and of
// its own seal, so that a record changed, removed or put in between breaks
// the links after it. Anyone can compute SHA-256: the chain shows what was
// changed by mistake or by a hand that did not rebuild every later link;
// the last link, noted elsewhere, proves the rest.

#include <optional>
#include <string>

#include "model/link_record.h"

namespace lampcom::reg {

// The link before the first record.
inline const std::string kChainStart(64, '0');

// 64 lower-case hex digits.
std::string sha256_hex(const std::string& bytes);
std::string record_seal(const LinkRecord& r);
std::string chain_link(const std::string& previous_link, const std::string& seal);

class Database;

// The fallback file's lines: a record with its seal, or the intent of an
// operation begun by the program `pid` on `host`. Lines of older programs
// have no seal and are read as they are.
std::string sealed_record_line(const LinkRecord& r);
std::string intent_line(const LinkRecord& r, const std::string& host, long pid);

struct FallbackIntent {
  LinkRecord record;
  std::string host;
  long pid = 0;
};
struct FallbackLine {
  std::optional<LinkRecord> record;  // a record whose seal, if any, matches
  std::optional<FallbackIntent> intent;
};
FallbackLine fallback_line(Database& db, const std::string& line);

}  // namespace lampcom::reg
