/*
 * Takes a non-zero sum of the schedule and of the changeover dates as proof that they are filled
 * in; otherwise it warns and waits for a key.
 */
#include "data/data_present_check.h"

#include "shell/shell.h"

namespace lampcom {

bool data_present_check(Session& s) {
  s.state.no_data_flag = 0;
  const unsigned a = schedule_sum(s.data);
  const unsigned b = changeover_sum(s.data);
  std::string word;
  if (b == 0) word = "NO BST/GMT DATE";
  // Tested last, so it wins when both sums are 0.
  if (a == 0) word = "NO DATA FILE";
  if (a > 0 && b > 0) return true;

  write_at(s, 23, 2, "WARNING!! " + word + " EXISTS IN MEMORY....get one or make one",
           kBlackOnGreen);
  warning_tone(s);
  set_colour(s, kBlackOnWhite);
  write_at(s, 24, 54, "PRESS ANY KEY TO CONTINUE", false);
  key_wait(s);
  write_at(s, 22, 10, std::string(70, ' '), false);
  s.state.no_data_flag = 1;
  return false;
}

}  // namespace lampcom
