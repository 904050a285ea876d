#!/usr/bin/env bash
# Runs the built program headless in a scratch copy of its folder and checks how it ends.
#
#   run_program.sh PROGRAM_DIR SCRATCH_DIR [options] [-- program arguments]
#     --require FILE     skip (exit 77) unless the program folder holds FILE (relative path)
#     --remove FILE      delete FILE from the scratch copy before the run
#     --put SOURCE FILE  copy SOURCE to FILE in the scratch copy before the run
#     --expect-missing F the scratch folder must not hold F after the run
#     --volume N         write a ZorVane.cfg with sound volume N (the other settings at their defaults)
#     --frames N         ZV_FRAMES for the run (default 60)
#     --expect-code N    the exit status the run must end with (-1 is 255)
#     --expect-text T    standard error must hold the line fragment T
#     --no-message       standard error must hold no message box line ("caption: text")
#     --expect-file F    the scratch folder must hold F after the run
#     --expect-line F T  file F of the scratch folder must hold a line T after the run
#     --second-instance  start a first copy that keeps running, then check the run above as a second start
#     --lock-blocked     a folder with a file in it takes the place of the window's lock file, which then
#                        cannot be made (an empty one would be cleared)
#     --desktop DRIVER   run with a window (no ZV_HEADLESS) on SDL video driver DRIVER; skip (77) when
#                        no window opens on it
#     --audio DRIVER     SDL_AUDIODRIVER for the run (the sound library a desktop run opens)
#     --stderr-lines N   standard error must hold at most N lines
set -u

program_dir=$1
scratch=$2
shift 2
requires=() removes=() puts=() missing=() volume="" frames=60 code=0 texts=() no_message=0 files=() lines=() second=0 blocked=0 desktop="" audio="" max_lines="" args=()
while [ $# -gt 0 ]; do
    case $1 in
        --require) requires+=("$2"); shift 2 ;;
        --remove) removes+=("$2"); shift 2 ;;
        --put) puts+=("$2" "$3"); shift 3 ;;
        --expect-missing) missing+=("$2"); shift 2 ;;
        --volume) volume=$2; shift 2 ;;
        --frames) frames=$2; shift 2 ;;
        --expect-code) code=$2; shift 2 ;;
        --expect-text) texts+=("$2"); shift 2 ;;
        --no-message) no_message=1; shift ;;
        --expect-file) files+=("$2"); shift 2 ;;
        --expect-line) lines+=("$2" "$3"); shift 3 ;;
        --second-instance) second=1; shift ;;
        --lock-blocked) blocked=1; shift ;;
        --desktop) desktop=$2; shift 2 ;;
        --audio) audio=$2; shift 2 ;;
        --stderr-lines) max_lines=$2; shift 2 ;;
        --) shift; args=("$@"); break ;;
        *) echo "run_program.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[ "$code" = "-1" ] && code=255

for f in "${requires[@]}"; do
    if [ ! -e "$program_dir/$f" ]; then
        echo "skipped: the program folder has no $f yet"
        exit 77
    fi
done

rm -rf "$scratch"
mkdir -p "$scratch"
cp -R "$program_dir/." "$scratch/"
rm -f "$scratch/ZorVane.cfg" "$scratch"/*.lock "$scratch/DeviceRegistry.txt"
for f in "${removes[@]}"; do
    rm -f "$scratch/$f"
done
for ((i = 0; i < ${#puts[@]}; i += 2)); do
    mkdir -p "$(dirname "$scratch/${puts[i + 1]}")"
    cp "${puts[i]}" "$scratch/${puts[i + 1]}"
done
[ "$blocked" = 1 ] && mkdir -p "$scratch/GXLMWND.lock" && touch "$scratch/GXLMWND.lock/kept"
if [ -n "$volume" ]; then
    "$(dirname "$0")/write_cfg.sh" "$volume" "$scratch/ZorVane.cfg" || exit 2
fi

first_pid=""
cleanup() { [ -n "$first_pid" ] && kill "$first_pid" 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT

run() {
    local environment=(ZV_FRAMES="$1")
    if [ -n "$desktop" ]; then
        # The system's video drivers keep some memory to the end on purpose (LeakSanitizer cannot even
        # name them once unloaded); the game's own leaks are checked by every headless run.
        environment+=(SDL_VIDEODRIVER="$desktop" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
    else
        environment+=(ZV_HEADLESS=1)
    fi
    [ -n "$audio" ] && environment+=(SDL_AUDIODRIVER="$audio")
    env -u ZV_HEADLESS "${environment[@]}" "$scratch/zorvane" "${args[@]}" >"$scratch/stdout.txt" 2>"$scratch/stderr.txt"
}

if [ "$second" = 1 ]; then
    # Long enough for the checks, short enough to end by itself should this script be killed first.
    ZV_HEADLESS=1 ZV_FRAMES=1000000 "$scratch/zorvane" >/dev/null 2>&1 &
    first_pid=$!
    # The second start counts once the first holds the folder's instance lock.
    held=0
    for _ in $(seq 1 200); do
        kill -0 "$first_pid" 2>/dev/null || { echo "the first copy ended early"; exit 1; }
        if [ -e "$scratch/GXLMWND.lock" ] && ! flock -n "$scratch/GXLMWND.lock" true; then
            held=1
            break
        fi
        sleep 0.05
    done
    [ "$held" = 1 ] || { echo "the first copy never took the instance lock"; exit 1; }
    run 1
    status=$?
else
    run "$frames"
    status=$?
fi

if [ -n "$desktop" ] && grep -q "No desktop window can be shown" "$scratch/stderr.txt"; then
    echo "skipped: no window opens on the $desktop video driver here"
    exit 77
fi

failed=0
if [ -n "$max_lines" ] && [ "$(wc -l <"$scratch/stderr.txt")" -gt "$max_lines" ]; then
    echo "standard error holds more than $max_lines line(s)"
    failed=1
fi
if [ "$status" != "$code" ]; then
    echo "exit status $status, expected $code"
    failed=1
fi
for t in "${texts[@]}"; do
    if ! grep -qF -- "$t" "$scratch/stderr.txt"; then
        echo "standard error lacks: $t"
        failed=1
    fi
done
if [ "$no_message" = 1 ] && grep -q ': ' "$scratch/stderr.txt"; then
    echo "a message was shown where none belongs"
    failed=1
fi
for f in "${files[@]}"; do
    if [ ! -e "$scratch/$f" ]; then
        echo "the program folder lacks $f after the run"
        failed=1
    fi
done
for f in "${missing[@]}"; do
    if [ -e "$scratch/$f" ]; then
        echo "the program folder still holds $f after the run"
        failed=1
    fi
done
for ((i = 0; i < ${#lines[@]}; i += 2)); do
    if ! grep -qxF -- "${lines[i + 1]}" "$scratch/${lines[i]}" 2>/dev/null; then
        echo "${lines[i]} lacks the line: ${lines[i + 1]}"
        failed=1
    fi
done
if [ "$failed" = 1 ]; then
    echo "--- standard error:"
    cat "$scratch/stderr.txt"
fi
exit $failed
