#!/bin/sh
# Prints the switch table view through a real CUPS queue: a PDF printer is
# made the default, the program's CUPS backend sends the report with lp, and
# the PDF that comes out must hold the text. Needs root (it installs and
# starts CUPS). BUILD_DIR names the build that holds views_cups_tests.
set -eu
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
TEST_BIN="$BUILD_DIR/tests/views/views_cups_tests"
PACKAGES="cups printer-driver-cups-pdf poppler-utils"
QUEUE=LAMPCOM_PDF
# How long the scheduler may take to come up and the PDF to be written.
START_SECONDS=30
PRINT_SECONDS=90

say() { echo "cups test: $*"; }
fail() { say "FAILED: $*"; exit 1; }

[ -x "$TEST_BIN" ] || fail "$TEST_BIN is not built"
[ "$(id -u)" = 0 ] || fail "must run as root to install and start CUPS"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  say "installing$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends $missing >/dev/null 2>&1 || {
    apt-get update >/dev/null 2>&1
    apt-get install -y --no-install-recommends $missing >/dev/null
  }
fi

work=$(mktemp -d)
cupsd_pid=""
cleanup() {
  if [ -n "$cupsd_pid" ]; then kill "$cupsd_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A scheduler of our own, in the foreground so that its process id is ours
# to end; one already running is used as it is.
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  /usr/sbin/cupsd -f >"$work/cupsd.log" 2>&1 &
  cupsd_pid=$!
  i=0
  until lpstat -r 2>/dev/null | grep -q "is running"; do
    i=$((i + 1))
    [ "$i" -le "$START_SECONDS" ] || fail "cupsd did not start: $(cat "$work/cupsd.log")"
    sleep 1
  done
fi

ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1)
[ -n "$ppd" ] || fail "no cups-pdf PPD"
lpadmin -p "$QUEUE" -v cups-pdf:/ -E -m "lsb/usr/cups-pdf/$(basename "$ppd")" 2>/dev/null ||
  lpadmin -p "$QUEUE" -v cups-pdf:/ -E -P "$ppd"
# Cairo turns the PDF of the text into PostScript with real fonts, so the
# text can be read back out of the PDF that cups-pdf makes of it.
lpadmin -p "$QUEUE" -o pdftops-renderer-default=pdftocairo
lpoptions -d "$QUEUE" >/dev/null
cupsenable "$QUEUE"
cupsaccept "$QUEUE"

touch "$work/before"
sleep 1  # the PDF must be newer than the mark
LAMPCOM_CUPS_TEST="$work/sent" "$TEST_BIN"
[ -f "$work/sent" ] || fail "the test program did not send the report (skipped?)"

# cups-pdf writes jobs of unknown users to the anonymous folder and others
# to ~/PDF of the user.
dirs="/var/spool/cups-pdf /root/PDF ${HOME:-/root}/PDF"
i=0
pdf=""
while [ -z "$pdf" ]; do
  pdf=$(find $dirs -name '*.pdf' -newer "$work/before" 2>/dev/null | head -n 1 || true)
  [ -n "$pdf" ] && break
  i=$((i + 1))
  if [ "$i" -gt "$PRINT_SECONDS" ]; then
    lpstat -W all -o 2>/dev/null || true
    tail -n 20 /var/log/cups/error_log 2>/dev/null || true
    fail "no PDF appeared in $dirs"
  fi
  sleep 1
done
sleep 1  # let cups-pdf finish writing
pdftotext -layout "$pdf" "$work/text.txt"
grep -q "SWITCH TABLE 1" "$work/text.txt" || fail "the PDF $pdf lacks \"SWITCH TABLE 1\""
say "the switch table view came out of the default printer as $pdf"
