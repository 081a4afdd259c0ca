#!/bin/sh
# Installs every Debian package Orvik needs to build, test and run. Idempotent.
set -eu
export DEBIAN_FRONTEND=noninteractive

PACKAGES="
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev libgeos-dev
  clang libclang-rt-14-dev
  qt6-base-dev qt6-svg-dev fonts-ipafont-gothic libtiff-dev
  python3 python3-ezdxf python3-openpyxl libxlsxwriter-dev zlib1g-dev librecad poppler-utils gdal-bin
  locales
  g++-mingw-w64-x86-64-posix wine wine64
"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

# apt-get update ignores DPkg::Lock::Timeout: retry while another apt holds the lists lock.
i=0
until apt-get update; do
  i=$((i + 1))
  [ "$i" -ge 60 ] && { echo "apt-get update kept failing" >&2; exit 1; }
  sleep 5
done
# shellcheck disable=SC2086
apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends $missing
