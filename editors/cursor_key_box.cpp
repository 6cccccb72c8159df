/*
 * Paints the panel in which a date or a time is set: a frame of box rows, then one of two sets of
 * fixed texts chosen by the kind. It reads no key and shows no value; the entry loops draw it once
 * and then rewrite only the value row.
 */
#include "editors/cursor_key_box.h"

#include <array>
#include <cstdint>
#include <string>

#include "shell/shell.h"

namespace lampcom {
namespace {

// Two sides around 22 inside columns make 24, so the panel ends at column 76.
constexpr int kTop = 17, kBottom = 23, kLeft = 53, kInside = 22;

constexpr std::array<ScreenText, 4> kDateTexts = {{
    {18, 55, "ADVANCE/RETARD DATE ", kBlackOnGreen},
    {19, 55, "USING CURSOR KEYS   ", kBlackOnGreen},
    {20, 55, "    DD MM YY        ", kBlackOnGreen},
    {22, 55, "Press RETURN to copy", kBlackOnGreen},
}};

constexpr std::array<ScreenText, 4> kTimeTexts = {{
    {18, 55, "ADVANCE/RETARD TIME ", kBlackOnGreen},
    {19, 55, "USING CURSOR KEYS   ", kBlackOnGreen},
    {20, 55, "      HH MM         ", kBlackOnGreen},
    {22, 55, "Press RETURN to copy", kBlackOnGreen},
}};

std::string key_box_row(std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
  return box_row(kInside, left, fill, right);
}

}  // namespace

void draw_cursor_key_box(Session& s, BoxKind kind) {
  set_colour(s, kBlackOnWhite);
  write_at(s, kTop, kLeft, key_box_row(kBoxTopLeft, kBoxHorizontal, kBoxTopRight));
  // These rows are blank inside, so they must be drawn before the texts, which they would wipe.
  for (int r = kTop + 1; r < kBottom; ++r)
    write_at(s, r, kLeft, key_box_row(kBoxVertical, ' ', kBoxVertical));
  write_at(s, kBottom, kLeft, key_box_row(kBoxBottomLeft, kBoxHorizontal, kBoxBottomRight));
  draw_texts(s, kind == BoxKind::kDate ? std::span<const ScreenText>(kDateTexts)
                                       : std::span<const ScreenText>(kTimeTexts));
  set_colour(s, kBlackOnWhite);
}

}  // namespace lampcom
