/*
 * Sets up a cairo PDF surface that streams its output into a caller's vector, and wraps cairo's
 * colour and font calls.
 */
#include "renderers/pdf_page.h"

#include <cairo-pdf.h>

namespace lampcom {
namespace {

constexpr const char* kFont = "DejaVu Sans";

// cairo calls this with successive pieces of the file; closure is the vector given to pdf_surface,
// which must therefore outlive the surface.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

CairoSurface pdf_surface(std::vector<std::uint8_t>& bytes) {
  return CairoSurface(
      cairo_pdf_surface_create_for_stream(append_bytes, &bytes, kPageWidth, kPageHeight));
}

void colour(cairo_t* cr, Rgb c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void font(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

}  // namespace lampcom
