#!/bin/sh
# Builds the Debian package of wireview with Debian's own tools: a Release
# build (build-deb/), `cmake --install --strip` into a staging tree under
# /usr, compressed manual pages, copyright and changelog, the library
# dependencies from dpkg-shlibdeps, dpkg-deb; then lintian, when installed,
# reports on the package and the script fails on its errors.
#
#   tools/make-deb.sh [OUTDIR]      writes OUTDIR/wireview_VERSION_ARCH.deb
#                                   (default build-deb/), prints its path last
#
# WIREVIEW_DEB_BUILD=DIR packages the programs of an existing build tree as
# they are (the package test uses the test build). Otherwise the hardened
# Release build goes to WIREVIEW_DEB_RELEASE_DIR (default
# build-deb/release). DEBFULLNAME and DEBEMAIL
# name the maintainer.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT=${1:-build-deb}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

if [ -n "$WIREVIEW_DEB_BUILD" ]; then
  BUILD=$(cd "$WIREVIEW_DEB_BUILD" && pwd)
  [ -f "$BUILD/CMakeCache.txt" ] || { echo "make-deb: $BUILD is no build tree" >&2; exit 1; }
else
  tools/install-deps --deb >&2
  BUILD=${WIREVIEW_DEB_RELEASE_DIR:-$ROOT/build-deb/release}
  # Hardened as Debian builds its packages: dpkg-buildflags gives the
  # flags (-fstack-protector-strong, -D_FORTIFY_SOURCE=2, -Wl,-z,relro and,
  # with hardening=+all, -Wl,-z,now).
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
  CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS)
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
  cmake --build "$BUILD" --target wireview dxf2wire wireview-class -j"$(nproc)" >&2
fi

VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
ARCH=$(dpkg --print-architecture)
MAINTAINER="${DEBFULLNAME:-wireview developers} <${DEBEMAIL:-wireview@example.org}>"
# The changelog's date: the last commit's, so that a rebuild of the same tree
# gives the same package.
EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH=$EPOCH

WORK=$(mktemp -d "${TMPDIR:-/tmp}/wireview-deb.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# The staging tree sits where dpkg-shlibdeps expects a package's files.
STAGE=$WORK/src/debian/wireview
umask 022
# Only the programs and their files: the test build's other rules are not
# run (cmake --install installs what cmake/install.cmake names).
DESTDIR=$STAGE cmake --install "$BUILD" --prefix /usr --strip >/dev/null
if [ ! -x "$STAGE/usr/bin/wireview" ] || [ ! -d "$STAGE/usr/share/man/man1" ]; then
  echo "make-deb: $BUILD installs no programs or man pages (configure it again)" >&2
  exit 1
fi

DOC=$STAGE/usr/share/doc/wireview
mkdir -p "$DOC"
sed "s/@YEAR@/$(date -u -d "@$EPOCH" +%Y)/" tools/deb/copyright > "$DOC/copyright"
{
  echo "wireview ($VERSION) unstable; urgency=medium"
  echo
  echo "  * Package built from the wireview source tree."
  echo
  echo " -- $MAINTAINER  $(date -R -u -d "@$EPOCH")"
} > "$WORK/changelog"
gzip -9n -c "$WORK/changelog" > "$DOC/changelog.gz"
for page in "$STAGE"/usr/share/man/man*/*.[0-9]; do
  gzip -9n "$page"
done
find "$STAGE" -exec touch -h -d "@$EPOCH" {} +

# dpkg-shlibdeps reads debian/control of a source tree (a minimal one) and
# finds the package's root by its DEBIAN folder.
mkdir -p "$STAGE/DEBIAN"
printf 'Source: wireview\n\nPackage: wireview\nArchitecture: any\n' > "$WORK/src/debian/control"
# The class server, when the build tree has it.
CLASS_SERVER=""
[ -x "$STAGE/usr/bin/wireview-class" ] && CLASS_SERVER=-edebian/wireview/usr/bin/wireview-class
SHLIBS=$(cd "$WORK/src" && dpkg-shlibdeps -O -edebian/wireview/usr/bin/wireview \
  -edebian/wireview/usr/bin/dxf2wire $CLASS_SERVER | sed -n 's/^shlibs:Depends=//p')
# The drawings (P, --export to PDF and PNG) need the Japanese vector font;
# the screens' bitmap glyphs are carried in the programs.
DEPENDS="$SHLIBS, fonts-ipaexfont-gothic"

SIZE=$(du -sk --apparent-size "$STAGE/usr" | cut -f1)
sed -e "s/@VERSION@/$VERSION/" -e "s/@ARCH@/$ARCH/" -e "s/@SIZE@/$SIZE/" \
  -e "s/@MAINTAINER@/$MAINTAINER/" -e "s/@DEPENDS@/$DEPENDS/" \
  tools/deb/control.in > "$STAGE/DEBIAN/control"
(cd "$STAGE" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$STAGE/DEBIAN/md5sums"
chmod 0644 "$STAGE/DEBIAN/control" "$STAGE/DEBIAN/md5sums"

DEB=$OUT/wireview_${VERSION}_$ARCH.deb
dpkg-deb --root-owner-group -Zxz --build "$STAGE" "$DEB" >&2
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$DEB" >&2
else
  echo "make-deb: lintian is not installed; the package is not checked" >&2
fi
echo "$DEB"
