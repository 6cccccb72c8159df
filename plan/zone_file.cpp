/*
 * Turns the bytes of a compiled zone file into a ZoneFile in one forward pass. A Reader hands the
 * bytes out in order and throws when they run short, so the steps must follow the file's layout
 * exactly. The counts from header size everything data_block then consumes. A version 1 file
 * yields its only block; for a later version that block is passed over and a second header, its
 * 8-byte block and the footer's rule give the result.
 */
#include "plan/zone_file.h"

#include <stdexcept>

namespace lampcom {
namespace {

constexpr std::size_t kHeaderSize = 44;

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::span<const std::uint8_t> take(std::size_t n) {
    // Compared with what is left, not as pos_ + n, which a huge n could wrap; pos_ thus never
    // passes the end.
    if (n > bytes_.size() - pos_) throw std::runtime_error("the zone file is cut short");
    const auto part = bytes_.subspan(pos_, n);
    pos_ += n;
    return part;
  }
  // Big-endian, most significant byte first: the four bytes FF FF F1 F0 give -3600.
  std::int64_t number(std::size_t width) {
    const auto b = take(width);
    std::uint64_t v = 0;
    for (std::uint8_t byte : b) v = v << 8 | byte;
    // Sign-extends the 4-byte numbers.
    if (width == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return static_cast<std::int64_t>(v);
  }
  std::size_t rest() const { return bytes_.size() - pos_; }
  std::span<const std::uint8_t> remaining() const { return bytes_.subspan(pos_); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

struct Counts {
  std::size_t isut, isstd, leap, time, type, chars;
  char version;
};

Counts header(Reader& r) {
  const auto magic = r.take(5);
  if (magic[0] != 'T' || magic[1] != 'Z' || magic[2] != 'i' || magic[3] != 'f')
    throw std::runtime_error("not a zone file");
  Counts c{};
  c.version = static_cast<char>(magic[4]);
  // Reserved bytes: 5 + 15 + six 4-byte counts make up kHeaderSize.
  r.take(15);
  std::size_t* fields[] = {&c.isut, &c.isstd, &c.leap, &c.time, &c.type, &c.chars};
  for (std::size_t* f : fields) {
    const std::int64_t n = r.number(4);
    // A count no zone file comes near would only make the reads below fail.
    if (n < 0 || n > 1 << 20) throw std::runtime_error("the zone file is damaged");
    *f = static_cast<std::size_t>(n);
  }
  // At least one type must exist, as data_block takes offsets[0] without asking.
  if (c.type == 0 || c.chars == 0 || (c.isut != 0 && c.isut != c.type) ||
      (c.isstd != 0 && c.isstd != c.type))
    throw std::runtime_error("the zone file is damaged");
  return c;
}

// One data block; `width` is 4 for version 1 data, 8 after.
ZoneFile data_block(Reader& r, const Counts& c, std::size_t width) {
  std::vector<std::int64_t> times(c.time);
  for (auto& t : times) t = r.number(width);
  std::vector<std::uint8_t> indices(c.time);
  for (auto& i : indices) i = r.take(1)[0];
  std::vector<std::int32_t> offsets(c.type);
  for (auto& o : offsets) {
    o = static_cast<std::int32_t>(r.number(4));
    r.take(2);  // isdst, abbreviation index: the offset alone tells a change
  }
  // Nothing here is kept, but it must be consumed for the reader to stand at the next header or
  // the footer. A leap entry is a time of `width` bytes and a 4-byte correction.
  r.take(c.chars + c.leap * (width + 4) + c.isstd + c.isut);

  ZoneFile z;
  z.initial_offset = offsets[0];
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (indices[i] >= offsets.size() || (i > 0 && times[i] <= times[i - 1]))
      throw std::runtime_error("the zone file is damaged");
    z.transitions.push_back({times[i], offsets[indices[i]]});
  }
  return z;
}

}  // namespace

ZoneFile parse_zone_file(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  if (r.rest() < kHeaderSize) throw std::runtime_error("not a zone file");
  const Counts v1 = header(r);
  ZoneFile v1_data = data_block(r, v1, 4);
  // Version 1 is marked by a zero byte, later ones by a digit character.
  if (v1.version == 0) return v1_data;

  const Counts v2 = header(r);
  ZoneFile z = data_block(r, v2, 8);
  // The footer: the TZ text between two newlines.
  const auto rest = r.remaining();
  if (rest.empty() || rest[0] != '\n') throw std::runtime_error("the zone file is damaged");
  // Two newlines in a row leave the rule empty.
  std::size_t end = 1;
  while (end < rest.size() && rest[end] != '\n') ++end;
  if (end == rest.size()) throw std::runtime_error("the zone file is damaged");
  z.rule.assign(rest.begin() + 1, rest.begin() + static_cast<std::ptrdiff_t>(end));
  return z;
}

}  // namespace lampcom
