#pragma once
// Code page 437, the PC's character set, as Unicode: the screen and the
// printer show every byte as the glyph the PC showed, control codes included.

#include <cstdint>
#include <string>
#include <string_view>

namespace lampcom {

// The Unicode code point of a code page 437 byte.
char32_t cp437_to_unicode(std::uint8_t byte);
// UTF-8 text of a string of code page 437 bytes.
std::string cp437_to_utf8(std::string_view bytes);
// UTF-8 encoding of one code point.
void append_utf8(std::string& out, char32_t cp);

}  // namespace lampcom
