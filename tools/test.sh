#!/usr/bin/env bash
# Builds everything and runs the whole test suite, four ways:
#   1. the Release build and every test (ctest);
#   2. the test programs under AddressSanitizer + UndefinedBehaviorSanitizer;
#   3. the concurrency tests under ThreadSanitizer;
#   4. both fuzzers for a bounded time, with AddressSanitizer + UndefinedBehaviorSanitizer.
# Every build treats a warning in our code as an error, and every sanitizer report stops its program.
# Each leg has a fixed list of programs: one that is missing or runs no test fails the leg.
# Ends with one line per leg and exits non-zero when any failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
asan_dir=$root/build-asan
tsan_dir=$root/build-tsan
fuzz_dir=$root/build-fuzz
fuzz_seconds=${FUZZ_SECONDS:-60}
jobs=$(nproc)

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:abort_on_error=1:second_deadlock_stack=1

# What each leg runs. The Release leg names CTest labels (one per test program, see tests/CMakeLists.txt).
release_programs=(reverb_core_tests processor_tests editor_tests editor_tests_on_a_display host_tests
                  reliability_tests hostile_host_tests)
# reliability_tests holds the hostile-host tests in-process and replays the fuzz corpus;
# orvane_tanh_check compares the saturation's tanh with glibc's on every float input, and is
# expected wherever configure found glibc and added it.
sanitized_programs=(reverb_core_tests processor_tests editor_tests reliability_tests)
tsan_programs=(processor_tests reliability_tests)
concurrency_filter='*Concurrency*:*ThreadSafety*:*Stress*'
fuzzers=(state audio)

summary=()
failures=0

section() { printf '\n==== %s ====\n' "$*"; }

record() { # name, status, started-at seconds, detail
    local elapsed=$((SECONDS - $3))
    summary+=("$(printf '%-34s %-6s %4d s  %s' "$1" "$2" "$elapsed" "$4")")
    [[ $2 == passed ]] || failures=$((failures + 1))
}

configure() { # build dir, then cmake arguments
    local dir=$1
    shift
    mkdir -p "$dir"
    cmake -S "$root" -B "$dir" -G Ninja -DORVANE_BUILD_BENCHMARKS=OFF -DORVANE_WARNINGS_AS_ERRORS=ON "$@" \
        >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
}

executable() { # build dir, target name: the built program (JUCE apps live in an artefacts folder)
    find "$1" -type f -name "$2" -perm -u+x -not -path '*/CMakeFiles/*' | head -n 1
}

# Some editor tests need a display: give them one of their own when there is none.
with_display() {
    if [[ -z ${DISPLAY:-} ]] && command -v xvfb-run >/dev/null; then
        xvfb-run -a "$@"
    else
        "$@"
    fi
}

run_gtests() { # program, then gtest arguments; sets ran to the number of tests run
    local output status
    output=$(with_display "$@" 2>&1)
    status=$?
    printf '%s\n' "$output"
    ran=$(grep -oE '^\[==========\] [0-9]+ tests? from' <<<"$output" | tail -n 1 | grep -oE '[0-9]+' || echo 0)
    return $status
}

no_runner() { :; }

run_programs() { # build dir, runner, programs: each program must exist, pass and run a test. The
                 # runner is a function that prints a command prefix for a program (one word a line);
                 # gtest_arguments holds extra arguments. Sets total and problems.
    local dir=$1 runner_function=$2
    shift 2
    total=0
    problems=()
    for target in "$@"; do
        local program runner=()
        program=$(executable "$dir" "$target")
        if [[ -z $program ]]; then
            problems+=("$target missing")
            continue
        fi
        mapfile -t runner < <("$runner_function" "$program")
        echo "-- $target ${runner[*]}"
        ran=0
        if ! run_gtests "${runner[@]}" "$program" --gtest_brief=1 "${gtest_arguments[@]}"; then
            problems+=("$target failed")
        elif ((ran == 0)); then
            problems+=("$target ran no test")
        fi
        total=$((total + ran))
    done
}

