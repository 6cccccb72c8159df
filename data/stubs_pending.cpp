// Operations whose change has not landed yet: each does nothing.
#include "data/data_files.h"
#include "data/directory_listing.h"
#include "data/load_save_delete.h"

namespace lampcom {

// An empty vector whatever the control data holds, so a caller gets zero bytes to write.
std::vector<std::uint8_t> control_data_file_bytes(const ControlData&) { return {}; }
std::vector<std::uint8_t> partial_schedule_file_bytes(const ControlData&) { return {}; }
std::vector<std::uint8_t> partial_switch_table_file_bytes(const ControlData&) { return {}; }
void write_control_data_file(Session&, const std::string&) {}
void write_partial_schedule_file(Session&, const std::string&) {}
void write_partial_switch_table_file(Session&, const std::string&) {}
// The braces make an empty optional, which load_control_data takes for a missing or short file, so
// memory keeps its data.
std::optional<ControlDataImage> read_control_data_file(Session&, const std::string&) { return {}; }
std::optional<ScheduleBlock> read_partial_schedule_file(Session&, const std::string&) { return {}; }
std::optional<SwitchRecords> read_partial_switch_table_file(Session&, const std::string&) { return {}; }
void file_name_message(Session&) {}
void disc_fault_message(Session&) {}

// Empties the strings but leaves the array its size, so line indexes stay valid.
void clear_directory_lines(Session& s) {
  for (auto& l : s.directory.lines) l.clear();
}
void build_directory_listing(Session&) {}
void show_first_page(Session&) {}
void switch_page(Session&) {}
void clear_file_pattern_list(Session& s) {
  for (auto& p : s.directory.patterns) p.clear();
}
// An empty name reads as RETURN pressed alone, on which the name prompt leaves its menu.
std::string read_file_name(Session&) { return {}; }

void load_save_delete_menu(Session&) {}
void load_save_delete_menu_at_name_prompt(Session&) {}
// Returns without a tone and without throwing.
void save_control_data(Session&, const std::string&) {}

}  // namespace lampcom
