#include "data/directory_listing.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/directory_state.h"
#include "model/dos_names.h"
#include "shell/shell.h"
#include "terminal/keys.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

constexpr int kLines = 36;      // what the listing keeps
constexpr int kPageLines = 16;  // rows 3 to 18
constexpr int kEntriesPerLine = 5;
constexpr std::string_view kEntryGap = "    ";
// No file has a name this long. Keys beyond it are let go unseen, since each
// key redraws the whole name: a pasted blob would keep the editor busy for
// minutes.
constexpr std::size_t kMaxTypedName = 1024;

// The control data files decade by decade, then the partial files. The PC
// listed only the 1980s, 1990s and 2000s; the files of the years 2010 to 2079
// follow in their own decades, so that a schedule for today is listed too.
constexpr std::array<std::string_view, 12> kListingPatterns = {"*.?8?", "*.?9?", "*.?0?", "*.?1?",
                                                               "*.?2?", "*.?3?", "*.?4?", "*.?5?",
                                                               "*.?6?", "*.?7?", "*.SCH", "*.TBL"};

constexpr std::array<ScreenText, 2> kPageHeader = {{
    {1, 1, "      These are the CONTROL DATA FILES and partial files on YOUR disc        ",
     kBlackOnGreen},
    {2, 1, "   Use the UP or DOWN CURSOR to TOGGLE a large DIRECTORY  (up to 170 files)  ",
     kBlackOnGreen},
}};

// The entries of one pattern's group, in the order the sorted DIR output gave.
std::vector<std::string> group_entries(const std::vector<std::string>& names,
                                       std::string_view pattern) {
  std::vector<std::string> entries;
  for (const auto& name : names)
    if (dos_matches(pattern, name)) entries.push_back(directory_entry(name));
  std::sort(entries.begin(), entries.end());
  // Two names on the host that differ only in case are one name to DOS.
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  return entries;
}

// Only entries of the control data and partial file forms make it into the
// listing: MYY extensions with a month 1-C, and .SCH and .TBL.
bool accepted(const std::string& entry) {
  const std::string ext = entry.substr(8);
  if (ext == ".SCH" || ext == ".TBL") return true;
  const auto month = static_cast<unsigned char>(entry[9]);
  const auto year = static_cast<unsigned char>(entry[10]);
  return month >= '1' && month <= 'C' && year >= '0' && year <= 'C' && entry[8] == '.';
}

void write_page(Session& s, int first_line) {
  set_colour(s, kBlackOnWhite);
  for (int i = 0; i < kPageLines; ++i)
    write_at(s, 3 + i, 1, directory_state(s).lines[static_cast<std::size_t>(first_line + i)]);
}

// A printable character of the keyboard, blank included.
bool types_a_character(const std::string& key) {
  return key.size() == 1 && key[0] >= ' ' && key[0] <= '~';
}

bool is_page_key(const std::string& key) {
  return key == keys::kUp || key == keys::kDown;
}

}  // namespace

void clear_directory_lines(Session& s) {
  for (auto& l : directory_state(s).lines) l.clear();
}

void build_directory_listing(Session& s) {
  clear_screen(s);
  write_at(s, 5, 10, " sorting your files into date and alphabetical order ", kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
  for (std::size_t i = 0; i < kListingPatterns.size(); ++i)
    directory_state(s).patterns[i + 1] = kListingPatterns[i];

  std::vector<std::string> names;
  for (const auto& name : s.platform.disc.list_names())
    if (is_dos_name(name)) names.push_back(name);

  clear_directory_lines(s);
  int name_counter = 1;
  int line_counter = 1;
  for (std::size_t p = 1; p <= kListingPatterns.size(); ++p) {
    for (const auto& entry : group_entries(names, directory_state(s).patterns[p])) {
      if (!accepted(entry)) continue;
      // Names beyond the last line are never shown, so they are not kept.
      if (line_counter > kLines) break;
      auto& line = directory_state(s).lines[static_cast<std::size_t>(line_counter)];
      line += entry;
      if (name_counter % kEntriesPerLine != 0)
        line += kEntryGap;
      else
        ++line_counter;
      ++name_counter;
    }
  }
  directory_state(s).page_keys_enabled = true;
}

void show_first_page(Session& s) {
  draw_texts(s, kPageHeader);
  write_page(s, 1);
}

void switch_page(Session& s) {
  set_colour(s, kBlackOnWhite);
  for (int r = 3; r <= 18; ++r) write_at(s, r, 1, std::string(ScreenModel::kCols, ' '), false);
  if (s.state.directory_page_flag == 1) {
    show_first_page(s);
    s.state.directory_page_flag = 0;
  } else {
    write_page(s, kPageLines + 1);
    s.state.directory_page_flag = 1;
  }
}

void clear_file_pattern_list(Session& s) {
  for (auto& p : directory_state(s).patterns) p.clear();
}

std::string read_file_name(Session& s) {
  constexpr int kRow = 23;
  constexpr int kCol = 60;
  // The field runs to the end of the row. A longer name shows its last
  // characters, with one column left for the next, so it never runs on
  // into the prompt of row 24.
  constexpr std::size_t kFieldCols = ScreenModel::kCols - kCol + 1;
  constexpr std::size_t kShownChars = kFieldCols - 1;
  const auto shown = [](const std::string& name) {
    return name.size() > kShownChars ? name.substr(name.size() - kShownChars) : name;
  };
  write_at(s, kRow, kCol, std::string(12, ' '), kBlackOnWhite, false);
  std::string name;
  for (;;) {
    // Blanks after the name erase what a backspace removed.
    const std::size_t length = shown(name).size();
    write_at(s, kRow, kCol + static_cast<int>(length), std::string(kFieldCols - length, ' '),
             kBlackOnWhite, false);
    const std::string key = read_key(s);
    if (directory_state(s).page_keys_enabled && is_page_key(key)) {
      // The page keys are taken by the listing and never reach the name.
      switch_page(s);
      continue;
    }
    // RETURN ends the name; written out it only moved the cursor on.
    const bool done = key == keys::kReturn;
    // A key that types no character (a cursor, function or editing key, TAB,
    // ESC, a control character, half of a character the terminal sent in
    // UTF-8) does nothing here: the PC appended its codes to the name.
    if (!done && key != keys::kBackspace && !types_a_character(key)) continue;
    if (!done && key != keys::kBackspace && name.size() + key.size() > kMaxTypedName) continue;
    if (key == keys::kBackspace) {
      if (!name.empty()) name.pop_back();
    } else if (!done) {
      name += upper(key[0]);
    }
    write_at(s, kRow, kCol, shown(name), kBlackOnGreen, false);
    if (done) break;
  }
  set_colour(s, kBlackOnWhite);
  s.state.entered_file_name = name;
  return name;
}

}  // namespace lampcom
