#pragma once
// The three kinds of file on disc as the menus write and read them (their
// layouts are in model/file_layouts.h), and the two messages about file names
// and disc faults.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/file_layouts.h"
#include "shell/session.h"

namespace lampcom {

// Where a typed name goes to disc (see dos_file_name): cut to 8.3 after any
// folder. Nothing for a name with nothing before its dot.
std::optional<std::string> name_on_disc(const std::string& typed);
// The same for a new file, which must also be one DOS could have made, so
// that every file written here is one the listing shows; throws DiscError.
std::string name_for_writing(const std::string& typed);

// Writes replace the whole file or leave it as it was; they throw DiscError.
void write_control_data_file(Session& s, const std::string& name);
void write_partial_schedule_file(Session& s, const std::string& name);
void write_partial_switch_table_file(Session& s, const std::string& name);

// Reads give nothing when the file is missing or shorter than its layout.
std::optional<ControlDataImage> read_control_data_file(Session& s, const std::string& name);
std::optional<ScheduleBlock> read_partial_schedule_file(Session& s, const std::string& name);
std::optional<SwitchRecords> read_partial_switch_table_file(Session& s, const std::string& name);

// "There is a filename error..." on rows 18-21, the disc's reason (when a
// write was refused) on row 22, then the key prompt.
void file_name_message(Session& s, std::string_view reason = {});
// " There is a disc load fault or you have" on rows 22-23, the disc's reason
// (when there is one) on row 21, then the key prompt.
void disc_fault_message(Session& s, std::string_view reason = {});

}  // namespace lampcom
