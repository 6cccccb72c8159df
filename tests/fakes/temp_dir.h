#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace lampcom::testing {

// A fresh working directory for one test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }
  void write(const std::string& name, const std::vector<unsigned char>& bytes) const;
  void write(const std::string& name, const std::string& text) const;
  std::vector<unsigned char> read(const std::string& name) const;
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
  // The names in the directory, sorted.
  std::vector<std::string> names() const;

 private:
  std::filesystem::path path_;
};

}  // namespace lampcom::testing
