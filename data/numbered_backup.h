#pragma once
// A file about to be replaced by other bytes is kept first, beside it, as
// NAME.~N~ (as `cp --backup=numbered` names them): a name no listing of the
// program shows, and one the operator's own tools know.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/devices.h"

namespace lampcom {

// The backup's name, N one more than the highest already there; nothing
// when there is no file of that name or it holds these bytes already.
// Throws DiscError when the old file cannot be kept: it is then not to be
// replaced.
std::optional<std::string> keep_numbered_backup(Disc& disc, const std::string& name,
                                                std::span<const std::uint8_t> replacing);

// "STAIDANS.927 replaced; the old one kept as STAIDANS.927.~1~", for one
// row of the screen.
std::string backup_note(const std::string& name, const std::string& backup);

}  // namespace lampcom
