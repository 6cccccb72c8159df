/*
 * Makes file names by cutting and joining text alone, without a look at the disc. An extension,
 * such as the one start_date_extension builds, is passed in with its full stop and replaces the
 * end of a name. Nothing made here is checked on the way: check_name_for_writing is a separate
 * call, and it throws.
 */
#include "model/blend_names.h"

#include "files/relative_names.h"
#include "model/text_values.h"
#include "platform/errors.h"

namespace lampcom {
namespace {

// The total length an offered name is padded to, blanks before the extension.
constexpr std::size_t kShownNameLength = 12;
constexpr std::size_t kExtensionLength = 4;

}  // namespace

std::string with_forced_extension(const std::string& name, std::string_view extension) {
  if (name.ends_with(extension)) return name;
  // A name of four characters or fewer loses them all: ABC gives .SCH, which
  // check_name_for_writing refuses for its leading full stop.
  const std::size_t keep = name.size() > kExtensionLength ? name.size() - kExtensionLength : 0;
  return name.substr(0, keep) + std::string(extension);
}

std::string start_date_extension(const std::string& start_date_text) {
  const std::string month_digits = mid(start_date_text, 4, 2);
  const long month = decimal_value(month_digits);
  std::string month_char;
  // The month must fit one character, so 10, 11 and 12 become A, B and C; a month out of range
  // keeps its last digit.
  if (month >= 1 && month <= 9)
    month_char = std::string(1, static_cast<char>('0' + month));
  else if (month >= 10 && month <= 12)
    month_char = std::string(1, static_cast<char>('A' + (month - 10)));
  else
    month_char = right(month_digits, 1);
  return "." + month_char + right(start_date_text, 2);
}

std::optional<UpdatedName> updated_file_name(const std::string& old_name,
                                             const std::string& extension) {
  if (old_name.size() < kExtensionLength) return std::nullopt;
  const std::string base = old_name.substr(0, old_name.size() - kExtensionLength);
  std::string shown = base;
  // AUTUMN.TBL with .991 makes 6 + 4 characters, so shown gets two blanks before the extension
  // while file stays AUTUMN.991; a longer name is not cut.
  if (base.size() + extension.size() < kShownNameLength)
    shown.append(kShownNameLength - base.size() - extension.size(), ' ');
  return UpdatedName{shown + extension, base + extension};
}

std::string new_control_file_name(const std::string& typed, const std::string& extension) {
  return typed.substr(0, typed.find('.')) + extension;
}

void check_name_for_writing(const std::string& name) {
  if (name.empty() || !stays_below_working_directory(name))
    throw DiscError("the name " + name + " does not lie in the working directory");
  const std::size_t slash = name.find_last_of('/');
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  // Only the part after the last slash counts: SUB/.991 is refused like .991, and SUB/ leaves
  // nothing to name a file.
  if (last.empty() || last.front() == '.')
    throw DiscError("the name " + name + " has no name before its extension");
}

}  // namespace lampcom
