#!/usr/bin/env bash
# The program's command line, one row a case: the exit status, the last line
# on standard output and the first line on standard error. "-" stands for
# "nothing at all"; any other expectation is an extended regular expression
# that the whole line must match.
#   command_line_check.sh PROGRAM VERSION
set -u
program=$1
version=$2
failures=0
start="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"

# row NAME STATUS LAST-STDOUT-LINE FIRST-STDERR-LINE -- ARGUMENTS...
row() {
  local name=$1 status=$2 want_out=$3 want_err=$4
  shift 5
  local out err got
  out=$("$program" "$@" 2>"$scratch" </dev/null)
  got=$?
  err=$(cat "$scratch")
  local last_out first_err problem=""
  last_out=$(printf '%s\n' "$out" | tail -n 1)
  first_err=$(printf '%s\n' "$err" | head -n 1)
  [ "$got" = "$status" ] || problem+=" status $got, expected $status;"
  if [ "$want_out" = - ]; then
    [ -z "$out" ] || problem+=" expected no standard output;"
  elif ! [[ "$last_out" =~ ^($want_out)$ ]]; then
    problem+=" last output line '$last_out' does not match '$want_out';"
  fi
  if [ "$want_err" = - ]; then
    [ -z "$err" ] || problem+=" expected nothing on standard error;"
  elif ! [[ "$first_err" =~ ^($want_err)$ ]]; then
    problem+=" first error line '$first_err' does not match '$want_err';"
  fi
  # A refusal shows the usage on standard error: the whole text, or the
  # command's own in its one line.
  if [ "$status" = 2 ] && ! grep -qi 'usage: vadav-talvo' <<<"$err"; then
    problem+=" no usage on standard error;"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $name:$problem"
    echo "  stdout: $out" | head -n 30
    echo "  stderr: $err" | head -n 30
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

scratch=$(mktemp)
trap 'rm -f "$scratch"' EXIT

row help 0 'README: .*README.md, or README.md in the source tree' - -- --help
row help_short 0 'README: .*' - -- -h
row version 0 "Vadav-Talvo $version" - -- --version
row version_short 0 "Vadav-Talvo $version" - -- -v
row unknown_word 2 - "vadav-talvo: unknown argument 'xboard'" -- xboard
row unknown_option 2 - "vadav-talvo: unknown argument '--depth'" -- --depth 3
row empty_argument 2 - "vadav-talvo: unknown argument ''" --  ""
row help_with_more 2 - "vadav-talvo: --help takes no arguments, not 'bench'" -- --help bench
row bench_depth_zero 2 - "vadav-talvo: bench depth must be 1 to 64, not '0'" -- bench 0
row bench_depth_too_deep 2 - ".*not '65'" -- bench 65
row bench_depth_text 2 - ".*not '3x'" -- bench 3x
row bench_two_depths 2 - "vadav-talvo: bench takes one depth, not '4'" -- bench 3 4
row bench_depth_two 0 '[1-9][0-9]* nodes [0-9]+ nps' 'start +depth  2  nodes .*' -- bench 2
row perft_start 0 8902 - -- perft 3
row perft_fen_as_fields 0 7 - -- perft 1 8/8/1k6/8/2PK4/8/8/8 w - - 0 1
row perft_fen_as_one 0 7 - -- perft 1 "8/8/1k6/8/2PK4/8/8/8 w - - 0 1"
row perft_divide 0 400 - -- perft --divide 2 "$start"
row perft_no_depth 2 - "vadav-talvo: perft needs a depth after 'perft'" -- perft
row perft_divide_no_depth 2 - ".*after '--divide'" -- perft --divide
row perft_fen_first 2 - ".*perft depth must be 1 to 64, not 'rnbqkbnr.*" -- perft "$start" 3
row perft_bad_fen 2 - "vadav-talvo: malformed FEN; usage: vadav-talvo perft .*" -- perft 2 not a position
row skill_then_help 0 'README: .*' - -- --skill 3 --help
row skill_leaves_bench 0 '[1-9][0-9]* nodes [0-9]+ nps' 'start +depth  2  nodes .*' -- --skill 0 bench 2
row skill_no_number 2 - "vadav-talvo: a number must follow '--skill'" -- --skill
row skill_too_high 2 - "vadav-talvo: Skill Level takes a number from 0 to 20, not '21'" -- --skill 21
row skill_text 2 - "vadav-talvo: --skill takes a level from 0 to 20, not 'five'" -- --skill five
row elo_text 2 - "vadav-talvo: --elo takes a number, not 'strong'" -- --elo strong
row elo_out_of_range 2 - "vadav-talvo: UCI_Elo takes a number of Elo from [0-9]+ to [0-9]+, not '99999'" -- --elo 99999

# --skill and --elo are the protocol modes' start-up values.
uci=$(printf 'uci\nquit\n' | "$program" --skill 4 2>&1)
elo_min=$("$program" --help | sed -n 's/.*play at about ELO (\([0-9]*\) to \([0-9]*\)).*/\1/p')
uci_elo=$(printf 'uci\nquit\n' | "$program" --elo "$elo_min" 2>&1)
if ! grep -qx 'option name Skill Level type spin default 4 min 0 max 20' <<<"$uci" ||
  ! grep -qx 'option name UCI_LimitStrength type check default true' <<<"$uci_elo" ||
  ! grep -qx "option name UCI_Elo type spin default $elo_min min $elo_min max [0-9]*" <<<"$uci_elo"; then
  echo "FAIL level_defaults: --skill 4 gave '$(grep Skill <<<"$uci")', --elo $elo_min gave '$(grep UCI_ <<<"$uci_elo")'"
  failures=$((failures + 1))
else
  echo "ok   level_defaults"
fi

# bench: standard output holds only the last line, and its node count is the
# one the report on standard error gives.
out=$("$program" bench 2 2>"$scratch")
reported=$(sed -n 's/^Nodes searched  : \([0-9]*\)$/\1/p' "$scratch")
if [ "$(printf '%s\n' "$out" | wc -l)" != 1 ] || [ "$out" != "$reported nodes ${out#* nodes }" ] || [ -z "$reported" ]; then
  echo "FAIL bench_lines_agree: stdout '$out', report's count '$reported'"
  failures=$((failures + 1))
else
  echo "ok   bench_lines_agree"
fi
# perft --divide: a line per root move, then the total, which is their sum.
out=$("$program" perft --divide 3 "$start" 2>&1)
sum=$(printf '%s\n' "$out" | head -n -1 | awk '{ s += $2 } END { print s }')
if [ "$(printf '%s\n' "$out" | wc -l)" != 21 ] || [ "$sum" != 8902 ]; then
  echo "FAIL perft_divide_sums: $(printf '%s\n' "$out" | wc -l) lines, root counts sum to $sum"
  failures=$((failures + 1))
else
  echo "ok   perft_divide_sums"
fi

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
