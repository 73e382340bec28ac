#pragma once

#include <cstddef>
#include <cstdint>

// The fuzz targets, by name: libFuzzer calls one per program (FuzzerEntry.cpp), and the corpus
// replay test calls both on every committed input.

// The bytes as a saved state a host hands back.
int fuzzSavedState (const std::uint8_t* data, std::size_t size);

// The bytes as a script of a host session: prepares, blocks, parameters, algorithms and states.
int fuzzAudioPath (const std::uint8_t* data, std::size_t size);
