/*
 * Plays the Psion's end of the PC link in memory: take() eats the PC's bytes one at a time and
 * returns the answer. A command is one character ten times over; A or B selects a PAK, and 1, 2
 * and 3 then act on it. A get runs over several commands, each further ten H asking for the next
 * file, while a file from the PC makes take() count raw bytes until store_received() can save it.
 * PAK contents come from the host folders, listed afresh for each command that needs them.
 */
#include "simulators/orgcom_peer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "files/atomic_save.h"
#include "files/bounded_read.h"
#include "model/file_layouts.h"
#include "platform/errors.h"

namespace lampcom::orgcom_sim {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCommandLength = 10;
constexpr std::size_t kNameLength = 12;
constexpr std::size_t kFileBytes = kControlDataBytes;
// A file sent by the PC: its name, its data, 20 blanks and 0x1A.
constexpr std::size_t kReceivedLength = kNameLength + kFileBytes + 20 + 1;
constexpr std::uint8_t kNameEnd = 0x01, kListEnd = 0x02, kFileEnd = kDosEndOfFile;
constexpr std::size_t kStopAfter = 200;  // bytes of a file before a stop
constexpr std::string_view kEndOfLog = "ENDOFPLOG";

void append(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// The clamp keeps a field at exactly two characters: 120 gives "99" and -3 gives "00".
std::string two_digits(long v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02ld", std::clamp(v, 0L, 99L));
  return buf;
}

bool is_command_char(char c) {
  return std::string_view("HAB123L").find(c) != std::string_view::npos;
}

// A file of the PAK as the Psion holds it: its first bytes, made up to a
// whole file with zeros; a file that cannot be read is all zeros.
std::vector<std::uint8_t> file_data(const fs::path& p) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = read_bounded(p.string(), kFileBytes, Beyond::kLeftUnread);
  } catch (const DiscError&) {
  }
  bytes.resize(kFileBytes, 0);
  return bytes;
}

}  // namespace

// Cuts at the first dot, then pads or shortens both parts, so the result is 12 characters whatever
// the host name: "LONGFILENAME.TEXT" gives "LONGFILE.TEX", and "README" gives "README", two
// blanks, a dot and three blanks.
std::string psion_name_of(const std::string& host_name) {
  const auto dot = host_name.find('.');
  std::string base = host_name.substr(0, std::min<std::size_t>(dot, 8));
  std::string ext = dot == std::string::npos ? "" : host_name.substr(dot + 1, 3);
  base.resize(8, ' ');
  ext.resize(3, ' ');
  return base + "." + ext;
}

// Separators go first and leading dots after them, so dots that a dropped character was hiding are
// caught too: "../EVIL .191" becomes "..EVIL.191" and then "EVIL.191". A name with nothing left,
// such as "..", is kept as NONAME.
std::string host_name_of(const std::string& psion_name) {
  std::string name;
  for (char c : psion_name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ' || c == '/' || c == '\\' || c == ':' || u < 0x20 || u >= 0x7F) continue;
    name += c;
  }
  while (!name.empty() && name.front() == '.') name.erase(0, 1);
  return name.empty() ? "NONAME" : name;
}

Peer::Peer(Options options) : options_(std::move(options)) {}

// The selected PAK outlives a reset; a half-received file, a half-typed command and a running get
// do not.
void Peer::reset() {
  state_ = State::kCommand;
  pending_.clear();
  received_.clear();
  in_get_ = false;
  log_streaming_ = false;
}

fs::path Peer::pak_folder(char pak) const {
  return options_.folder / std::string(1, pak);
}

std::vector<fs::path> Peer::pak_files(char pak) const {
  std::vector<fs::path> files;
  // With the error code, a folder that is missing or cannot be opened gives an empty list instead
  // of an exception.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(pak_folder(pak), ec))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
  // Directory order is unspecified; sorting makes lists and gets come out the same on every run.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Peer::pak_names(char pak) const {
  std::vector<std::string> names;
  for (const auto& f : pak_files(pak)) names.push_back(psion_name_of(f.filename().string()));
  return names;
}

