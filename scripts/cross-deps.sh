#!/bin/sh
# Cross-builds for Windows (mingw-w64) the libraries Debian does not package for it, from
# Debian's own sources, into a cache outside any build tree that the windows preset reads:
#   GoogleTest        from /usr/src/googletest (Debian's googletest package)
#   GEOS              from Debian's source package (apt-get source geos), static, C API
#   Google Benchmark  from Debian's source package (apt-get source benchmark)
#   zlib              from Debian's source package (apt-get source zlib), static
#   libxlsxwriter     from Debian's source package, static, its own minizip (needs zlib)
#   Boost             headers only: a folder that holds only a link to /usr/include/boost
# The cache is ORVIK_CROSS_PREFIX (default /var/cache/orvik-cross/x86_64-w64-mingw32). A library
# whose stamp names the same source version, recipe and compiler is not built again, so a second
# run takes a second. Source packages come through a private apt source list and lists folder:
# the machine's own apt configuration is not changed. Runs as root (apt-get update).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
triplet=x86_64-w64-mingw32
prefix=${ORVIK_CROSS_PREFIX:-/var/cache/orvik-cross/$triplet}
jobs=${ORVIK_CROSS_JOBS:-2}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
work=$prefix/work
compiler=$($triplet-g++-posix -dumpfullversion)

mkdir -p "$prefix/stamps" "$work"
# Two builds at once would share the work folder: one at a time.
exec 9>"$prefix/.lock"
flock 9

# up_to_date NAME KEY: true when NAME was installed from exactly KEY.
up_to_date() { [ "$(cat "$prefix/stamps/$1" 2>/dev/null)" = "$2" ]; }
stamp() { printf '%s\n' "$2" >"$prefix/stamps/$1"; }

# run_logged LOG COMMAND...: the command's output into LOG, shown when it fails.
run_logged() {
  log=$1
  shift
  "$@" >"$log" 2>&1 || {
    tail -n 60 "$log" >&2
    echo "cross-deps: failed; whole log in $log" >&2
    exit 1
  }
}

# cross_build SOURCE NAME CMAKE-OPTIONS...: configure, build and install one static library.
cross_build() {
  src=$1 name=$2
  shift 2
  rm -rf "$work/build-$name"
  run_logged "$work/$name-configure.log" cmake -S "$src" -B "$work/build-$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DORVIK_CROSS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  run_logged "$work/$name-build.log" cmake --build "$work/build-$name" -j "$jobs"
  run_logged "$work/$name-install.log" cmake --install "$work/build-$name"
  rm -rf "$work/build-$name"
}

# Private apt state with deb-src entries for the machine's Debian mirrors.
apt_opts() {
  a=$work/apt
  echo "-o Dir::Etc::SourceList=$a/sources.list -o Dir::Etc::SourceParts=$a/sources.list.d \
-o Dir::State::Lists=$a/lists -o Dir::Cache=$a/cache -o APT::Sandbox::User=root"
}
apt_sources_ready=
prepare_apt_sources() {
  [ -n "$apt_sources_ready" ] && return
  a=$work/apt
  rm -rf "$a"
  mkdir -p "$a/sources.list.d" "$a/lists/partial" "$a/cache/archives/partial"
  : >"$a/sources.list"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$a/sources.list.d/debian.sources"
  fi
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list >"$a/sources.list"
  fi
  # shellcheck disable=SC2046
  run_logged "$work/apt-update.log" apt-get $(apt_opts) update
  apt_sources_ready=1
}
# fetch_source PACKAGE VERSION: unpacks Debian's source package under $work/src-PACKAGE.
fetch_source() {
  prepare_apt_sources
  rm -rf "$work/src-$1"
  mkdir -p "$work/src-$1"
  # shellcheck disable=SC2046
  (cd "$work/src-$1" && run_logged "$work/$1-source.log" apt-get $(apt_opts) source "$1=$2")
}
# source_dir PACKAGE: the unpacked source folder.
source_dir() { find "$work/src-$1" -mindepth 1 -maxdepth 1 -type d; }
# package_version PACKAGE: the installed version of a Debian package; the cross build takes the
# source of the same version.
# (A binary-only rebuild's "+bN" is not part of the source version.)
package_version() { dpkg-query -W -f='${Version}' "$1" | sed 's/+b[0-9]*$//'; }

# Boost: headers only.
mkdir -p "$prefix/boost"
ln -sfn /usr/include/boost "$prefix/boost/boost"

# GoogleTest and GoogleMock.
key="googletest $(package_version googletest) rev1 $compiler"
if ! up_to_date googletest "$key"; then
  echo "cross-deps: building GoogleTest"
  cross_build /usr/src/googletest googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  stamp googletest "$key"
fi

# GEOS.
version=$(package_version libgeos-dev)
key="geos $version rev1 $compiler"
if ! up_to_date geos "$key"; then
  echo "cross-deps: building GEOS $version"
  fetch_source geos "$version"
  cross_build "$(source_dir geos)" geos -DBUILD_TESTING=OFF -DBUILD_DOCUMENTATION=OFF -DBUILD_BENCHMARKS=OFF \
    -DBUILD_GEOSOP=OFF -DBUILD_ASTYLE=OFF
  rm -rf "$work/src-geos"
  stamp geos "$key"
fi

# Google Benchmark.
version=$(package_version libbenchmark-dev)
key="benchmark $version rev1 $compiler"
if ! up_to_date benchmark "$key"; then
  echo "cross-deps: building Google Benchmark $version"
  fetch_source benchmark "$version"
  # Debian's rules give the version that upstream reads from git.
  cross_build "$(source_dir benchmark)" benchmark -DGIT_VERSION="${version%-*}" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_INSTALL_DOCS=OFF \
    -DBENCHMARK_ENABLE_LTO=OFF
  rm -rf "$work/src-benchmark"
  stamp benchmark "$key"
fi
# zlib: its library sources compiled as they are into the plain static libz.a that
# find_package(ZLIB) takes (Debian's source has no makefile for mingw).
version=$(package_version zlib1g-dev)
key="zlib $version rev1 $compiler"
if ! up_to_date zlib "$key"; then
  echo "cross-deps: building zlib $version"
  fetch_source zlib "$version"
  src=$(source_dir zlib)
  run_logged "$work/zlib-build.log" sh -c "cd '$src' && for f in adler32 compress crc32 deflate gzclose \
    gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do \
    $triplet-gcc-posix -O2 -c \$f.c -o \$f.o || exit 1; done && $triplet-ar rcs libz.a *.o"
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  cp "$src/libz.a" "$prefix/lib/"
  rm -rf "$work/src-zlib"
  stamp zlib "$key"
fi

# libxlsxwriter, after zlib (a new zlib rebuilds it too).
version=$(package_version libxlsxwriter-dev)
key="xlsxwriter $version rev1 $compiler $(cat "$prefix/stamps/zlib")"
if ! up_to_date xlsxwriter "$key"; then
  echo "cross-deps: building libxlsxwriter $version"
  fetch_source libxlsxwriter "$version"
  cross_build "$(source_dir libxlsxwriter)" xlsxwriter -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
    -DUSE_SYSTEM_MINIZIP=OFF -DZLIB_ROOT="$prefix"
  rm -rf "$work/src-libxlsxwriter"
  stamp xlsxwriter "$key"
fi
rm -rf "$work/apt" "$work"/src-*
echo "cross-deps: ready in $prefix"
