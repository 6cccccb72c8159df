#!/bin/sh
# PRINREAD.BAT: prints LAMPCOM's READ.ME on the printer LAMPCOM uses, as
# PRINHELP.BAT beside it prints the help texts.
exec "$(dirname "$0")/PRINHELP.BAT" READ.ME
