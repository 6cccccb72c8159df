#include "app/help_screens.h"

namespace lampcom {

// The help texts come with their own change; until then help shows nothing.
void help_menu(Session&) {}
void sub_menu_help(Session&, int) {}

}  // namespace lampcom
