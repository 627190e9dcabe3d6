#!/usr/bin/env bash
# Regenerates the attribution texts <key>.txt of this folder from the Debian
# packages that ship each component: their /usr/share/doc/<package>/copyright
# files, with the common licence texts they refer to appended where the
# component's licence lives there. Packages that are not installed are
# fetched with `apt-get download` and unpacked into a temporary folder; the
# Euler Math notice is read from the font file itself, as the texlive
# copyright file does not carry it. Run it after a package upgrade and commit
# the changed texts.
set -euo pipefail
cd "$(dirname "$0")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The copyright file of a package, installed or fetched.
copyright() {
  local p=$1
  if [[ -f /usr/share/doc/$p/copyright ]]; then
    echo "/usr/share/doc/$p/copyright"
    return
  fi
  if [[ ! -d $work/$p ]]; then
    (cd "$work" && apt-get download -qq "$p" 2>/dev/null)
    mkdir -p "$work/$p"
    dpkg-deb -x "$work"/"${p}"_*.deb "$work/$p"
  fi
  echo "$work/$p/usr/share/doc/$p/copyright"
}

version() {
  local v
  v=$(dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true)
  [[ -n $v ]] || v=$(apt-cache show "$1" | sed -n 's/^Version: //p' | head -1)
  echo "$v"
}

# write KEY "PACKAGE [PACKAGE...]" [COMMON-LICENCE...]
write() {
  local key=$1 packages=$2
  shift 2
  {
    for p in $packages; do
      echo "From the Debian package $p $(version "$p") (/usr/share/doc/$p/copyright):"
      echo
      cat "$(copyright "$p")"
      echo
    done
    for l in "$@"; do
      echo "The text of /usr/share/common-licenses/$l:"
      echo
      cat "/usr/share/common-licenses/$l"
      echo
    done
  } >"$key.txt"
}

# Boost's copyright file covers every library of Boost (2 MB); its header and
# the Boost Software License stanza are what applies to the headers we use.
write_boost() {
  local p=libboost-math1.74-dev f
  f=$(copyright "$p")
  {
    echo "From the Debian package $p $(version "$p") (/usr/share/doc/$p/copyright), its header and the licence of Boost:"
    echo
    sed -n '1,3p' "$f"
    echo
    # The stand-alone stanza of the licence text, not a Files stanza naming it.
    awk -v RS= '/^License: BSL-1.0\n Boost Software License/ {print; exit}' "$f"
  } >boost.txt
}

write_euler() {
  local p=texlive-fonts-extra
  (cd "$work" && apt-get download -qq "$p" 2>/dev/null)
  dpkg-deb --fsys-tarfile "$work"/${p}_*.deb |
    tar -x -C "$work" --wildcards '*/euler-math/Euler-Math.otf'
  {
    echo "From the Debian package $p $(version "$p"), the notice inside"
    echo "/usr/share/texlive/texmf-dist/fonts/opentype/public/euler-math/Euler-Math.otf:"
    echo
    python3 - "$(find "$work" -name Euler-Math.otf)" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
names = {}
for i in range(struct.unpack('>H', data[4:6])[0]):
    tag, _, off, _ = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
    if tag != b'name':
        continue
    _, count, strings = struct.unpack('>HHH', data[off:off + 6])
    for j in range(count):
        plat, _, _, nid, length, o = struct.unpack('>HHHHHH', data[off + 6 + 12 * j:off + 18 + 12 * j])
        if plat == 3:
            start = off + strings + o
            names[nid] = data[start:start + length].decode('utf-16-be')
print(names[0])
print()
print(names[13].rstrip())
PY
  } >font-euler.txt
}

write intel-decimalfp libintelrdfpmath-dev
write_boost
write font-katex fonts-katex
write font-cmu fonts-cmu
write_euler
write tango-icon-theme tango-icon-theme
write qt "libqt5core5a libqt5svg5 qttools5-dev" LGPL-3
write freetype libfreetype6
write harfbuzz libharfbuzz0b
write graphite libgraphite2-3
write libpng libpng16-16
write zlib zlib1g
write pcre2 libpcre2-16-0
write double-conversion libdouble-conversion3
write libb2 libb2-1
write md4c libmd4c0
write icu libicu72
write glib libglib2.0-0 LGPL-2.1
write brotli libbrotli1
write bzip2 libbz2-1.0
write zstd libzstd1
write gcc-runtime libgcc-s1 GPL-3
# The toolchain's standard library, the colour conversion and the libraries
# of lib/util.
write libstdc++ libstdc++6 GPL-3
write hsluv python3-hsluv
write re2 libre2-9
write nlohmann-json nlohmann-json3-dev
# What the Qt libraries and the X11 platform plugin load on Linux.
write glibc libc6 LGPL-2.1
write x11 libx11-6
write xcb libxcb1
write xau libxau6
write xdmcp libxdmcp6
write xcb-util "libxcb-util1 libxcb-icccm4 libxcb-image0 libxcb-keysyms1 libxcb-render-util0"
write xkbcommon libxkbcommon0
write xrender libxrender1
write sm-ice "libsm6 libice6"
write fontconfig libfontconfig1
write expat libexpat1
write dbus libdbus-1-3
write systemd libsystemd0 LGPL-2.1
write libcap libcap2
write gcrypt "libgcrypt20 libgpg-error0" LGPL-2.1
write lz4 liblz4-1
write xz liblzma5
write util-linux libuuid1
write libglvnd libgl1
write libbsd libbsd0
write libmd libmd0
