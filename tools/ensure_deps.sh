#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need,
# only when one is missing. Sourced by run.sh and test.sh. mupdf and dillo
# are the viewers the Help menus open the suite's PDF manuals and HTML pages
# in where the desktop has none of its own.
qv_packages=(
  build-essential cmake ninja-build pkg-config ccache
  clang libclang-rt-dev
  libwxgtk3.2-dev libcairo2-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev
  xvfb xauth xdotool openbox xclip
  ngspice
  fonts-liberation
  locales xdg-utils
  mupdf dillo
  x11-apps x11-utils imagemagick poppler-utils
  libwmf-bin fonts-urw-base35 emf2svg librsvg2-bin
  mscompress sox strace
)

qv_missing=()
for p in "${qv_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    qv_missing+=("$p")
  fi
done

if [ ${#qv_missing[@]} -gt 0 ]; then
  echo "Installing: ${qv_missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then qv_sudo=(); else qv_sudo=(sudo); fi
  "${qv_sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${qv_sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${qv_missing[@]}"
fi

# The tests show that nothing the suite writes or reads depends on the
# user's locale, in a German one (decimal comma, German month names): it is
# generated once when the system lacks it.
qv_ensure_test_locale() {
  if locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then return 0; fi
  echo "Generating the de_DE.UTF-8 locale"
  if [ "$(id -u)" -eq 0 ]; then qv_sudo=(); else qv_sudo=(sudo); fi
  "${qv_sudo[@]}" localedef -i de_DE -c -f UTF-8 -A /usr/share/locale/locale.alias de_DE.UTF-8
}
