#!/usr/bin/env bash
# Speed and memory figures of a release build, and its search signature.
#
#   tools/bench.sh [--analysis SECONDS] [BUILD]
#       perft 6 from the start position (leaves per second), the search bench
#       (signature, nodes per second, peak memory), the time from start-up to
#       the feature line (median of 20), and the peak memory of the program
#       in an analysis of SECONDS (default 60).
#   tools/bench.sh --check [BUILD]
#       only bench 6 and its signature.
#   tools/bench.sh --sjeng [--runs N] [BUILD]
#       side by side with Debian's sjeng (installed when missing): perft 6
#       from the start position by BUILD and by sjeng in turn, N times, with
#       both medians and the median of the pairwise ratios BUILD/sjeng.
#   tools/bench.sh --vs OTHER [--runs N] [BUILD]
#       side by side: perft 6 and bench 6 of BUILD and OTHER in turn, N times
#       (default 5), with the medians and the median of the pairwise ratios
#       BUILD/OTHER. OTHER is a build folder or a git revision, which is then
#       built in build-rev-<revision>/; its program must have the bench and
#       perft commands. Signatures and counts must agree.
# BUILD defaults to build/, made by `make build`. Perft and bench run as the
# program's own commands, `vadav-talvo perft 6 FEN` and `vadav-talvo bench 6`.
# The exit status is 1 when the bench 6 signature of BUILD differs from
# tools/bench-signature.txt, when perft 6 miscounts, or when the two sides
# of --vs disagree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

vs=""
runs=5
analysis=60
check=0
sjeng=0
while [ $# -gt 0 ]; do
  case "$1" in
    --vs) vs=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --analysis) analysis=$2; shift 2 ;;
    --check) check=1; shift ;;
    --sjeng) sjeng=1; shift ;;
    -h|--help) sed -n '2,25p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
build=${1:-build}
start_fen="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
# Perft 6 from the start position with queen promotions only.
perft6=119060324
signatures="$root/tools/bench-signature.txt"
expected=$(awk '$1 == 6 && $2 ~ /^[0-9]+$/ { print $2 }' "$signatures")
[ -n "$expected" ] || { echo "bench.sh: $signatures lists no count for depth 6" >&2; exit 2; }
failed=0
# Compares a bench 6 node count with the signature file.
check_signature() {
  if [ "$1" != "$expected" ]; then
    echo "bench.sh: signature mismatch: $2 searched $1 nodes at depth 6, $signatures expects $expected" >&2
    failed=1
  fi
}
check_perft() {
  if [ "$1" != "$perft6" ]; then
    echo "bench.sh: perft 6 of $2 counts $1 leaves, expected $perft6" >&2
    failed=1
  fi
}
nodes_of() { awk -F: '/Nodes searched/ { gsub(/ /, "", $2); print $2 }'; }
[ -x "$build/vadav-talvo" ] || { echo "bench.sh: $build/vadav-talvo is missing (make build)" >&2; exit 2; }

# Runs a command: its wall and user seconds land in t_wall and t_user, its output in out.
scratch=$(mktemp)
trap 'rm -rf "$scratch" "$scratch".*' EXIT
timed() {
  local times
  times=$( { TIMEFORMAT='%R %U'; time "$@" >"$scratch" 2>&1; } 2>&1 )
  read -r t_wall t_user <<<"$times"
  out=$(cat "$scratch")
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

if [ "$check" = 1 ]; then
  timed "$build/vadav-talvo" bench 6
  echo "$out" | tail -n 5
  check_signature "$(echo "$out" | nodes_of)" "$build"
  exit "$failed"
fi

if [ "$sjeng" = 1 ]; then
  sjeng_bin=/usr/games/sjeng
  if [ ! -x "$sjeng_bin" ]; then
    echo "bench.sh: installing sjeng" >&2
    sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get install -y sjeng >/dev/null
  fi
  # sjeng reads its commands from standard input and may write files where
  # it runs: it gets a scratch folder, and a time bound so it cannot linger.
  printf 'perft 6\nquit\n' > "$scratch.in"
  mkdir -p "$scratch.dir"
  echo "A = $build/vadav-talvo, B = $sjeng_bin; perft 6 from the start position, $runs runs each, in turn"
  : > "$scratch.pairs"
  for i in $(seq "$runs"); do
    timed "$build/vadav-talvo" perft 6 "$start_fen"
    aw=$t_wall au=$t_user al=$(echo "$out" | tail -n 1)
    timed sh -c 'cd "$1" && exec timeout 600 "$2" < "$3"' sh "$scratch.dir" "$sjeng_bin" "$scratch.in"
    bl=$(echo "$out" | awk '/Raw nodes for depth 6/ { print $NF }')
    echo "$i $aw $au $al $t_wall $t_user $bl" >> "$scratch.pairs"
  done
  awk '{ printf "  run %d: A %.2f s wall %.2f s user %s leaves, B %.2f s wall %.2f s user %s leaves\n", $1, $2, $3, $4, $5, $6, $7 }' "$scratch.pairs"
  m() { awk -v c="$1" '{ print $c }' "$scratch.pairs" | median; }
  r() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$scratch.pairs" | median; }
  awk -v aw="$(m 2)" -v au="$(m 3)" -v bw="$(m 5)" -v bu="$(m 6)" -v l="$perft6" 'BEGIN {
    printf "perft 6 median wall: A %.2f s (%.1f M leaves/s), B %.2f s (%.1f M leaves/s)\n", aw, l / aw / 1e6, bw, l / bw / 1e6
    printf "perft 6 median user: A %.2f s, B %.2f s\n", au, bu }'
  echo "median of pairwise ratios A/B: wall $(r 2 5), user $(r 3 6)"
  while read -r _ _ _ al _ _ bl; do
    check_perft "$al" "$build"
    [ "$bl" = "$perft6" ] || { echo "bench.sh: sjeng counted '$bl' leaves, expected $perft6" >&2; failed=1; }
  done < "$scratch.pairs"
  exit "$failed"
