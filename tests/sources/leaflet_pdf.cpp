/*
 * Draws each page's texts with cairo in the order given and gathers the PDF in a string through a
 * stream callback, so no file is written.
 */
#include "tests/sources/leaflet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <stdexcept>

namespace lampcom::testing {
namespace {

constexpr double kA4Width = 595.28;
constexpr double kA4Height = 841.89;

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string leaflet_pdf(const std::vector<LeafletPage>& pages, bool landscape) {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      append, &bytes, landscape ? kA4Height : kA4Width, landscape ? kA4Width : kA4Height);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (const LeafletPage& page : pages) {
    for (const LeafletText& t : page) {
      double x = t.x, y = 0;
      // cairo_show_text leaves the current point at the end of its text, so x goes on from there.
      // The y read back is dropped for t.y, which lets a raised mark have its own baseline.
      if (t.after && cairo_has_current_point(cr)) cairo_get_current_point(cr, &x, &y);
      cairo_set_font_size(cr, t.size);
      cairo_move_to(cr, x, t.y);
      cairo_show_text(cr, t.text.c_str());
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing writes the rest of the PDF into bytes, so it comes before the status check and the
  // return.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo could not make the leaflet");
  return bytes;
}

}  // namespace lampcom::testing
