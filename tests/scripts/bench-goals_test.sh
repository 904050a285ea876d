#!/usr/bin/env bash
# scripts/bench-goals.sh against a stand-in for zv_bench that states planted goals and reports planted
# repetitions, in the benchmark library's JSON layout (a field a line). Each case names the goals, the
# runs a line each (name, wall time in ms, fresh pages, goal_ratio, goal_pages; "-" for a counter not
# reported, one line a repetition) and whether the script must pass or fail. A case that ends the other
# way is printed with the script's output.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The stand-in: --zv_goals prints $scratch/goals; a run writes $scratch/runs as the JSON report named by
# --benchmark_out= (an "error" in the faults' place marks a run that reported an error).
cat >"$scratch/zv_bench" <<'STANDIN'
#!/usr/bin/env bash
here="$(dirname "$0")"
if [ "$1" = "--zv_goals" ]; then cat "$here/goals"; exit 0; fi
out=""
for a in "$@"; do case "$a" in --benchmark_out=*) out="${a#--benchmark_out=}" ;; esac; done
{
  echo '{'
  echo '  "context": {},'
  echo '  "benchmarks": ['
  first=1
  while read -r name ms faults ratio pages; do
    [ -z "$name" ] && continue
    [ "$first" = 1 ] || echo '    ,'
    first=0
    echo '    {'
    echo "      \"name\": \"$name/iterations:10\","
    echo "      \"run_name\": \"$name/iterations:10\","
    echo '      "run_type": "iteration",'
    [ "$faults" = error ] && { echo '      "error_occurred": true,'; echo '      "error_message": "planted",'; }
    echo "      \"real_time\": $ms,"
    echo '      "time_unit": "ms",'
    case "$faults" in -|error) ;; *) echo "      \"faults\": $faults," ;; esac
    [ "$ratio" != - ] && echo "      \"goal_ratio\": $ratio,"
    [ "$pages" != - ] && echo "      \"goal_pages\": $pages,"
    echo "      \"label\": \"goal: planted\""
    echo '    }'
  done <"$here/runs"
  echo '  ]'
  echo '}'
} >"$out"
STANDIN
chmod +x "$scratch/zv_bench"

# A case: its expectation and goals on the first line ("pass BM_A BM_B"), its runs after it, up to "end".
cases="
pass BM_A
BM_A          2.0 100 3 150
BM_ABaseline  1.0 500 - -
end
fail BM_A
BM_A          4.0 100 3 150
BM_ABaseline  1.0 500 - -
end
fail BM_A
BM_A          2.0 200 3 150
BM_ABaseline  1.0 500 - -
end
pass BM_A
BM_A          2.0 100 3 150
BM_A          2.1 100 3 150
BM_A          9.0 400 3 150
BM_A          2.0 100 3 150
BM_A          1.9 100 3 150
BM_ABaseline  1.0 500 - -
BM_ABaseline  1.0 500 - -
BM_ABaseline  0.2 500 - -
BM_ABaseline  1.0 500 - -
BM_ABaseline  1.0 500 - -
end
fail BM_A
BM_A          9.0 100 3 -
BM_A          9.0 100 3 -
BM_A          2.0 100 3 -
BM_ABaseline  1.0 500 - -
BM_ABaseline  1.0 500 - -
BM_ABaseline  1.0 500 - -
end
fail BM_A
BM_A          1.0 100 - -
BM_ABaseline  1.0 500 - -
end
fail BM_A
BM_A          1.0 100 3 -
end
fail BM_A
BM_A          1.0 - 3 150
BM_ABaseline  1.0 500 - -
end
pass BM_B BM_A/later:1
BM_B/32       1.0 - 4 -
BM_BBaseline/32 1.0 - - -
BM_B/320      3.9 - 4 -
BM_BBaseline/320 1.0 - - -
BM_A/later:0  9.0 - 2 -
BM_ABaseline/later:0 1.0 - - -
BM_A/later:1  1.5 - 2 -
BM_ABaseline/later:1 1.0 - - -
end
fail BM_B
BM_B/32       1.0 - 4 -
BM_BBaseline/32 1.0 - - -
BM_B/320      4.1 - 4 -
BM_BBaseline/320 1.0 - - -
end
fail BM_A BM_C
BM_A          1.0 - 3 -
BM_ABaseline  1.0 - - -
end
fail BM_A
BM_A          1.0 error 3 -
BM_ABaseline  1.0 500 - -
end
"
wrong=0
number=0
expected=""
while IFS= read -r line; do
  [ -z "$line" ] && continue
  if [ -z "$expected" ]; then
    read -r expected goals <<<"$line"
    tr ' ' '\n' <<<"$goals" >"$scratch/goals"
    : >"$scratch/runs"
    continue
  fi
  if [ "$line" != end ]; then
    echo "$line" >>"$scratch/runs"
    continue
  fi
  number=$((number + 1))
  if ZV_BENCH="$scratch/zv_bench" ZV_BENCH_REPETITIONS=1 "$root/scripts/bench-goals.sh" >"$scratch/output" 2>&1; then
    got=pass
  else
    got=fail
  fi
  if [ "$got" != "$expected" ]; then
    echo "case $number (goals: $goals): the script says $got, it should $expected"
    cat "$scratch/output"
    wrong=1
  fi
  expected=""
done <<<"$cases"
[ "$number" -gt 0 ] || { echo "no case ran"; exit 1; }
exit "$wrong"
