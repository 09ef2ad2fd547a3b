#!/usr/bin/env bash
# Builds the third-party libraries of the 64-bit Windows build once, with Debian's MinGW-w64,
# into a cache folder outside the source tree, and prints that folder as the last line:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DZELVO_WINDOWS_DEPS="$(scripts/windows-deps.sh)"
#
# The folder is named after a hash of this script and the versions of the Debian packages the
# libraries and compilers come from, so a changed recipe or a Debian update builds a new one,
# while every clone at the same commit shares the same folder. A complete folder has a stamp
# file; with it the script only prints the path.
#
# What the folder holds:
#   bin/wx-config         wxWidgets 3.2 (MSW, static, release, unicode; core and base only)
#   lib/, include/        wxWidgets, libjpeg-turbo, GoogleTest and GoogleMock (all static)
#   lib/cmake/GTest       so find_package(GTest) works in the cross build
#   include-host/         copies of the header-only CLI11 and nlohmann-json from Debian
#   share/cmake/          their CMake package files, pointing at include-host
#   build-times.txt       seconds each step took
#
# Needs the packages and the deb-src entry that "scripts/setup.sh --windows" installs.
set -euo pipefail

scriptDir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
toolchain="$scriptDir/../cmake/mingw-w64-x86_64.cmake"
triplet=x86_64-w64-mingw32
jobs=2

cacheRoot="${ZELVO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zelvo-config/windows}"

log() { echo "windows-deps: $*" >&2; }
die() {
  log "$*"
  exit 1
}

# The version apt-get source would fetch; empty when no deb-src entry lists the package.
SourceVersion() {
  apt-get source --print-uris "$1" 2>/dev/null |
    sed -n "s/^'[^']*' $1_\([^ ]*\)\.dsc .*/\1/p" | head -n 1
}

InstalledVersion() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true
}

TimeStep() {
  local name="$1" start
  shift
  start=$(date +%s)
  log "step $name"
  "$@"
  echo "$name $(($(date +%s) - start)) s" >>"$prefix/build-times.txt"
}

FetchSource() {
  local package="$1" into="$2"
  mkdir -p "$work/src"
  # The candidate apt-get picks is the version SourceVersion saw, which is part of the key.
  (cd "$work/src" && apt-get source -qq "$package" >&2)
  local dir
  dir="$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "${package}-*" | head -n 1)"
  [ -n "$dir" ] || die "apt-get source $package left no source folder"
  mv "$dir" "$into"
}

BuildJpeg() {
  FetchSource libjpeg-turbo "$work/libjpeg-turbo"
  # The SIMD code is assembled with nasm for win64, as libjpeg-turbo's own Windows builds do.
  cmake -S "$work/libjpeg-turbo" -B "$work/libjpeg-turbo-build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON \
    -DCMAKE_ASM_NASM_COMPILER=nasm >&2
  cmake --build "$work/libjpeg-turbo-build" -j "$jobs" >&2
  cmake --install "$work/libjpeg-turbo-build" >&2
  # Only the library and its headers: the command-line tools and docs are of no use here.
  rm -rf "$prefix/bin/"*.exe "$prefix/share/doc" "$prefix/share/man"
}

BuildWx() {
  FetchSource wxwidgets3.2 "$work/wxwidgets"
  mkdir -p "$work/wxwidgets-build"
  # Only what the configurator window uses: the core and base libraries, images from JPEG
  # (the picture window) and SVG bitmaps through NanoSVG. zlib comes from Debian's MinGW
  # package and libjpeg from the step before; PNG, TIFF and expat are left out, and with PNG
  # goes wxSVGFileDC, which needs it.
  (cd "$work/wxwidgets-build" &&
    "$work/wxwidgets/configure" --host="$triplet" --build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)" \
      --prefix="$prefix" \
      CC="$triplet-gcc-posix" CXX="$triplet-g++-posix" \
      CFLAGS=-O2 CXXFLAGS=-O2 \
      CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
      --with-msw --disable-shared --enable-unicode --disable-debug --enable-optimise --enable-pch \
      --without-subdirs --disable-tests \
      --with-zlib=sys --with-libjpeg=sys --with-regex=builtin --with-nanosvg \
      --without-libpng --without-libtiff --without-expat --without-liblzma \
      --without-libcurl --without-libmspack --without-opengl \
      --disable-svg --disable-xrc --disable-html --disable-htmlhelp \
      --disable-aui --disable-propgrid --disable-ribbon --disable-richtext --disable-stc \
      --disable-webview --disable-mediactrl --disable-sockets --disable-webrequest >&2)
  # Only the libraries the programs link (core and base, with the built-in regex): a static
  # multilib build would make the network, "advanced" and QA libraries too, which nothing here
  # uses. With --enable-pch each library's sources share one precompiled wx/wxprec.h (windows.h
  # and the wx headers), which they are written for.
  local onlyLinked=(__netlib___depname= __advlib___depname= __qalib___depname=
    __install_netlib___depname= __install_advlib___depname= __install_qalib___depname=)
  make -C "$work/wxwidgets-build" -j "$jobs" "${onlyLinked[@]}" >&2
  make -C "$work/wxwidgets-build" install "${onlyLinked[@]}" >&2
  rm -rf "$prefix/share/locale"
}

