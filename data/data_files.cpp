#include "data/data_files.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "files/relative_names.h"
#include "model/dos_names.h"
#include "platform/errors.h"
#include "shell/shell.h"

namespace lampcom {
namespace {

// The bytes a layout needs, or nothing when the file is missing or short. The
// trailing mark is not needed.
std::optional<std::vector<std::uint8_t>> read_at_least(Session& s, const std::string& name,
                                                       std::size_t needed) {
  // The same rule as for a save; it lives here rather than in the disc because
  // the help texts are read by their installed, absolute names.
  if (!stays_below_working_directory(name)) return std::nullopt;
  const auto on_disc = name_on_disc(name);
  if (!on_disc) return std::nullopt;
  auto bytes = s.platform.disc.read_file(*on_disc, needed);
  if (!bytes || bytes->size() < needed) return std::nullopt;
  return bytes;
}

constexpr std::array<ScreenText, 4> kFileNameMessage = {{
    {18, 1, "There is a filename error. The CONTROL DATA FILE name should be 'abcdefgh.MYY'",
     kBlackOnGreen},
    {19, 1, "where M is the startmonth and YY is the startyear of the file. eg .189        ",
     kBlackOnGreen},
    {20, 1, "or the last 4 characters must be .SCH  or .TBL if a partial file is being used",
     kBlackOnGreen},
    {21, 1, "or the start month and start year of the SCHEDULE file used                   ",
     kBlackOnGreen},
}};

constexpr std::array<ScreenText, 2> kDiscFaultMessage = {{
    {22, 12, " There is a disc load fault or you have", kBlackOnGreen},
    {23, 12, " called up a file  which does not exist", kBlackOnGreen},
}};

// Where a message says why the disc refused: on a row the message leaves
// free, as the serial link recovery shows its device and reason.
constexpr int kFileNameReasonRow = 22, kFileNameReasonColumn = 1;
constexpr int kDiscFaultReasonRow = 21, kDiscFaultReasonColumn = 12;

// The file name message turns back to black on white before its prompt; the
// disc fault message does not, so its prompt stands in green like its lines.
void message_with_prompt(Session& s, std::span<const ScreenText> texts, bool white_prompt,
                         std::string_view reason, int reason_row, int reason_col) {
  clear_rows(s, 17);
  draw_texts(s, texts);
  if (!reason.empty())
    write_at(s, reason_row, reason_col, within_row(" " + std::string(reason), reason_col),
             kBlackOnGreen);
  if (white_prompt) set_colour(s, kBlackOnWhite);
  press_any_key(s);
  clear_rows(s, 17);
}

}  // namespace

std::optional<std::string> name_on_disc(const std::string& typed) {
  return dos_file_name(typed);
}

std::string name_for_writing(const std::string& typed) {
  const auto name = dos_file_name(typed);
  if (!name) throw DiscError("the name " + typed + " is not one DOS could give a file");
  const auto slash = name->find_last_of('/');
  if (!is_dos_name(slash == std::string::npos ? *name : name->substr(slash + 1)))
    throw DiscError("the name " + typed + " is not one DOS could give a file");
  return *name;
}

void write_control_data_file(Session& s, const std::string& name) {
  s.platform.disc.write_file(name_for_writing(name), control_data_file_bytes(s.data));
}

void write_partial_schedule_file(Session& s, const std::string& name) {
  s.platform.disc.write_file(name_for_writing(name), partial_schedule_file_bytes(s.data));
}

void write_partial_switch_table_file(Session& s, const std::string& name) {
  s.platform.disc.write_file(name_for_writing(name), partial_switch_table_file_bytes(s.data));
}

std::optional<ControlDataImage> read_control_data_file(Session& s, const std::string& name) {
  const auto bytes = read_at_least(s, name, kScheduleBlockSize + kRecordsSize);
  if (!bytes) return std::nullopt;
  return control_data_image(*bytes);
}

std::optional<ScheduleBlock> read_partial_schedule_file(Session& s, const std::string& name) {
  const auto bytes = read_at_least(s, name, kScheduleBlockSize);
  if (!bytes) return std::nullopt;
  return partial_schedule_block(*bytes);
}

std::optional<SwitchRecords> read_partial_switch_table_file(Session& s, const std::string& name) {
  const auto bytes = read_at_least(s, name, kRecordsSize);
  if (!bytes) return std::nullopt;
  return partial_switch_table_records(*bytes);
}

void file_name_message(Session& s, std::string_view reason) {
  message_with_prompt(s, kFileNameMessage, true, reason, kFileNameReasonRow, kFileNameReasonColumn);
}

void disc_fault_message(Session& s, std::string_view reason) {
  message_with_prompt(s, kDiscFaultMessage, false, reason, kDiscFaultReasonRow,
                      kDiscFaultReasonColumn);
}

}  // namespace lampcom
