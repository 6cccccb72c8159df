#include "views/hard_copy.h"

#include <array>

#include "shell/shell.h"
#include "views/view_state.h"

namespace lampcom {
namespace {

// Drawn in this order: the key line goes last, between the other two.
constexpr std::array<ScreenText, 3> kPromptTexts = {{
    {20, 8, "    AFTER MAKING SURE THAT YOUR PRINTER IS ON AND CONNECTED    ", kBlackOnGreen},
    {22, 8, "            ( otherwise you will get screen only )             ", kBlackOnGreen},
    {21, 8, " PRESS 'P' IF YOU WANT HARD COPY ELSE PRESS ANY OTHER KEY      ", kBlackOnGreen},
}};

}  // namespace

void hard_copy_prompt(Session& s) {
  draw_texts(s, kPromptTexts);
  key_wait(s);
  // assign(1, ...) rather than = "P": GCC 12 warns falsely (-Wrestrict) on the literal.
  if (s.current_key == "p" || s.current_key == "P") view_state(s).hard_copy_flag.assign(1, 'P');
  s.current_key.clear();
}

bool hard_copy(const Session& s) {
  return view_state(s).hard_copy_flag == "P";
}

}  // namespace lampcom
