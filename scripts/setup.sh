#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Idempotent: only what is missing is installed; silent when everything is present.
set -euo pipefail

# --run: only what building and running the program needs (./run.sh); no flag: everything.
run_packages=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libgtk-3-dev
  libtinyxml-dev
  antlr libantlr-dev
  libminizip-dev zlib1g-dev
  libpng-dev fonts-dejavu-core libx11-dev
  # The editors' default face, Courier New, resolves to its metric twin here; without it fontconfig
  # picks whatever monospace is installed (a thin PostScript Courier when a viewer brought one).
  fonts-liberation2
  libmimalloc-dev libpcre2-dev
  openjdk-17-jdk-headless ant
  xdg-utils shared-mime-info
  libtaglibs-standard-impl-java
)
packages=("${run_packages[@]}"
  clang clang-format
  # The test and fuzz builds link with it (cmake/TalvorLinker.cmake).
  lld
  # The user-path tests: the accessibility tree from Python, keys and clicks, a window manager.
  python3-pyatspi python3-gi python3-xlib gir1.2-gtk-3.0 at-spi2-core dbus-daemon dbus-x11 xdotool openbox x11-utils
  libgtest-dev libgmock-dev xvfb xauth
  # test.sh ends what it started beside the build when a step fails (pgrep).
  procps
  libbenchmark-dev openjdk-17-source universal-ctags ripgrep
  tomcat10 ccache
  desktop-file-utils unzip geany
  libxml2-utils openjdk-17-doc libjs-jquery libjs-jquery-ui tomcat10-examples
  # The soak journey's project of JUnit 4's sources builds against it; Joda-Time's main sources against
  # joda-convert, its tests against JUnit; JDOM's against jaxen.
  libhamcrest-java libjoda-convert-java junit4 libjaxen-java
)
if [[ "${1:-}" == "--run" ]]; then
  packages=("${run_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

# Another apt-get (a fresh machine's unattended upgrades, say) may hold the package manager's locks for
# minutes: wait for them and say so, rather than stop.
lock_wait=900
apt_get() {
  local start=$SECONDS errors
  errors=$(mktemp)
  until "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=60 "$@" 2>"$errors"; do
    if ! grep -q "Could not get lock\|Unable to acquire\|is another process using it" "$errors" ||
      ((SECONDS - start >= lock_wait)); then
      cat "$errors" >&2
      rm -f "$errors"
      return 1
    fi
    echo "setup: another program holds the package manager's lock; waiting ($((SECONDS - start)) s of ${lock_wait} s)" >&2
    sleep 10
  done
  rm -f "$errors"
}

if ! apt_get update -qq; then
  echo "setup: apt-get update failed; trying the install with the package lists there are" >&2
fi
apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
