#pragma once
// Text on a cairo page, as both renderers write it.

#include <cairo.h>

#include <string>

namespace lampcom {

// cairo takes UTF-8 only: a byte that does not belong to a character (a
// file name in another encoding) is shown as "?".
std::string valid_utf8(const std::string& s);
// Text at a baseline, cut with "..." to fit `max_width` when one is given.
void text(cairo_t* cr, double x, double y, std::string s, double max_width = 0);
// How far the text advances in the current font.
double text_width(cairo_t* cr, const std::string& s);

}  // namespace lampcom
