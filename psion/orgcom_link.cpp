#include "psion/orgcom_link.h"

#include <algorithm>

#include "model/dos_names.h"
#include "model/text_values.h"
#include "platform/errors.h"

namespace lampcom::orgcom {
namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 4;  // "." and three characters
// Model code of the Psion Organiser LZ64.
constexpr long kLz64 = 13;
// Each unit of the PAK B size is 8 K bytes.
constexpr long kPakUnitK = 8;

bool allowed_in_dos_name(char c) {
  return is_dos_name(std::string(1, c));
}

// The characters of a control data extension: codes 46 to 67, the range the
// PC took, and among them only those DOS allows in a name (digits, "@", A to
// C). "." "/" ":" and the like never reach a file name.
bool extension_character(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 46 && code <= 67 && allowed_in_dos_name(c);
}

bool control_data_extension(std::string_view ext) {
  return ext.size() == kExtensionLength && ext[0] == '.' &&
         std::all_of(ext.begin() + 1, ext.end(), extension_character);
}

// ".MYY" from the start date in the block: bytes 32, 64 and 96 as dd:mm:yy.
std::string extension_from_start_date(const ScheduleBlock& block) {
  ControlData d;
  d.schedule_block = block;
  decode_start_date_and_changeover_dates(d);
  const std::string& text = d.start_date_text;
  const std::string month = mid(text, 4, 2);
  char month_char = month.empty() ? ' ' : month.back();
  if (month == "10") month_char = 'A';
  if (month == "11") month_char = 'B';
  if (month == "12") month_char = 'C';
  return std::string(".") + month_char + right(text, 2);
}

}  // namespace

std::string command(char c) {
  return std::string(kCommandLength, c);
}

Configuration parse_configuration(std::string_view reply) {
  auto field = [reply](std::size_t n) { return decimal_value(mid(reply, 2 * n + 1, 2)); };
  return {field(0), field(1), field(2), field(3), field(4), field(5)};
}

std::string model_text(const Configuration& c) {
  return c.model_code == kLz64 ? "LZ64" : "LZ  ";
}

std::string pak_b_text(const Configuration& c) {
  if (c.pak_b_size == 0) return "  NO PAK in slot B:";
  return " " + std::to_string(kPakUnitK * c.pak_b_size) + "K PAK in slot B:";
}

std::string psion_name_for(std::string_view pc_name) {
  std::string base(pc_name.substr(0, std::min(pc_name.find('.'), kBaseLength)));
  base.resize(kBaseLength, ' ');
  std::string ext = right(pc_name, 3);
  ext.resize(3, ' ');
  return base + "." + ext;
}

std::string pc_name_for(std::string_view psion_name, const ScheduleBlock& block) {
  std::string base;
  for (char c : psion_name) {
    if (c == '.' || c == ' ' || base.size() == kBaseLength) break;
    if (allowed_in_dos_name(c)) base += c;
  }
  // A name of nothing but left-out characters ("../" or "C:\") still needs a
  // base, and never the hidden-file form ".191".
  if (base.empty()) base = "$$$";
  const std::string tail = right(psion_name, kExtensionLength);
  if (control_data_extension(tail)) return base + tail;
  const std::string ext = extension_from_start_date(block);
  return base + (control_data_extension(ext) ? ext : ".$$$");
}

std::string log_file_name(const DateTime& t) {
  constexpr char kMonthDigits[] = "0123456789ABC";
  const char month = t.month >= 1 && t.month <= 12 ? kMonthDigits[t.month] : '0';
  return std::string("P") + month + two_digits(t.day % 100) + two_digits(t.hour % 100) +
         two_digits(t.minute % 100) + ".LOG";
}

void Link::open() {
  close();
  port_.open();
}

void Link::close() {
  port_.close();
}

void Link::send_command(char c) {
  send(command(c));
}

void Link::send(std::span<const std::uint8_t> bytes) {
  port_.write(bytes);
}

void Link::send(std::string_view text) {
  send(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void Link::send_paced(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) {
    port_.write(std::span(&b, 1));
    pace();
  }
}

void Link::pace() {
  using std::chrono::duration_cast;
  owed_ += kCharacterTime;
  const auto whole = duration_cast<milliseconds>(owed_);
  if (whole.count() > 0) {
    clock_.sleep(whole);
    owed_ -= whole;
  }
}

bool Link::check() {
  send_command(kLinkCheck);
  std::vector<std::uint8_t> reply;
  std::size_t groups = 0;
  for (milliseconds waited{0}; waited < kLinkCheckWindow; waited += kPollStep) {
    while (byte_waiting()) {
      // A line that never stops is no echo, and must not hold the check.
      if (++groups > kMaxEchoGroups) return false;
      reply = read_group(kCommandLength, kGroupWait, "the echo was cut short");
    }
    clock_.sleep(kPollStep);
  }
  return reply.size() == kCommandLength &&
         std::all_of(reply.begin(), reply.end(), [](std::uint8_t b) { return b == kLinkCheck; });
}

std::vector<std::uint8_t> Link::read_group(std::size_t count, milliseconds limit,
                                           const std::string& what) {
  try {
    return port_.read_exact(count, limit);
  } catch (const NoReplyError& silent) {
    // Not a byte at all: the operator is told the next step.
    throw NoReplyError(silent.device, silent.waited, what);
  } catch (const SerialError&) {
    throw SerialError(what);
  }
}

std::uint8_t Link::read_byte(milliseconds limit, const std::string& what) {
  return read_group(1, limit, what).front();
}

bool Link::wait_for_byte(milliseconds limit) {
  for (milliseconds waited{0}; waited < limit; waited += kPollStep) {
    if (byte_waiting()) return true;
    clock_.sleep(kPollStep);
  }
  return byte_waiting();
}

}  // namespace lampcom::orgcom
