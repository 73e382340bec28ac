#include "processor/stages/FastExactTanh.h"
#include "tests/support/FloatBits.h"

#include <JuceHeader.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

// Feeds every float bit pattern through FastExactTanh (vector path and scalar
// steps) and through std::tanh, and counts the inputs whose result bits differ.
// A second pass repeats it with denormals flushed, as the audio chain runs.
// Also reports the largest distance of std::tanh from the correctly rounded
// tanh, which bounds what the tests may allow against another C library.
namespace
{
constexpr std::uint64_t numPatterns = std::uint64_t { 1 } << 32;
constexpr std::uint32_t chunkLength = 1 << 16;

struct Tally
{
    std::atomic<std::uint64_t> vectorDiffers { 0 }, scalarDiffers { 0 };
    std::atomic<std::int64_t> largestLibraryError { 0 };
    std::atomic<int> examplesLeft { 8 };
};

// The vector path takes a shorter way when all four lanes of a group lie below
// 1, so each input also goes through it beside a lane of 1.5, which sends its
// group the general way.
constexpr float generalPathLane = 1.5f;

struct ChunkBuffers
{
    std::vector<float> inputs = std::vector<float> (chunkLength);
    std::vector<float> inOrder, mixed = std::vector<float> ((chunkLength / 3 + 1) * 4);
};

size_t mixedIndex (std::uint32_t i) { return i / 3 * 4 + i % 3; }

void checkChunk (std::uint64_t first, Tally& tally, ChunkBuffers& buffers)
{
    auto& inputs = buffers.inputs;

    for (std::uint32_t i = 0; i < chunkLength; ++i)
        inputs[i] = floatOf ((std::uint32_t) (first + i));

    buffers.inOrder = inputs;
    FastExactTanh::applyInPlace (buffers.inOrder.data(), buffers.inOrder.size());

    std::fill (buffers.mixed.begin(), buffers.mixed.end(), generalPathLane);
    for (std::uint32_t i = 0; i < chunkLength; ++i)
        buffers.mixed[mixedIndex (i)] = inputs[i];
    FastExactTanh::applyInPlace (buffers.mixed.data(), buffers.mixed.size());

    std::uint64_t vectorDiffers = 0, scalarDiffers = 0;
    std::int64_t largestError = 0;

    for (std::uint32_t i = 0; i < chunkLength; ++i)
    {
        const auto libraryBits = bitsOf (std::tanh (inputs[i]));
        const auto scalarBits = bitsOf (FastExactTanh::compute (inputs[i]));
        const auto vectorBits = bitsOf (buffers.inOrder[i]);
        const auto generalBits = bitsOf (buffers.mixed[mixedIndex (i)]);

        if (vectorBits != libraryBits || generalBits != libraryBits || scalarBits != libraryBits)
        {
            vectorDiffers += vectorBits != libraryBits || generalBits != libraryBits;
            scalarDiffers += scalarBits != libraryBits;

            if (tally.examplesLeft.fetch_sub (1) > 0)
                std::printf ("  input %08x: library %08x, vector %08x (general way %08x), scalar %08x\n",
                             (unsigned) (first + i), (unsigned) libraryBits, (unsigned) vectorBits,
                             (unsigned) generalBits, (unsigned) scalarBits);
        }

        largestError = std::max (largestError, ulpDistance (floatOf (libraryBits), (float) std::tanh ((double) inputs[i])));
    }

    tally.vectorDiffers += vectorDiffers;
    tally.scalarDiffers += scalarDiffers;

    auto seen = tally.largestLibraryError.load();
    while (largestError > seen && ! tally.largestLibraryError.compare_exchange_weak (seen, largestError)) {}
}

bool checkAllInputs (bool flushDenormals)
{
    Tally tally;
    std::atomic<std::uint64_t> nextChunk { 0 };
    std::vector<std::thread> workers;

    for (unsigned w = 0; w < std::max (1u, std::thread::hardware_concurrency()); ++w)
        workers.emplace_back ([&] {
            std::unique_ptr<juce::ScopedNoDenormals> noDenormals;
            if (flushDenormals)
                noDenormals = std::make_unique<juce::ScopedNoDenormals>();

            ChunkBuffers buffers;

            for (auto first = nextChunk.fetch_add (chunkLength); first < numPatterns; first = nextChunk.fetch_add (chunkLength))
                checkChunk (first, tally, buffers);
        });

    for (auto& worker : workers)
        worker.join();

    std::printf ("%s: %llu inputs, %llu differ in the vector path, %llu in the scalar steps; "
                 "the library is at most %lld ulp from the correctly rounded tanh\n",
                 flushDenormals ? "denormals flushed" : "default floating-point mode", (unsigned long long) numPatterns,
                 (unsigned long long) tally.vectorDiffers.load(), (unsigned long long) tally.scalarDiffers.load(),
                 (long long) tally.largestLibraryError.load());

    return tally.vectorDiffers == 0 && tally.scalarDiffers == 0;
}
} // namespace

int main()
{
    const auto exactInDefaultMode = checkAllInputs (false);
    const auto exactWithDenormalsFlushed = checkAllInputs (true);
    return exactInDefaultMode && exactWithDenormalsFlushed ? 0 : 1;
}
