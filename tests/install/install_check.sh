#!/usr/bin/env bash
# Installs a build into a temporary DESTDIR and checks what lands where: the
# program among the games, the manual page in section 6, the plugin files by
# which GUIs find the engine, and the README. Then runs the installed
# program, renders the manual page with man's warnings on, and uninstalls.
#   install_check.sh BUILD-DIR PREFIX VERSION SIGNATURES SOURCE-DIR
set -u
build=$1
prefix=$2
version=$3
signatures=$4
source=$5
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
root="$stage$prefix"

# 1. The install itself.
if ! log=$(DESTDIR="$stage" cmake --install "$build" 2>&1); then
  echo "$log"
  fail "cmake --install"
  exit 1
fi

# 2. The files, and nothing else.
program="$root/games/vadav-talvo"
expected=$(printf '%s\n' games/vadav-talvo share/man/man6/vadav-talvo.6 \
  share/games/plugins/xboard/vadav-talvo.eng share/games/plugins/uci/vadav-talvo.eng \
  share/doc/vadav-talvo/README.md | sort)
found=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
if [ "$found" = "$expected" ]; then ok "installed files"; else fail "installed files: $(echo $found)"; fi
[ -x "$program" ] && ok "program is executable" || fail "$program is not executable"
for protocol in xboard uci; do
  eng="$root/share/games/plugins/$protocol/vadav-talvo.eng"
  want=$(printf 'plugin spec 0.0\n%s\nchess' "$prefix/games/vadav-talvo")
  if [ "$(cat "$eng" 2>/dev/null)" = "$want" ]; then ok "$protocol plugin file"; else fail "$protocol plugin file: $(cat "$eng" 2>&1)"; fi
done

# 3. The installed program.
got=$("$program" --version 2>&1)
[ "$got" = "Vadav-Talvo $version" ] && ok "--version" || fail "--version printed '$got'"
depth=5
want=$(awk -v d="$depth" '$1 == d && $2 ~ /^[0-9]+$/ { print $2 }' "$signatures")
[ -n "$want" ] || fail "$signatures lists no count for depth $depth"
last=$("$program" bench "$depth" 2>/dev/null | tail -n 1)
if [[ "$last" =~ ^([0-9]+)\ nodes\ ([0-9]+)\ nps$ ]] && [ "${BASH_REMATCH[1]}" = "$want" ]; then
  ok "bench $depth: $last"
else
  fail "bench $depth: last line '$last', expected '$want nodes <nps> nps'"
fi

# 4. The manual page renders without a warning.
page="$root/share/man/man6/vadav-talvo.6"
if command -v man >/dev/null 2>&1; then
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$work/man.err")
  status=$?
  if [ "$status" = 0 ] && [ ! -s "$work/man.err" ] && grep -q 'perft \[--divide\] depth' <<<"$text"; then
    ok "man page renders ($(wc -l <<<"$text") lines)"
  else
    fail "man page: status $status; $(cat "$work/man.err")"
  fi
else
  echo "skip man page: man is not installed (packages man-db and groff-base)"
fi

# 5. Uninstalling leaves no file behind, nor the engine's own folder.
if DESTDIR="$stage" cmake -DMANIFEST="$build/install_manifest.txt" -P "$source/cmake/uninstall.cmake" >/dev/null; then
  left=$(cd "$stage" && find . \( -type f -o -name vadav-talvo \) -print)
  [ -z "$left" ] && ok "uninstall" || fail "uninstall left: $left"
else
  fail "uninstall script"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
