#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# when any of them is missing.
set -euo pipefail
# fonts-wine: free fonts with the metrics of Tahoma and MS Sans Serif, which
# the windows are laid out for (the program registers them at start-up)
pkgs=(g++ cmake ninja-build libgtest-dev qt6-base-dev firebird-dev libfbclient2 firebird3.0-server-core
      firebird3.0-utils fonts-wine)
for opt in "$@"; do
  case "$opt" in
    --server) pkgs+=(firebird3.0-server) ;;
    # a virtual X server, and tools to drive the program and take pictures of
    # its windows, for trying it as a user on a machine without a screen:
    # xvfb-run calls xauth, which xvfb only recommends; xwd is in x11-apps,
    # xwininfo in x11-utils
    --desktop) pkgs+=(xvfb xauth x11-apps x11-utils xdotool) ;;
    # the tests that run the program under an X server of their own
    --tests) pkgs+=(xvfb xdotool) ;;
  esac
done
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # nothing it runs reads the terminal: lines pasted after this command
  # stay for the shell
  $SUDO apt-get update -qq < /dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null < /dev/null
fi