BuildGTest() {
  cmake -S /usr/src/googletest -B "$work/googletest-build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON >&2
  cmake --build "$work/googletest-build" -j "$jobs" >&2
  cmake --install "$work/googletest-build" >&2
}

CopyHostHeaders() {
  # Copies, not links or -I/usr/include: the cross build must never see the machine's headers.
  mkdir -p "$prefix/include-host"
  cp -a /usr/include/CLI /usr/include/nlohmann "$prefix/include-host/"
  # Debian's CMake package files for them, pointed at those copies, so find_package finds them
  # under the cross build's root path.
  local package file
  for package in CLI11 nlohmann_json; do
    mkdir -p "$prefix/share/cmake/$package"
    for file in /usr/share/cmake/"$package"/*.cmake; do
      sed 's|${_IMPORT_PREFIX}/include|${_IMPORT_PREFIX}/include-host|g' "$file" \
        >"$prefix/share/cmake/$package/$(basename "$file")"
    done
  done
}

Main() {
  local wxVersion jpegVersion versions version key prefix stamp work
  wxVersion="$(SourceVersion wxwidgets3.2)"
  jpegVersion="$(SourceVersion libjpeg-turbo)"
  [ -n "$wxVersion" ] && [ -n "$jpegVersion" ] ||
    die "no source package for wxwidgets3.2 or libjpeg-turbo; run scripts/setup.sh --windows"

  versions="wxwidgets3.2=$wxVersion"$'\n'"libjpeg-turbo=$jpegVersion"
  for pkg in googletest libz-mingw-w64-dev g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
    libcli11-dev nlohmann-json3-dev; do
    version="$(InstalledVersion "$pkg")"
    [ -n "$version" ] || die "$pkg is not installed; run scripts/setup.sh --windows"
    versions+=$'\n'"$pkg=$version"
  done

  # The toolchain file is left out of the key: it only names the compilers, whose version is in
  # the list, and its settings for linking programs do not reach static libraries.
  key="$( {
    cat "${BASH_SOURCE[0]}"
    echo "$versions"
  } | sha256sum | cut -c1-12)"
  prefix="$cacheRoot/$key"
  stamp="$prefix/.complete"

  if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
  fi

  mkdir -p "$cacheRoot"
  # Two builds started at once (say from two clones) must not write the same folder.
  exec 9>"$cacheRoot/.lock-$key"
  flock 9
  if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
  fi

  work="$cacheRoot/build-$key"
  rm -rf "$prefix" "$work"
  mkdir -p "$prefix" "$work"
  # Some install rules resolve relative folders against the current one; keep that in the cache.
  cd "$work"
  log "building into $prefix (work folder $work)"
  echo "$versions" >"$prefix/versions.txt"
  : >"$prefix/build-times.txt"

  TimeStep jpeg BuildJpeg
  TimeStep wx BuildWx
  TimeStep gtest BuildGTest
  TimeStep headers CopyHostHeaders

  [ -x "$prefix/bin/wx-config" ] || die "wx-config was not installed"
  rm -rf "$work"
  touch "$stamp"
  log "build times:"
  sed 's/^/  /' "$prefix/build-times.txt" >&2
  echo "$prefix"
}

# Everything runs from a function, so bash has read the whole file before the long build
# starts and an edit to it meanwhile cannot change what runs.
Main "$@"
exit
