// Names from outside: each line of the input names a file in an empty
// working directory; the listing is built and shown on both pages, and each
// name is typed into the file-name line editor and checked as the load,
// save and delete menu checks it, then loaded.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/directory_listing.h"
#include "data/load_save_delete.h"
#include "model/dos_names.h"
#include "tests/fuzz/fuzz_fixture.h"
#include "tests/monkey/data_seeds.h"

using namespace lampcom;
using namespace lampcom::testing;

namespace {

constexpr std::size_t kMaxNames = 400;
constexpr std::size_t kMaxNameBytes = 255;  // what the host file system takes

std::vector<std::string> names_from(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> names;
  std::string current;
  for (std::size_t i = 0; i <= size && names.size() < kMaxNames; ++i) {
    if (i == size || data[i] == '\n') {
      names.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  return names;
}

bool host_can_hold(const std::string& name) {
  return !name.empty() && name.size() <= kMaxNameBytes && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzFixture& f = FuzzFixture::get();
  const auto names = names_from(data, size);
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(f.dir.path(), ec))
    std::filesystem::remove_all(e.path(), ec);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!host_can_hold(names[i])) continue;
    // Every third one is a complete control data file, to be loaded.
    write_bytes(f.dir.file(names[i]),
                i % 3 == 0 ? control_data_file(1, 9, 91, static_cast<std::uint32_t>(i)) : Bytes{});
  }

  Session s(f.platform());
  run_screen([&] {
    build_directory_listing(s);
    show_first_page(s);
    switch_page(s);
    switch_page(s);
  });
  for (const auto& name : names) {
    (void)is_dos_name(name);
    (void)dos_matches("*.?9?", name);
    (void)directory_entry(name);
    f.keyboard.type(name);
    f.keyboard.key("\r");
    std::string typed;
    run_screen([&] { typed = read_file_name(s); });
    while (f.keyboard.pending() > 0) run_screen([&] { (void)f.keyboard.read_key({}); });
    if (name_check(typed)) {
      f.keyboard.type("xx");
      run_screen([&] { (void)load_control_data(s, typed); });
      while (f.keyboard.pending() > 0) run_screen([&] { (void)f.keyboard.read_key({}); });
    }
  }
  return 0;
}
