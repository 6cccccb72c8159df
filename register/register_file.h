#pragma once
// What stands at the register's name before SQLite is let near it: a
// regular file (or a link to one: a register kept on a stick), or nothing
// when it may be made, and then it is made here as a new regular file so a
// link planted at the name never has a file made at its target. Anything
// else (a FIFO, a device, a directory, a link to nothing) is refused at once.

#include <sys/types.h>

#include <string>

namespace lampcom::reg {

struct RegisterFile {
  int fd = -1;  // open, read-only: held until SQLite has let go of the file
  dev_t device = 0;
  ino_t inode = 0;
  bool empty = false;             // nothing in it yet: the schema is to be made
  bool read_only_medium = false;  // on a file system mounted read-only
};

// Throws RegisterError naming the file and why it is not one. With
// `may_create` a missing file is made (0644 and the umask), and two programs
// making it at once both find it.
RegisterFile open_register_file(const std::string& path, bool may_create);

// True when both names are one file.
bool same_file(const RegisterFile& a, const RegisterFile& b);

// The register's name as an SQLite URI: read-only, and immutable (no lock,
// no journal looked for) on a read-only medium, where nothing can change it.
std::string register_uri(const std::string& path, bool read_only, bool immutable);

}  // namespace lampcom::reg