fi

if [ -z "$vs" ]; then
  timed "$build/vadav-talvo" perft 6 "$start_fen"
  leaves=$(echo "$out" | tail -n 1)
  awk -v l="$leaves" -v w="$t_wall" 'BEGIN { printf "perft 6: %d leaves in %.2f s, %.1f M leaves/s\n", l, w, l / w / 1e6 }'
  check_perft "$leaves" "$build"
  timed "$build/vadav-talvo" bench 6
  echo "$out" | tail -n 5
  check_signature "$(echo "$out" | nodes_of)" "$build"
  python3 - "$build/vadav-talvo" "$analysis" <<'PY'
import statistics, subprocess, sys, time
engine, seconds = sys.argv[1], int(sys.argv[2])

def start():
    return subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)

delays = []
for _ in range(20):
    began = time.monotonic()
    p = start()
    p.stdin.write(b"xboard\nprotover 2\n")
    for line in p.stdout:
        if line.startswith(b"feature "):
            delays.append((time.monotonic() - began) * 1000)
            break
    p.stdin.write(b"quit\n")
    p.stdin.close()
    p.wait()
print("start-up to feature line: median %.1f ms, max %.1f ms (20 starts)" % (statistics.median(delays), max(delays)))

p = start()
p.stdin.write(b"xboard\nprotover 2\npost\nanalyze\n")
time.sleep(seconds)
with open("/proc/%d/status" % p.pid) as status:
    peak = next(int(l.split()[1]) for l in status if l.startswith("VmHWM:"))
p.stdin.write(b"exit\nquit\n")
p.stdin.close()
p.stdout.read()
p.wait()
print("peak memory in a %d s analysis: %.1f MiB" % (seconds, peak / 1024))
PY
  exit "$failed"
fi

# Side by side.
other=$vs
if [ ! -x "$other/vadav-talvo" ]; then
  rev=$(git rev-parse --short "$vs") || { echo "bench.sh: $vs is neither a build folder nor a revision" >&2; exit 2; }
  other="$root/build-rev-$rev"
  if [ ! -x "$other/vadav-talvo" ]; then
    src=$(mktemp -d)
    git worktree add --detach "$src" "$rev" >/dev/null
    cmake -S "$src" -B "$other" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$other" --target vadav-talvo -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
    git worktree remove --force "$src"
  fi
fi
echo "A = $build, B = $other; $runs runs each, in turn"
: > "$scratch.pairs"
for i in $(seq "$runs"); do
  for side in A B; do
    dir=$build; [ "$side" = B ] && dir=$other
    timed "$dir/vadav-talvo" perft 6 "$start_fen"
    pw=$t_wall pu=$t_user
    pl=$(echo "$out" | tail -n 1)
    timed "$dir/vadav-talvo" bench 6
    bn=$(echo "$out" | nodes_of)
    echo "$i $side $pw $pu $pl $t_wall $t_user $bn" >> "$scratch.pairs"
  done
done
awk '
  { key = $1; if ($2 == "A") { pa[key] = $3; ba[key] = $6; bua[key] = $7; la = $5; na = $8 }
    else { pb[key] = $3; bb[key] = $6; bub[key] = $7; lb = $5; nb = $8 } }
  END {
    if (la != lb) printf "perft counts differ: %s against %s\n", la, lb
    if (na != nb) printf "bench signatures differ: %s against %s\n", na, nb
    for (k in pa) print "ratio", pa[k] / pb[k], ba[k] / bb[k], bua[k] / bub[k] > "/dev/stderr"
    printf "perft 6 leaves %s (A) %s (B); bench signature %s (A) %s (B)\n", la, lb, na, nb
  }' "$scratch.pairs" 2>"$scratch.ratios"
col() { awk -v s="$1" -v c="$2" '$2 == s { print $c }' "$scratch.pairs" | median; }
pa=$(col A 3); pb=$(col B 3); ba=$(col A 6); bb=$(col B 6)
leaves=$(awk '$2 == "A" { print $5; exit }' "$scratch.pairs")
awk -v l="$leaves" -v a="$pa" -v b="$pb" 'BEGIN { printf "perft 6 wall s, median: A %.2f (%.1f M leaves/s), B %.2f (%.1f M leaves/s)\n", a, l / a / 1e6, b, l / b / 1e6 }'
echo "bench 6 wall s, median: A $ba, B $bb"
echo "median of pairwise ratios A/B: perft wall $(awk '{ print $2 }' "$scratch.ratios" | median), bench wall $(awk '{ print $3 }' "$scratch.ratios" | median), bench user $(awk '{ print $4 }' "$scratch.ratios" | median)"
# Every run of either side must give the same counts, and A's must be the
# recorded ones.
if [ "$(awk '{ print $5, $8 }' "$scratch.pairs" | sort -u | wc -l)" != 1 ]; then
  echo "bench.sh: the runs disagree (run, side, perft leaves, bench nodes):" >&2
  awk '{ print "  " $1, $2, $5, $8 }' "$scratch.pairs" >&2
  failed=1
fi
check_perft "$(awk '$2 == "A" { print $5; exit }' "$scratch.pairs")" "$build"
check_signature "$(awk '$2 == "A" { print $8; exit }' "$scratch.pairs")" "$build"
exit "$failed"
