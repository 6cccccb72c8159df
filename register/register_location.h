#pragma once
// Where the register is: `--register FILE`, else LAMPCOM_REGISTER, else
// LAMPCOM.DB in the working directory (a name no listing of the menus
// shows). And the operator's spare fallback file for records that cannot be
// written beside the register (a read-only directory).

#include <optional>
#include <string>

namespace lampcom::reg {

inline constexpr const char* kDefaultRegister = "LAMPCOM.DB";

std::string register_path(const std::optional<std::string>& option);
// $XDG_STATE_HOME/lampcom/ (else ~/.local/state/lampcom/) with a name made
// from the register's absolute path; empty without a home directory.
std::string spare_fallback_for(const std::string& register_path);

}  // namespace lampcom::reg
