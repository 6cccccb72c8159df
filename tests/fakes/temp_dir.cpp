/*
 * Creates a uniquely named directory under the system's temporary path, reads and writes whole
 * files in it by name, and deletes the tree when the object goes.
 */
#include "tests/fakes/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lampcom::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lampcom-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern needs a writable buffer and holds the real
  // name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Gives the owner back any rights a test took from the directory, which would stop the removal.
  // The error codes keep both calls from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::vector<unsigned char>& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void TempDir::write(const std::string& name, const std::string& text) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<unsigned char> TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  // A file that cannot be opened reads as an empty vector, just like an empty file.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> TempDir::names() const {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(path_))
    out.push_back(e.path().filename());
  // The iterator gives the entries in no specified order, so sorting makes the result comparable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace lampcom::testing
