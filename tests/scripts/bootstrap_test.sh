#!/bin/sh
# scripts/bootstrap against fake dpkg-query, apt-get and id on the PATH: it
# says what it installs as it goes, shows apt-get's lines about each package
# and its errors but not the rest, tries again after updating the lists, and
# ends with apt-get's status.
set -u
bootstrap="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/lampcom-bootstrap-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/bin/sh
# Every package is installed but those in $MISSING.
for p in $MISSING; do [ "$p" = "$3" ] && exit 1; done
printf 'install ok installed'
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
# $APT: "ok", "fails-once" (until the lists are updated) or "fails".
echo "$*" >>"$CALLS"
[ "$1" = update ] && { echo "Reading package lists..."; touch "$CALLS.updated"; exit 0; }
if [ "$APT" = fails ] || { [ "$APT" = fails-once ] && [ ! -e "$CALLS.updated" ]; }; then
  echo "E: Unable to locate package libvterm-dev"
  exit 100
fi
echo "Reading package lists..."
echo "Get:1 http://deb.example.org/debian stable/main amd64 libvterm-dev amd64 1.0 [10 kB]"
echo "Unpacking libvterm-dev (1.0) ..."
echo "Setting up libvterm-dev (1.0) ..."
FAKE
cat >"$work/bin/id" <<'FAKE'
#!/bin/sh
echo "$UID_IS"
FAKE
chmod +x "$work/bin/"*

failed=0
# case: uid, missing packages, apt-get's behaviour, status, lines that must
# be there (|-separated), lines that must not.
run() {
  name=$1 uid=$2 missing=$3 apt=$4 want_status=$5 want=$6 unwanted=$7
  rm -f "$work/calls" "$work/calls.updated"
  out=$(PATH="$work/bin:$PATH" UID_IS=$uid MISSING=$missing APT=$apt CALLS="$work/calls" \
    TMPDIR="$work" sh "$bootstrap" 2>&1)
  status=$?
  if [ "$status" != "$want_status" ]; then
    echo "$name: status $status, not $want_status"; echo "$out"; failed=1
  fi
  old_ifs=$IFS; IFS='|'
  for line in $want; do
    printf '%s\n' "$out" | grep -qxF -- "$line" || { echo "$name: no line: $line"; echo "$out"; failed=1; }
  done
  for line in $unwanted; do
    printf '%s\n' "$out" | grep -qF -- "$line" && { echo "$name: shows: $line"; echo "$out"; failed=1; }
  done
  IFS=$old_ifs
  leftovers=$(ls -A "$work" | grep -v '^bin$\|^calls' || true)
  [ -z "$leftovers" ] || { echo "$name: left behind: $leftovers"; failed=1; }
}

got="bootstrap:   Get:1 http://deb.example.org/debian stable/main amd64 libvterm-dev amd64 1.0 [10 kB]"
set_up="bootstrap:   Setting up libvterm-dev (1.0) ..."
run nothing-missing 0 "" ok 0 "" "bootstrap:"
run installs 0 "cmake libvterm-dev" ok 0 \
  "bootstrap: installing the missing packages: cmake libvterm-dev|$got|$set_up|bootstrap: done" \
  "Reading package lists|Unpacking|updating"
run updates-then-installs 0 "libvterm-dev" fails-once 0 \
  "bootstrap:   E: Unable to locate package libvterm-dev|bootstrap: updating the package lists, then trying again|$set_up|bootstrap: done" \
  "Reading package lists"
run cannot-install 0 "libvterm-dev" fails 100 \
  "bootstrap:   E: Unable to locate package libvterm-dev" "bootstrap: done"
run not-root 1000 "libvterm-dev" ok 1 \
  "bootstrap: missing packages: libvterm-dev|run: sudo apt-get install -y libvterm-dev" "Setting up"
[ "$(cat "$work/calls" 2>/dev/null)" = "" ] || { echo "not-root: apt-get ran"; failed=1; }
exit $failed
