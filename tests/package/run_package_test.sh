#!/bin/sh
# make package gives a Debian package that installs with apt, runs from where
# it was installed, and removes without leaving its files behind. Needs root
# (CI runs as root); elsewhere it says so and stops.
set -e
cd "$(dirname "$0")/../.."
if [ "$(id -u)" != 0 ]; then
  echo "package test: needs root to install a package; skipped"
  exit 0
fi
if dpkg-query -W -f='${Status}' lampcom 2>/dev/null | grep -q "install ok installed"; then
  echo "package test: lampcom is installed already; not touching it"
  exit 1
fi
deb=$(make --no-print-directory package | tail -1)
[ -f "$deb" ] || { echo "package test: no package built"; exit 1; }
export DEBIAN_FRONTEND=noninteractive
apt-get install -y "$deb" >/dev/null
fail=0
check() { if ! "$@"; then echo "package test: failed: $*"; fail=1; fi; }
check test -x /usr/bin/lampcom
check sh -c '/usr/bin/lampcom --version | grep -q "^lampcom 2.0"'
check test -f /usr/share/lampcom/HELP.MEN
check test -x /usr/libexec/lampcom/T
check test -f /usr/share/man/man1/lampcom.1.gz
check test -f /usr/share/doc/lampcom/copyright
for tool in lampcom-calendar lampcom-terms lampcom-year; do
  check test -x "/usr/libexec/lampcom/$tool"
done
# The simulators on the PATH, as the manual page names them.
for sim in lampcom-unit-sim lampcom-psion-sim; do
  check sh -c "$sim --help | grep -q '^Usage: $sim '"
  check sh -c "$sim --version | grep -q '^$sim 2.0'"
done
for program in lampcom-calendar lampcom-terms lampcom-year; do
  check sh -c "/usr/libexec/lampcom/$program --version | grep -q '^$program 2.0'"
done
# The manual page's examples, as written, from a copy of the examples.
work=$(mktemp -d)
check sh -c "cd '$work' && cp /usr/share/doc/lampcom/examples/* . && lampcom check SCHOOL.926 \
  && lampcom check --terms TERMS2627.csv SCHOOL.926 | grep -q 'Fri 27 Nov 2026: table 1 runs' \
  && lampcom terms TERMS2627.csv --tables SCHOOL.TBL -o TERMS >/dev/null && test -f TERMS.926 \
  && lampcom calendar SCHOOL.926 | grep -q '^SCHOOL.926.pdf: written'"
check sh -c "MANWIDTH=80 man lampcom 2>/dev/null | grep -q 'cp /usr/share/doc/lampcom/examples/'"
rm -rf "$work"
# lintian finds no error in the package.
if command -v lintian >/dev/null; then
  check sh -c "! lintian --tag-display-limit 0 '$deb' | grep '^E:'"
fi
# The calendar and terms commands are programs of their own beside T.
check sh -c '/usr/bin/lampcom calendar --help | grep -q "^Usage: lampcom calendar"'
check sh -c '/usr/bin/lampcom terms --help | grep -q "^Usage: lampcom terms"'
check sh -c '/usr/bin/lampcom year --help | grep -q "^Usage: lampcom year"'
files=$(dpkg -L lampcom | while read -r f; do [ -f "$f" ] && echo "$f"; done)
apt-get remove --purge -y lampcom >/dev/null
for f in $files; do
  if [ -e "$f" ]; then echo "package test: $f left behind"; fail=1; fi
done
[ $fail = 0 ] && echo "package test: installed, ran and removed cleanly"
exit $fail
