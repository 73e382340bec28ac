#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks; does nothing when all is there.
#   tools/install_deps.sh        everything the build, the tests, the benchmarks and the fuzzers need
#   tools/install_deps.sh demo   only what building the plug-in and the host needs
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config juce-modules-source)
if [[ ${1:-all} != demo ]]; then
    # Tests and benchmarks, a virtual display for the editor tests, and clang-14 with its runtimes
    # (libclang-rt-14-dev brings libFuzzer and the sanitizers) for the fuzzers.
    packages+=(libgtest-dev libbenchmark-dev xvfb xauth clang-14 libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done

if ((${#missing[@]})); then
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
