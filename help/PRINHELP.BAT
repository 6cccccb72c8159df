#!/bin/sh
# PRINHELP.BAT: prints LAMPCOM's help texts (or the texts named as its
# arguments) on the printer LAMPCOM uses: appended to the file named by
# LAMPCOM_LPT1 when it is set, else sent to the default printer with lp.
# Each text is taken from the current directory, else from the help files
# installed beside this script (../../share/lampcom).

texts_dir=$(dirname "$0")/../../share/lampcom
[ $# -gt 0 ] || set -- HELP1.TXT HELP2.TXT HELP3.TXT HELP4.TXT HELP5.TXT \
  HELP6.TXT HELP7.TXT HELP8.TXT

# The operator must see why nothing was printed before LAMPCOM redraws.
fail() {
  printf '\n  %s\n\n  %s' "$1" "Press any key to go back to LAMPCOM "
  if [ -t 0 ]; then
    saved=$(stty -g)
    stty -icanon -echo min 1 time 0
    dd bs=1 count=1 >/dev/null 2>&1
    stty "$saved"
  fi
  printf '\n'
  exit 1
}

files=
for name in "$@"; do
  if [ -f "$name" ] && [ -r "$name" ]; then
    path=$name
  elif [ -f "$texts_dir/$name" ] && [ -r "$texts_dir/$name" ]; then
    path=$texts_dir/$name
  else
    fail "Nothing printed: there is no $name to print."
  fi
  # Names are kept one to a line; help file names hold no line ends.
  files="$files$path
"
done

# The texts one after another, each on a new page.
all_texts() {
  first=1
  printf '%s' "$files" | while IFS= read -r path; do
    [ "$first" = 1 ] || printf '\f'
    first=0
    cat -- "$path"
  done
}

if [ -n "${LAMPCOM_LPT1:-}" ]; then
  all_texts >>"$LAMPCOM_LPT1" || fail "Nothing printed: cannot write to $LAMPCOM_LPT1."
elif command -v lp >/dev/null 2>&1; then
  all_texts | lp -s || fail "The printer did not take the texts (lp failed)."
else
  fail "Nothing printed: there is no printer (lp is not installed)."
fi
