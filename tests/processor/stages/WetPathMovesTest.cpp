#include "processor/stages/AirStage.h"
#include "processor/stages/FocusDucker.h"
#include "processor/stages/HiCutFilter.h"
#include "processor/stages/LoCutFilter.h"
#include "processor/stages/WarmthStage.h"
#include "processor/stages/WetReturn.h"

#include "tests/processor/stages/StageTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace StageTestSignals;

namespace
{
enum class Setting
{
    inLoCut,
    inHiCut,
    eqLoCut,
    eqHiCut,
    focus,
    air,
    warmth
};

// The wet path's stages on a stereo block as the processor runs them: the input cuts in series,
// the wet return at unity level with Focus keyed by the block as it comes in, then Warmth. Every
// setting not set stays where it starts: the cuts wide open, Focus, Air and Warmth at 0 %.
class WetPath
{
public:
    WetPath (double rate, int blockSize)
        : key (2, blockSize)
    {
        for (auto* cut : { (CutFilter*) &inLo, (CutFilter*) &inHi, (CutFilter*) &eqLo, (CutFilter*) &eqHi })
            cut->prepare (rate, 2);

        focus.prepare (rate, 2);
        focus.setParameters (0.0f, 80.0f);
        air.prepare (rate, 2);
        warmth.prepare (rate, blockSize, 2);
        wetReturn.prepare (2);
        inLo.setTargetCutoff (20.0f);
        eqLo.setTargetCutoff (20.0f);
    }

    void set (Setting setting, float value)
    {
        switch (setting)
        {
            case Setting::inLoCut: inLo.setTargetCutoff (value); break;
            case Setting::inHiCut: inHi.setTargetCutoff (value); break;
            case Setting::eqLoCut: eqLo.setTargetCutoff (value); break;
            case Setting::eqHiCut: eqHi.setTargetCutoff (value); break;
            case Setting::focus: focus.setParameters (value, 80.0f); break;
            case Setting::air: air.setAmount (value); break;
            case Setting::warmth: warmth.setAmount (value); break;
        }
    }

    void process (juce::AudioBuffer<float>& block)
    {
        key.makeCopyOf (block, true);
        CutFilter::processInSeries (inLo, inHi, block);
        wetReturn.process (block, key, 1.0f, { eqLo, eqHi, focus, air });
        warmth.process (block);
    }

private:
    LoCutFilter inLo, eqLo;
    HiCutFilter inHi, eqHi;
    FocusDucker focus;
    AirStage air;
    WarmthStage warmth;
    WetReturn wetReturn;
    juce::AudioBuffer<float> key;
};

// When a run's setting switches, in blocks: after a warm-up of 0.2 s (at least one block) in which
// the path settles from where prepare leaves it, once for a single move, or a second time a
// quarter of a second later, back, for a toggle. Peaks are taken from the first switch to the end,
// 50 ms (at least one block) after the last switch of a toggle.
struct Schedule
{
    Schedule (double rate, int blockSize)
    {
        const auto blocksOf = [&] (double seconds) { return std::max (1, (int) std::ceil (seconds * rate / blockSize)); };
        firstSwitch = blocksOf (0.2);
        toggleBack = firstSwitch + blocksOf (0.25);
        numBlocks = toggleBack + blocksOf (0.05);
    }

    int firstSwitch, toggleBack, numBlocks;
};

struct MovingSetting
{
    const char* name;
    Setting setting;
    float lowEnd, highEnd; // Hz, or % for Air
};

enum class Move
{
    held,
    single,
    toggle
};

// The peak over both channels, from the schedule's first switch on, of the input through the path
// with the setting at `from`, moved to `to` as the schedule says.
float peakFromFirstSwitch (const MovingSetting& moving, float from, float to, Move move, double rate, int blockSize,
                           const Schedule& schedule, const juce::AudioBuffer<float>& input)
{
    WetPath path (rate, blockSize);
    path.set (moving.setting, from);
    juce::AudioBuffer<float> block (2, blockSize);
    float peak = 0.0f;

    for (int b = 0; b < schedule.numBlocks; ++b)
    {
        if (move != Move::held && b == schedule.firstSwitch)
            path.set (moving.setting, to);

        if (move == Move::toggle && b == schedule.toggleBack)
            path.set (moving.setting, from);

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, b * blockSize, blockSize);

        path.process (block);

        if (b >= schedule.firstSwitch)
            peak = std::max (peak, peakOf (block));
    }

    return peak;
}

float decibels (float gain) { return juce::Decibels::gainToDecibels (gain, -300.0f); }
} // namespace