// Six two-digit fields: model, size of PAK B, files in A, files in B, room in A, room in B. With
// the defaults, 3 files in A and 5 in B this gives "130203051715"; without a folder B it gives
// "130003001700".
std::string Peer::configuration_reply() const {
  if (!options_.configuration.empty()) return options_.configuration;
  const long files_a = static_cast<long>(pak_files('A').size());
  const long files_b = static_cast<long>(pak_files('B').size());
  const bool b_present = fs::is_directory(pak_folder('B'));
  return two_digits(options_.model_code) + two_digits(b_present ? options_.pak_b_size : 0) +
         two_digits(files_a) + two_digits(files_b) +
         two_digits(std::max(0L, options_.capacity - files_a)) +
         two_digits(b_present ? std::max(0L, options_.capacity - files_b) : 0);
}

std::vector<std::uint8_t> Peer::take(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out;
  if (options_.faults.silent) return out;
  for (std::uint8_t b : bytes) {
    if (state_ == State::kReceiving) {
      // While a file comes in, bytes are only counted, never looked at as commands, since file
      // data may well hold ten equal letters. The state ends at kReceivedLength bytes or by
      // reset().
      received_.push_back(b);
      if (received_.size() == kReceivedLength) {
        store_received();
        append(out, std::string(kCommandLength, 'H'));
        state_ = State::kCommand;
      }
      continue;
    }
    if (log_streaming_) log_streaming_ = false;  // any byte stops an endless log
    pending_ += static_cast<char>(b);
    // Only the last ten bytes are kept, so stray bytes before a command slide out: "HHH" followed
    // by ten A is taken as the command A at the tenth A.
    if (pending_.size() > kCommandLength) pending_.erase(0, pending_.size() - kCommandLength);
    if (pending_.size() == kCommandLength && is_command_char(pending_[0]) &&
        std::all_of(pending_.begin(), pending_.end(), [&](char c) { return c == pending_[0]; })) {
      const char c = pending_[0];
      // Emptied so that an eleventh equal byte does not repeat the command; twenty H are two
      // commands.
      pending_.clear();
      command(c, out);
    }
  }
  return out;
}

void Peer::command(char c, std::vector<std::uint8_t>& out) {
  const Faults& f = options_.faults;
  switch (c) {
    case 'H':
      // Ten H mean two things: during a get they acknowledge a file and ask for the next,
      // otherwise they are the link check. Every other command therefore has to clear or set
      // in_get_.
      if (in_get_) {
        ++get_index_;
        next_file(out);
      } else {
        last_event_ = "link check";
        append(out, std::string(kCommandLength, 'H'));
      }
      return;
    case 'A':
    case 'B': {
      in_get_ = false;
      // Set before the quiet_config return, so the PAK is selected even when no answer goes out.
      pak_ = c;
      last_event_ = std::string("configuration of PAK ") + c;
      if (f.quiet_config) return;
      std::string reply = configuration_reply();
      if (f.short_reply) reply.resize(6);
      append(out, reply);
      return;
    }
    case '1': {
      in_get_ = false;
      // Counted by files, not by names, so a full PAK refuses even a file that would replace one
      // it holds.
      const long room = options_.capacity - static_cast<long>(pak_files(pak_).size());
      if (f.pak_full || room <= 0) {
        last_event_ = std::string("PAK ") + pak_ + " full";
        out.push_back(kListEnd);
        return;
      }
      last_event_ = std::string("receiving a file for PAK ") + pak_;
      // A single H, not ten, tells the PC to go ahead with the file.
      out.push_back('H');
      state_ = State::kReceiving;
      received_.clear();
      return;
    }
    case '2':
      last_event_ = std::string("sending the files of PAK ") + pak_;
      in_get_ = true;
      get_index_ = 0;
      // The list is fixed here for the whole get, so get_index_ stays valid if the folder changes;
      // the data is read only when a file's turn comes.
      get_files_ = pak_files(pak_);
      next_file(out);
      return;
    case '3':
      in_get_ = false;
      last_event_ = std::string("listing PAK ") + pak_;
      if (f.no_name_end) {
        append(out, std::string(100, 'X'));
        return;
      }
      for (const auto& name : pak_names(pak_)) {
        append(out, name);
        out.push_back(kNameEnd);
      }
      out.push_back(kListEnd);
      return;
    case 'L':
      in_get_ = false;
      last_event_ = "sending the comms log";
      append(out, std::string(kCommandLength, 'H'));
      if (f.endless_log) {
        log_streaming_ = true;
        log_counter_ = 0;
        auto more = more_log();
        out.insert(out.end(), more.begin(), more.end());
        return;
      }
      append(out, options_.log_text);
      append(out, kEndOfLog);
      return;
  }
}

