#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for building and testing; does nothing when all is there.
set -euo pipefail

# clang-14 and its runtimes (libclang-rt-14-dev brings libFuzzer and the sanitizers) build the fuzzers.
packages=(cmake ninja-build g++ pkg-config juce-modules-source libgtest-dev libbenchmark-dev xvfb xauth
          clang-14 libclang-rt-14-dev)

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