// Full-scale stereo noise through each cut moving between the ends of its range (20 and 1000 Hz for
// the low cuts, 1000 and 20000 Hz for the high cuts) and through Air moving between 0 and 100 %:
// while moving, the output peaks within 1 dB of the larger peak the same input gives with the
// setting held at either end, for moves that open and that close, once or toggled back, in every
// block size and at every rate.
TEST (WetPathMoves, PeakWhileMovingStaysWithinOneDecibelOfTheHeldPeaks)
{
    const MovingSetting settings[] = { { "In Lo-Cut", Setting::inLoCut, 20.0f, 1000.0f },
                                       { "In Hi-Cut", Setting::inHiCut, 1000.0f, 20000.0f },
                                       { "EQ LoCut", Setting::eqLoCut, 20.0f, 1000.0f },
                                       { "EQ HiCut", Setting::eqHiCut, 1000.0f, 20000.0f },
                                       { "Air", Setting::air, 0.0f, 100.0f } };
    const auto allowance = juce::Decibels::decibelsToGain (1.0f);

    for (const double rate : { 8000.0, 44100.0, 48000.0, 96000.0, 768000.0 })
    {
        for (const int blockSize : { 1, 64, 512, 4096 })
        {
            const Schedule schedule (rate, blockSize);
            const auto input = makeNoise (2, schedule.numBlocks * blockSize, 5, 1.0f);

            for (const auto& moving : settings)
            {
                const auto peak = [&] (float from, float to, Move move) {
                    return peakFromFirstSwitch (moving, from, to, move, rate, blockSize, schedule, input);
                };
                const auto low = moving.lowEnd;
                const auto high = moving.highEnd;
                const auto held = std::max (peak (low, low, Move::held), peak (high, high, Move::held));

                for (const auto& [from, to] : { std::pair { low, high }, std::pair { high, low } })
                {
                    for (const auto move : { Move::single, Move::toggle })
                    {
                        const auto whileMoving = peak (from, to, move);
                        EXPECT_LE (whileMoving, held * allowance)
                            << moving.name << " " << from << " -> " << to << (move == Move::toggle ? " and back" : "") << ", "
                            << rate << " Hz, blocks of " << blockSize << ": " << decibels (whileMoving) << " dBFS while moving, "
                            << decibels (held) << " dBFS held";
                    }
                }
            }
        }
    }
}

// Settings given before the first sample after prepare, at half their values, then, after blocks of
// no samples and of no channels, at their values: a hit at that sample comes out as the same hit
// does after silence long enough for every ramp to run out (Air's takes a block per step), bit for
// bit. The stages one at a time, then all together.
TEST (WetPathMoves, SettingsGivenBeforeTheFirstSampleAreWhereThePathStarts)
{
    using Values = std::vector<std::pair<Setting, float>>;
    const struct
    {
        const char* name;
        Values values;
    } cases[] = { { "In Lo-Cut", { { Setting::inLoCut, 300.0f } } },
                  { "In Hi-Cut", { { Setting::inHiCut, 8000.0f } } },
                  { "EQ LoCut", { { Setting::eqLoCut, 500.0f } } },
                  { "EQ HiCut", { { Setting::eqHiCut, 3000.0f } } },
                  { "Focus", { { Setting::focus, 60.0f } } },
                  { "Air", { { Setting::air, 60.0f } } },
                  { "Warmth", { { Setting::warmth, 50.0f } } },
                  { "all", { { Setting::inLoCut, 300.0f }, { Setting::inHiCut, 8000.0f }, { Setting::eqLoCut, 500.0f },
                             { Setting::eqHiCut, 3000.0f }, { Setting::focus, 60.0f }, { Setting::air, 60.0f },
                             { Setting::warmth, 50.0f } } } };

    for (const double rate : { 22050.0, 48000.0, 96000.0 })
    {
        for (const int blockSize : { 32, 512 })
        {
            const auto numHitBlocks = (int) std::ceil (0.05 * rate / blockSize);
            const auto numSilentBlocks = std::max ((int) std::ceil (0.01 * rate / blockSize), (int) (rate * AirStage::rampSeconds) + 1);
            const auto hit = [&] (int b) {
                auto block = makeConstant (2, blockSize, 0.0f);
                block.setSample (0, 0, b == 0 ? 0.5f : 0.0f);
                block.setSample (1, 0, b == 0 ? -0.25f : 0.0f);
                return block;
            };

            for (const auto& c : cases)
            {
                WetPath atOnce (rate, blockSize), afterSilence (rate, blockSize);

                for (const auto& [setting, value] : c.values)
                {
                    atOnce.set (setting, 0.5f * value);
                    afterSilence.set (setting, value);
                }

                for (auto empty : { juce::AudioBuffer<float> (2, 0), juce::AudioBuffer<float> (0, blockSize) })
                    atOnce.process (empty);

                for (const auto& [setting, value] : c.values)
                    atOnce.set (setting, value);

                for (int b = 0; b < numSilentBlocks; ++b)
                {
                    auto silence = makeConstant (2, blockSize, 0.0f);
                    afterSilence.process (silence);
                }

                for (int b = 0; b < numHitBlocks; ++b)
                {
                    auto fromStart = hit (b);
                    auto fromSettled = hit (b);
                    atOnce.process (fromStart);
                    afterSilence.process (fromSettled);
                    ASSERT_TRUE (sameBuffers (fromSettled, fromStart)) << c.name << ", " << rate << " Hz, blocks of " << blockSize << ", block " << b;
                }
            }
        }
    }
}
