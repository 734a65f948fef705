#!/usr/bin/env bash
# Installs the game into a scratch root as `cmake --install` does, checks
# what a desktop needs to find it there, then builds the Debian package and
# checks that it holds the same files and names its dependencies.
#   check_install.sh BUILD_DIR
set -u
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

root=$scratch/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install"

[[ -x $root/usr/games/korvandel ]] || fail "no program in usr/games"
entry=$root/usr/share/applications/korvandel.desktop
if [[ -f $entry ]]; then
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the desktop entry does not validate"
  fi
  grep -qx 'Exec=korvandel' "$entry" || fail "the desktop entry does not start korvandel"
  grep -qx 'Icon=korvandel' "$entry" || fail "the desktop entry names another icon"
  grep -q '^Categories=.*Game;' "$entry" || fail "the desktop entry is not in the games menu"
else
  fail "no desktop entry"
fi

# Each icon a PNG of its own size: width and height from the header.
for size in 16 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/korvandel.png
  if [[ ! -f $icon ]]; then fail "no ${size}x${size} icon"; continue; fi
  read -r -a b < <(od -An -tu1 -j16 -N8 "$icon")
  w=$(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] ))
  h=$(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))
  [[ $w -eq $size && $h -eq $size ]] || fail "the ${size}x${size} icon is ${w}x${h}"
done

# The installed program starts, finds its libraries, and says what it needs.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$root/usr/games/korvandel" 2>&1)
status=$?
[[ $status -eq 1 && $out == *display* ]] || fail "the installed program without a display: $status, $out"

# What a distribution asks beside the program: its manual page, its
# copyright and changelog, and its description for software centres, valid
# to AppStream's own checker.
for doc in usr/share/man/man6/korvandel.6.gz usr/share/doc/korvandel/copyright \
  usr/share/doc/korvandel/changelog.gz; do
  [[ -f $root/$doc ]] || fail "no $doc"
done
metainfo=$root/usr/share/metainfo/org.example.korvandel.metainfo.xml
if [[ -f $metainfo ]]; then
  appstreamcli validate --no-net --pedantic "$metainfo" >"$scratch/appstream.log" 2>&1 ||
    fail "the metainfo does not validate: $(cat "$scratch/appstream.log")"
else
  fail "no metainfo in usr/share/metainfo"
fi

# The package: the same files, and the packages it needs named. CPack's
# Debian generator runs file and dpkg-shlibdeps to find the libraries.
command -v file >/dev/null || fail "no file program, which cpack runs"
command -v dpkg-shlibdeps >/dev/null || fail "no dpkg-shlibdeps, which cpack runs"
cpack --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >/dev/null 2>&1 || fail "cpack"
deb=$(ls "$scratch"/pkg/korvandel_*.deb 2>/dev/null | head -1)
if [[ -n $deb ]]; then
  depends=$(dpkg-deb -f "$deb" Depends)
  for need in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libpng16-16 fonts-open-sans; do
    [[ $depends == *"$need"* ]] || fail "the package does not depend on $need: $depends"
  done
  [[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "the package is not in the games section"
  dpkg-deb -x "$deb" "$scratch/unpacked" || fail "dpkg-deb -x"
  installed=$(cd "$root" && find . -type f | sort)
  packaged=$(cd "$scratch/unpacked" && find . -type f | sort)
  [[ $installed == "$packaged" ]] || fail "the package's files differ from the install: $packaged"
  # Debian's own checker: no error, no warning, not even a note (its hardening
  # and its sections among them; the pedantic and experimental ones aside).
  lintian --fail-on error,warning,info --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
    fail "lintian finds fault with the package: $(grep -v 'root privileges' "$scratch/lintian.log")"
else
  fail "no package made"
fi

# Every entry's permissions, installed and packaged by a builder whose umask
# opens everything to everyone or closes it to all others: folders 0755,
# files 0644, programs 0755.
for mask in 000 077; do
  into=$scratch/umask-$mask
  (
    umask $mask
    DESTDIR=$into/root cmake --install "$build" --prefix /usr >/dev/null &&
      cpack --config "$build/CPackConfig.cmake" -B "$into/pkg" >/dev/null 2>&1
  ) || fail "install and package under umask $mask"
  bad=$(cd "$into/root" && find usr \( \( -type d ! -perm 0755 \) -o \
          \( -type f ! -perm 0644 ! -perm 0755 \) -o \( ! -type d ! -type f \) \) -printf '%m %p\n')
  [[ -z $bad ]] || fail "under umask $mask, installed with other permissions: $bad"
  deb=$(ls "$into"/pkg/korvandel_*.deb 2>/dev/null | head -1)
  if [[ -n $deb ]]; then
    bad=$(dpkg-deb -c "$deb" | awk '$1 != "drwxr-xr-x" && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x"')
    [[ -z $bad ]] || fail "under umask $mask, packaged with other permissions: $bad"
    [[ $(dpkg-deb -c "$deb" | grep -c '^d') -gt 10 ]] || fail "under umask $mask, no folders packaged"
  else
    fail "no package made under umask $mask"
  fi
done

[[ $failed -eq 0 ]] && echo "installs and packages as a desktop expects"
exit $failed
