/*
 * Computes the digests that seal and chain the records, and writes and sorts the lines of the
 * fallback file. A seal covers exactly the text of record_json(), so fallback_line() checks one by
 * writing the parsed record out again and hashing that. Its answer holds a record, an intent or
 * neither, and neither means the line was not understood or its seal does not match.
 */
#include "register/record_seal.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "register/record_json.h"
#include "register/sqlite_handle.h"

namespace lampcom::reg {

std::string sha256_hex(const std::string& bytes) {
  // Fetched once: a fetch a digest costs as much as the digest of a record.
  static EVP_MD* const kSha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // A failed fetch leaves a null pointer for the rest of the run, so later calls throw as well.
  if (!kSha256 || EVP_Digest(bytes.data(), bytes.size(), digest, &size, kSha256, nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return hex_text(std::vector<std::uint8_t>(digest, digest + size));
}

std::string record_seal(const LinkRecord& r) {
  return sha256_hex(record_json(r));
}

std::string chain_link(const std::string& previous_link, const std::string& seal) {
  // The order counts: the earlier link comes first, and kChainStart stands in for it at the first
  // record.
  return sha256_hex(previous_link + seal);
}

std::string sealed_record_line(const LinkRecord& r) {
  std::string line = record_json(r);
  // Takes off the closing brace so the seal goes in as the last key: {"a":1} becomes
  // {"a":1,"seal":"..."}. The seal itself is outside the sealed text.
  line.pop_back();
  return line + ",\"seal\":\"" + record_seal(r) + "\"}";
}

std::string intent_line(const LinkRecord& r, const std::string& host, long pid) {
  const std::string quoted_host = json_strings({host});
  // The host borrows the array's quoting: ["pc"] without its brackets is "pc".
  return "{\"begun\":" + record_json(r) +
         ",\"host\":" + quoted_host.substr(1, quoted_host.size() - 2) +
         ",\"pid\":" + std::to_string(pid) + "}";
}

FallbackLine fallback_line(Database& db, const std::string& line) {
  FallbackLine out;
  Statement st(db,
               "SELECT json_extract(?1, '$.seal'), json_type(?1, '$.seal'), "
               "json_extract(?1, '$.begun'), json_type(?1, '$.begun'), "
               "json_extract(?1, '$.host'), json_type(?1, '$.host'), "
               "json_extract(?1, '$.pid'), json_type(?1, '$.pid') "
               "WHERE CASE WHEN json_valid(?1) THEN json_type(?1) = 'object' ELSE 0 END");
  st.bind(1, line);
  if (!st.step()) return out;
  // Once begun is an object the line is an intent or nothing; it is not tried as a record.
  if (st.text(3) == "object") {
    if (st.text(5) != "text" || st.text(7) != "integer") return out;
    if (auto r = record_from_json(db, st.text(2)))
      out.intent = FallbackIntent{std::move(*r), st.text(4), static_cast<long>(st.integer(6))};
    return out;
  }
  auto r = record_from_json(db, line);
  if (!r) return out;
  const std::string seal_type = st.text(1);
  // A line without a seal passes; a seal that is not text or differs from the fresh digest makes
  // the line no record.
  if (!seal_type.empty() && (seal_type != "text" || st.text(0) != record_seal(*r))) return out;
  out.record = std::move(r);
  return out;
}

}  // namespace lampcom::reg
