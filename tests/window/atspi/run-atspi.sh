#!/bin/bash
# The accessible names on the bus: the test program on a virtual display (Xvfb) and a session
# bus of its own (dbus-run-session), where the accessibility bus starts on demand and the
# program's controls are walked with pyatspi as a screen reader walks them.
#
#   tests/window/atspi/run-atspi.sh ATSPI_NAMES_EXE
#
# Exit status: the test program's; 77 (CTest: skipped) where at-spi2-core, python3-pyatspi,
# Xvfb or D-Bus are not installed.
set -euo pipefail

exe=${1:?usage: run-atspi.sh ATSPI_NAMES_EXE}
missing=()
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=(at-spi2-core)
command -v xvfb-run >/dev/null 2>&1 || missing+=(xvfb xauth)
command -v dbus-run-session >/dev/null 2>&1 || missing+=(dbus-daemon)
python=""
for candidate in /usr/bin/python3 "$(command -v python3 || true)"; do
    if [ -n "$candidate" ] && "$candidate" -c 'import pyatspi' >/dev/null 2>&1; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || missing+=(python3-pyatspi)
if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIP: the accessibility bus walk needs: ${missing[*]} (apt-get install ${missing[*]})"
    exit 77
fi

export POLARINO_ATSPI_PYTHON=$python
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
# A home of its own: the bus and the display write their files there, not in the user's.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_RUNTIME_DIR=$work
chmod 700 "$work"
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1366x768x24" "$exe"
