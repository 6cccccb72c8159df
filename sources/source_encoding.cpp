/*
 * Turns bytes into UTF-8 text and tidies the blanks in it. A UTF-16 mark picks an iconv
 * conversion; other bytes stay as they are when sequence_at accepts them throughout, and otherwise
 * go through mixed_utf8. That one check of a sequence also steps the blank-tidying functions from
 * character to character, so they agree on where a character ends.
 */
#include "sources/source_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "sources/source_lines.h"

namespace lampcom {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

struct IconvClose {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

std::string at_offset(std::size_t offset) {
  return "byte " + std::to_string(offset);
}

// The bytes in `from` (an iconv name) as UTF-8.
std::string converted(std::string_view bytes, const char* from, const char* what) {
  const iconv_t cd = iconv_open("UTF-8", from);
  // iconv_open fails with -1, not null, so this test must come before `hold` takes the descriptor
  // and would close it.
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw SourceError(std::string("cannot read ") + what + " text on this system");
  const std::unique_ptr<void, IconvClose> hold(cd);
  std::string out;
  out.resize(bytes.size() * 3 + 16);  // a byte of either form is at most 3 of UTF-8
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* to = out.data();
  std::size_t to_left = out.size();
  if (iconv(cd, &in, &in_left, &to, &to_left) == static_cast<std::size_t>(-1)) {
    // On failure iconv leaves `in` at the first byte it could not convert, which gives the offset;
    // EINVAL means the input stops inside a character.
    const std::size_t offset = static_cast<std::size_t>(in - bytes.data());
    if (errno == EINVAL)
      throw SourceError(std::string("the ") + what + " text ends in the middle of a character");
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s (0x%02X) is not %s text", at_offset(offset).c_str(),
                  static_cast<unsigned char>(bytes[offset]), what);
    throw SourceError(buf);
  }
  out.resize(out.size() - to_left);
  return out;
}

// The length of the UTF-8 sequence at `i`, or 0 where none begins.
std::size_t sequence_at(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  unsigned least = 0;
  if ((c & 0xE0) == 0xC0) {
    n = 2;
    least = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    least = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    least = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
  // bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
  unsigned code = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b & 0x3F);
  }
  // `least` refuses overlong forms: C0 AF decodes to 0x2F, below 0x80. Surrogates and codes past
  // 0x10FFFF are no characters either.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// Takes `n` from sequence_at and checks nothing itself; a stray byte passed with n = 1 comes back
// as its own value.
unsigned code_at(std::string_view s, std::size_t i, std::size_t n) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (n == 1) return c;
  unsigned code = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) code = (code << 6) | (s[i + k] & 0x3F);
  return code;
}

bool wide_blank(unsigned code) {
  return code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F ||
         code == 0x205F || code == 0x3000 || code == 0x2028 || code == 0x2029 || code == 0x85;
}

bool invisible(unsigned code) {
  return code == 0xAD || code == 0x200B || code == 0x200C || code == 0x200D || code == 0x2060 ||
         code == 0xFEFF;
}

// Text that is not all UTF-8: Windows-1252, or UTF-8 with a few bytes of
// Windows-1252 in it (a UTF-8 page pasted into a file saved by an older
// editor). Each well-formed UTF-8 character stays itself, every other byte
// is read as Windows-1252.
std::string mixed_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  std::string high[128];  // the UTF-8 of each byte from 0x80, as it is met
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = sequence_at(bytes, i);
    if (n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
      continue;
    }
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Bytes below 0x80 are sequences of length 1 and never get here, so the index stays within 0
    // to 127.
    std::string& utf8 = high[b - 0x80];
    if (utf8.empty()) {
      // converted sees a single byte and would report offset 0, so the error is raised again with
      // the place in the whole input.
      try {
        utf8 = converted(bytes.substr(i, 1), "WINDOWS-1252", "Windows-1252");
      } catch (const SourceError&) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s (0x%02X) is neither UTF-8 nor Windows-1252 text",
                      at_offset(i).c_str(), b);
        throw SourceError(buf);
      }
    }
    out += utf8;
    ++i;
  }
  return out;
}

}  // namespace

bool valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = sequence_at(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string source_utf8(std::string_view bytes) {
  std::string text;
  if (bytes.starts_with(kUtf16LeMark)) {
    text = converted(bytes.substr(2), "UTF-16LE", "UTF-16");
  } else if (bytes.starts_with(kUtf16BeMark)) {
    text = converted(bytes.substr(2), "UTF-16BE", "UTF-16");
  } else {
    if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
    text = valid_utf8(bytes) ? std::string(bytes) : mixed_utf8(bytes);
  }
  if (text.starts_with(kUtf8Mark)) text.erase(0, kUtf8Mark.size());
  // ASCII written as UTF-16 without a mark ends here: 41 00 is well-formed UTF-8 with a NUL at
  // byte 1.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos)
    throw SourceError("not a text file: a NUL character at " + at_offset(nul) + " of its text");
  return text;
}

std::string blanks_as_spaces(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = sequence_at(s, i);
    if (n == 0) n = 1;
    // n > 1 keeps a stray byte 0xA0 from being taken for a non-breaking blank.
    if (n > 1 && wide_blank(code_at(s, i, n)))
      out += ' ';
    else
      out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

std::string cell_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool blank = false;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = sequence_at(s, i);
    if (n == 0) n = 1;  // not UTF-8: the readers hand none, keep it safe anyway
    const unsigned code = code_at(s, i, n);
    if (invisible(code)) {
      i += n;
      continue;
    }
    if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) || wide_blank(code) ||
        code == ' ') {
      // A blank is only noted here and written before the next visible character, so leading and
      // trailing ones vanish and runs shrink to one: blank, a, tab, blank, b, blank gives `a b`.
      blank = !out.empty();
    } else {
      if (blank) out += ' ';
      blank = false;
      out.append(s.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace lampcom
