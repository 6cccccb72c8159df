/*
 * Replaces bytes cairo would refuse, then measures, shortens and draws text in the font already
 * set on the context. Measuring and drawing both use the replaced text, so widths match what is
 * shown.
 */
#include "renderers/pdf_text.h"

namespace lampcom {

// The lead byte gives the length n, or 0 if it cannot start a character. A failure uses up one
// byte only, so E9 41 becomes "?A" and the A survives. Control characters below 0x20 also become
// "?".
std::string valid_utf8(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
    bool ok = n > 0 && i + n <= s.size() && !(n == 1 && c < 0x20);
    for (std::size_t k = 1; ok && k < n; ++k)
      ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (ok) {
      out.append(s, i, n);
      i += n;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

void text(cairo_t* cr, double x, double y, std::string s, double max_width) {
  s = valid_utf8(s);
  if (max_width > 0) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    if (e.x_advance > max_width) {
      while (!s.empty()) {
        s.pop_back();
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
        cairo_text_extents(cr, (s + "...").c_str(), &e);
        if (e.x_advance <= max_width) break;
      }
      s += "...";
    }
  }
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, s.c_str());
}
double text_width(cairo_t* cr, const std::string& s) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, valid_utf8(s).c_str(), &e);
  return e.x_advance;
}

}  // namespace lampcom
