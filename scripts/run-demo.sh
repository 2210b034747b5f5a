#!/usr/bin/env bash
# Builds the program and starts it on the sample installation: the sample
# configuration file and both sample databases are installed next to the
# executable (build/demo-install/) unless they are already there, and the
# default output folder ~/XML/ is created.
set -euo pipefail
# a window needs a graphical session: say so now rather than after the build,
# in Qt's words ("could not connect to display ... Reinstalling the
# application may fix this problem")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run-demo.sh: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "The program is a desktop application: run this from an X11 or Wayland desktop," >&2
  echo "or under a virtual X server, for example: xvfb-run -a $0" >&2
  echo "($(dirname "$0")/deps.sh --desktop installs xvfb-run)" >&2
  exit 1
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_BUILD_DIR:-$root/build}
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target corvane mkfdb
inst=${CORVANE_DEMO_DIR:-$build/demo-install}
mkdir -p "$inst/ARQ2024" "$inst/TABDEF" "$inst/lock"
export FIREBIRD_LOCK="$inst/lock"
if [ ! -f "$inst/Tavrik.INI" ]; then
  sed "s|@DEMO_DIR@|$inst|g" "$root/demo/Tavrik.INI" > "$inst/Tavrik.INI"
fi
"$build/demo/mkfdb" "$inst/ARQ2024/Tavrik2024.FDB" NONE \
  "$root/tests/fixtures/accounting.sql" "$root/demo/accounting_data.sql"
"$build/demo/mkfdb" "$inst/TABDEF/TCE_PCASP.FDB" WIN1252 \
  "$root/tests/fixtures/pcasp.sql" "$root/demo/pcasp_data.sql"
cp -f "$build/corvane" "$inst/corvane"
# the generation window's default output folder, so that the first run
# writes its files without the user creating it
mkdir -p "$HOME/XML"
exec "$inst/corvane" corvane "${USER:-usuario}"