std::vector<std::uint8_t> Peer::more_log() {
  std::vector<std::uint8_t> out;
  // Whole lines are added until the chunk is reached, so it can run over: at 39 bytes a line, 105
  // lines make 4095, and a chunk of 4096 becomes 106 lines or 4134 bytes.
  while (out.size() < options_.endless_chunk) {
    char line[64];
    std::snprintf(line, sizeof line, "LINE %08zu OF A LOG THAT NEVER ENDS\r", ++log_counter_);
    append(out, line);
  }
  return out;
}

void Peer::next_file(std::vector<std::uint8_t>& out) {
  const Faults& f = options_.faults;
  if (f.no_name_end) {
    append(out, std::string(100, 'X'));
    in_get_ = false;
    return;
  }
  // Hostile names come first, each with the data of a real file.
  static const std::vector<std::string> kUntrusted = {"../EVIL    .191", "C:\\X    .191",
                                                      "/ETC/X  ./..", ".."};
  // With the fault on, indexes 0 to 3 are the made-up names and index 4 is the first real file.
  const std::size_t extra = f.untrusted_names ? kUntrusted.size() : 0;
  if (get_index_ >= extra + get_files_.size()) {
    // Index 0 here means nothing was sent in this get; after the last file the end byte goes
    // alone.
    if (get_index_ == 0) append(out, options_.empty_message);
    out.push_back(kListEnd);
    in_get_ = false;
    return;
  }
  std::string name;
  std::vector<std::uint8_t> data;
  if (get_index_ < extra) {
    name = kUntrusted[get_index_];
    data = get_files_.empty() ? std::vector<std::uint8_t>(kFileBytes, 0) : file_data(get_files_[0]);
  } else {
    const auto& p = get_files_[get_index_ - extra];
    name = psion_name_of(p.filename().string());
    data = file_data(p);
  }
  append(out, name);
  out.push_back(kNameEnd);
  if (f.stop_mid_file) {
    out.insert(out.end(), data.begin(), data.begin() + kStopAfter);
    in_get_ = false;
    return;
  }
  out.insert(out.end(), data.begin(), data.end());
}

void Peer::store_received() {
  const std::string psion_name(received_.begin(), received_.begin() + kNameLength);
  std::error_code ec;
  fs::create_directories(pak_folder(pak_), ec);
  const fs::path target = pak_folder(pak_) / host_name_of(psion_name);
  // The 20 blanks are not kept, and the end byte is added afresh, so the stored file ends in 0x1A
  // whatever the PC sent last.
  std::vector<std::uint8_t> file(received_.begin() + kNameLength,
                                 received_.begin() + kNameLength + kFileBytes);
  file.push_back(kFileEnd);
  try {
    // A failed save shows only in last_event_; take() answers ten H either way.
    atomic_save(target.string(), file);
    last_event_ = "stored " + target.string() +
                  (received_.back() == kFileEnd ? "" : " (it did not end with 0x1A)");
  } catch (const DiscError& e) {
    last_event_ = "could not store " + target.string() + ": " + e.what();
  }
  received_.clear();
}

}  // namespace lampcom::orgcom_sim