# ---- 1. Release build and the whole suite --------------------------------------------------------
leg_release() {
    local started=$SECONDS
    section "Release build and all tests"
    if ! BUILD_DIR=$build_dir "$root/tools/build.sh" -DORVANE_WARNINGS_AS_ERRORS=ON; then
        record "release: build" FAILED "$started" "see the build output above"
        return
    fi

    local problems=() labels=("${release_programs[@]}")
    grep -q '^ORVANE_C_LIBRARY_IS_GLIBC:INTERNAL=1$' "$build_dir/CMakeCache.txt" && labels+=(orvane_tanh_check)
    for label in "${labels[@]}"; do
        ctest --test-dir "$build_dir" -N -L "^$label\$" | grep -qE '^Total Tests: [1-9]' || problems+=("$label has no test")
    done

    local log=$build_dir/ctest.log
    ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$jobs" 2>&1 | tee "$log"
    local status=${PIPESTATUS[0]} result
    result=$(grep -E 'tests passed' "$log" | tail -n 1)
    ((status == 0)) || problems+=("$result")
    if ((${#problems[@]})); then
        record "release: ctest" FAILED "$started" "$(IFS=';'; echo "${problems[*]}")"
    else
        record "release: ctest" passed "$started" "$result"
    fi
}

# ---- 2. AddressSanitizer + UndefinedBehaviorSanitizer -----------------------------------------
leg_asan() {
    local started=$SECONDS
    section "AddressSanitizer + UndefinedBehaviorSanitizer"
    if ! configure "$asan_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZERS=address,undefined; then
        record "asan+ubsan: configure" FAILED "$started" ""
        return
    fi
    if ! cmake --build "$asan_dir" -j "$jobs" --target "${sanitized_programs[@]}"; then
        record "asan+ubsan: build" FAILED "$started" "${sanitized_programs[*]}"
        return
    fi

    gtest_arguments=()
    run_programs "$asan_dir" no_runner "${sanitized_programs[@]}"
    if ((${#problems[@]})); then
        record "asan+ubsan: tests" FAILED "$started" "$(IFS=';'; echo "${problems[*]}")"
    else
        record "asan+ubsan: tests" passed "$started" "$total tests"
    fi
}

# ---- 3. ThreadSanitizer on the concurrency tests -----------------------------------------------
# ThreadSanitizer cannot map its shadow memory under strong address randomisation.
tsan_runner() {
    "$1" --gtest_list_tests >/dev/null 2>&1 || printf '%s\n' setarch "$(uname -m)" -R
}

leg_tsan() {
    local started=$SECONDS
    section "ThreadSanitizer: concurrency tests"
    if ! configure "$tsan_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZERS=thread; then
        record "tsan: configure" FAILED "$started" ""
        return
    fi
    if ! cmake --build "$tsan_dir" -j "$jobs" --target "${tsan_programs[@]}"; then
        record "tsan: build" FAILED "$started" "${tsan_programs[*]}"
        return
    fi

    gtest_arguments=(--gtest_filter="$concurrency_filter")
    run_programs "$tsan_dir" tsan_runner "${tsan_programs[@]}"
    if ((${#problems[@]})); then
        record "tsan: concurrency tests" FAILED "$started" "$(IFS=';'; echo "${problems[*]}")"
    else
        record "tsan: concurrency tests" passed "$started" "$total tests"
    fi
}

# ---- 4. The fuzzers ---------------------------------------------------------------------------
# The longest input each fuzzer makes. A state block as long as a restore takes (8 header bytes, 1 MiB
# of text, a zero byte), so inputs may reach every limit of the restore; libFuzzer lengthens its
# inputs step by step, and the seeds at the limits start it there. An audio script may carry samples.
declare -A fuzz_max_len=([state]=$(((1 << 20) + 9)) [audio]=16384)

fuzz_one() { # name, program: runs the fuzzer from the committed corpus for the bounded time
    local name=$1 program=$2
    local scratch=$fuzz_dir/corpus-$name artifacts=$fuzz_dir/crashes-$name
    local dictionary=$root/fuzz/$name.dict options=()
    [[ -f $dictionary ]] && options+=(-dict="$dictionary")
    rm -rf "$scratch" "$artifacts"
    mkdir -p "$scratch" "$artifacts"
    # New inputs go to the scratch folder; the committed corpus is only read. An input allocates
    # hundreds of small objects, and recording a deep stack for each costs more than the checks:
    # reports name only the nearest frames of an allocation and a free, and running the program on
    # the crash input alone gives the whole stacks.
    ASAN_OPTIONS=$ASAN_OPTIONS:malloc_context_size=4 \
        "$program" "$scratch" "$root/fuzz/corpus/$name" "${options[@]}" -max_total_time="$fuzz_seconds" -timeout=60 \
        -rss_limit_mb=4096 -max_len="${fuzz_max_len[$name]}" -print_final_stats=1 -artifact_prefix="$artifacts/" \
        >"$fuzz_dir/fuzz-$name.log" 2>&1
}

leg_fuzz() {
    local started=$SECONDS
    section "Fuzzers, ${fuzz_seconds} s each, with AddressSanitizer + UndefinedBehaviorSanitizer"
    if ! CC=clang-14 CXX=clang++-14 configure "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORVANE_SANITIZERS=address,undefined -DORVANE_BUILD_FUZZERS=ON -DBUILD_TESTING=OFF; then
        record "fuzz: configure" FAILED "$started" ""
        return
    fi
    local targets=("${fuzzers[@]/%/_fuzzer}")
    if ! cmake --build "$fuzz_dir" -j "$jobs" --target "${targets[@]}"; then
        record "fuzz: build" FAILED "$started" "${targets[*]}"
        return
    fi

    local pids=()
    for name in "${fuzzers[@]}"; do
        fuzz_one "$name" "$(executable "$fuzz_dir" "${name}_fuzzer")" &
        pids+=($!)
    done

    for i in "${!fuzzers[@]}"; do
        local name=${fuzzers[$i]} log=$fuzz_dir/fuzz-${fuzzers[$i]}.log status=0
        wait "${pids[$i]}" || status=$?
        local inputs seconds
        inputs=$(grep -E 'stat::number_of_executed_units' "$log" | grep -oE '[0-9]+$')
        inputs=${inputs:-0}
        seconds=$(grep -oE '^Done [0-9]+ runs in [0-9]+ second' "$log" | grep -oE '[0-9]+ second' | grep -oE '[0-9]+')
        seconds=${seconds:-$fuzz_seconds}
        ((seconds > 0)) || seconds=1
        local detail="$inputs inputs, $((inputs / seconds)) per second, $(find "$fuzz_dir/corpus-$name" -type f | wc -l) new corpus entries"
        if ((status != 0)); then
            tail -n 60 "$log"
            record "fuzz: $name" FAILED "$started" "crash input in $fuzz_dir/crashes-$name/ (log $log)"
        elif ((inputs == 0)); then
            record "fuzz: $name" FAILED "$started" "ran no input (log $log)"
        else
            record "fuzz: $name" passed "$started" "$detail"
        fi
    done
}

"$root/tools/install_deps.sh" || exit 1
leg_release
leg_asan
leg_tsan
leg_fuzz

section "Summary"
printf '%s\n' "${summary[@]}"
echo "legs: $((${#summary[@]} - failures)) passed, $failures failed"
((failures == 0))
