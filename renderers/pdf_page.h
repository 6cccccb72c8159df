#pragma once
// A cairo PDF written into memory, and the colour and font calls both
// renderers draw with.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "renderers/calendar_pdf.h"

namespace lampcom {

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoContext = std::unique_ptr<cairo_t, CairoContextDeleter>;

// An A4 landscape PDF surface whose bytes are appended to `bytes`.
CairoSurface pdf_surface(std::vector<std::uint8_t>& bytes);

void colour(cairo_t* cr, Rgb c);
// The renderers' one typeface, at `size` points.
void font(cairo_t* cr, double size, bool bold = false);

}  // namespace lampcom
