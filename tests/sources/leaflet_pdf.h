#pragma once
// PDF leaflets made with cairo for the tests and benchmarks of the PDF
// reader: words set where a leaflet's layout puts them.
#include <string>
#include <vector>

namespace lampcom::testing {

struct LeafletText {
  double x = 0, y = 0;  // points from the page's top left, the text's baseline
  double size = 10;
  std::string text;    // UTF-8
  bool after = false;  // set where the text before it ends (x is not used)
};

using LeafletPage = std::vector<LeafletText>;

// An A4 PDF with one page for each page given, upright or on its side.
std::string leaflet_pdf(const std::vector<LeafletPage>& pages, bool landscape = false);

}  // namespace lampcom::testing
