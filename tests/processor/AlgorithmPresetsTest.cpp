/*
 * Checks the algorithm preset table and how the processor applies it. A new instance must show row
 * 0's values. Every row must equal the separately written expectedPresets field for field.
 * Applying each row must set the mapped parameters, the engine's pending settings and the four cut
 * filters' cutoffs, and leave every other parameter alone. An index outside the table must change
 * no parameter and no engine setting, yet still silence the reverb tail.
 */
#include "ExpectedPresets.h"
#include "ProcessorTestSupport.h"

#include "processor/ParameterIDs.h"

#include <gtest/gtest.h>

using namespace ProcessorTestSupport;

TEST (AlgorithmPresets, NewInstanceShowsClassicPlateS)
{
    // Never prepared, so these values come from construction alone.
    OrvanePlateAudioProcessor processor;

    const std::pair<const char*, float> expected[] = {
        { ParamID::verbAlgo, 0.0f },        { ParamID::decay, 1.4f },         { ParamID::diffusion, 88.0f },
        { ParamID::roomSize, 30.0f },       { ParamID::width, 100.0f },       { ParamID::preDelay, 10.0f },
        { ParamID::modRate, 0.15f },        { ParamID::modDepth, 30.0f },     { ParamID::dampingHiFreq, 3000.0f },
        { ParamID::dampingHiMult, 0.55f },  { ParamID::dampingLoMult, 0.7f }, { ParamID::dampingLoFreq, 120.0f },
        { ParamID::earlySend, 1.0f },       { ParamID::earlyLvl, 1.0f },      { ParamID::lateLvl, 1.0f },
        { ParamID::inHiCut, 18000.0f },     { ParamID::eqHiCut, 15000.0f },   { ParamID::inLoCut, 20.0f },
        { ParamID::eqLoCut, 20.0f },
    };
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (plainValue (processor, id), value, 1.0e-5f * std::max (1.0f, value)) << id;

    const auto& pending = processor.getEngine().pendingSettings;
    // The test expects exactly one publication of settings from construction.
    EXPECT_EQ (pending.version, 1);
    EXPECT_TRUE (hasPresetOnlyFieldsOf (pending, expectedPresets[0]));
    // Before any block runs, the pending diffusion is the preset row's raw 0.88. After a block it
    // is the 88 % parameter times 0.0095, which is 0.836, as the test further down checks.
    EXPECT_EQ (pending.diffusion, 0.88f) << "the row value until the first block";
}

TEST (AlgorithmPresets, EveryRowHoldsItsExpectedValues)
{
    const struct
    {
        const char* name;
        // A pointer to member, so that one loop can compare each field and print its name.
        float AlgorithmPreset::*field;
    } fields[] = {
        { "roomSize", &AlgorithmPreset::roomSize },           { "width", &AlgorithmPreset::width },
        { "decay", &AlgorithmPreset::decay },                 { "diffusion", &AlgorithmPreset::diffusion },
        { "preDelay", &AlgorithmPreset::preDelay },           { "modDepth", &AlgorithmPreset::modDepth },
        { "modRate", &AlgorithmPreset::modRate },             { "dampingHiMult", &AlgorithmPreset::dampingHiMult },
        { "dampingLoMult", &AlgorithmPreset::dampingLoMult }, { "dampingLoFreq", &AlgorithmPreset::dampingLoFreq },
        { "dampingHiFreq", &AlgorithmPreset::dampingHiFreq }, { "inHiCut", &AlgorithmPreset::inHiCut },
        { "inLoCut", &AlgorithmPreset::inLoCut },             { "eqHiCut", &AlgorithmPreset::eqHiCut },
        { "eqLoCut", &AlgorithmPreset::eqLoCut },             { "earlySend", &AlgorithmPreset::earlySend },
        { "earlyLvl", &AlgorithmPreset::earlyLvl },           { "lateLvl", &AlgorithmPreset::lateLvl },
        { "wander", &AlgorithmPreset::wander },               { "inDamp", &AlgorithmPreset::inDamp },
        { "tankDamp", &AlgorithmPreset::tankDamp },           { "outDamp", &AlgorithmPreset::outDamp },
        { "dcCut", &AlgorithmPreset::dcCut },                 { "spinDiff", &AlgorithmPreset::spinDiff },
        { "spinLim", &AlgorithmPreset::spinLim },
    };
    // With 25 float fields this is 100 bytes. Adding or removing an AlgorithmPreset field without
    // changing this list breaks the build, as long as every field is a float and there is no
    // padding.
    static_assert (std::size (fields) * sizeof (float) == sizeof (AlgorithmPreset), "every field is compared");

    for (size_t row = 0; row < algorithmPresets.size(); ++row)
        for (const auto& [name, field] : fields)
            EXPECT_EQ (algorithmPresets[row].*field, expectedPresets[row].*field) << algorithmNameTable[row] << ", " << name;
}

TEST (AlgorithmPresets, EveryRowSetsItsParametersEngineTuningAndCutTargets)
{
    // Column, parameter and scale, written independently of the processor's own table.
    struct Column
    {
        const char* id;
        float AlgorithmPreset::*field;
        // Turns a stored preset value into the parameter's plain value: a roomSize of 0.30 with
        // scale 100 is expected as 30.
        float scale;
    };
    const Column columns[] = {
        { ParamID::preDelay, &AlgorithmPreset::preDelay, 1 },          { ParamID::decay, &AlgorithmPreset::decay, 1 },
        { ParamID::roomSize, &AlgorithmPreset::roomSize, 100 },        { ParamID::width, &AlgorithmPreset::width, 100 },
        { ParamID::diffusion, &AlgorithmPreset::diffusion, 100 },      { ParamID::modRate, &AlgorithmPreset::modRate, 1 },
        { ParamID::modDepth, &AlgorithmPreset::modDepth, 100 },        { ParamID::dampingHiMult, &AlgorithmPreset::dampingHiMult, 1 },
        { ParamID::dampingLoMult, &AlgorithmPreset::dampingLoMult, 1 }, { ParamID::dampingLoFreq, &AlgorithmPreset::dampingLoFreq, 1 },
        { ParamID::dampingHiFreq, &AlgorithmPreset::dampingHiFreq, 1 }, { ParamID::earlySend, &AlgorithmPreset::earlySend, 1 },
        { ParamID::earlyLvl, &AlgorithmPreset::earlyLvl, 1 },          { ParamID::lateLvl, &AlgorithmPreset::lateLvl, 1 },
        { ParamID::inHiCut, &AlgorithmPreset::inHiCut, 1 },            { ParamID::inLoCut, &AlgorithmPreset::inLoCut, 1 },
        { ParamID::eqHiCut, &AlgorithmPreset::eqHiCut, 1 },            { ParamID::eqLoCut, &AlgorithmPreset::eqLoCut, 1 },
    };
    // Parameters that applyAlgorithm must not write. These include the tank tuning controls: the
    // engine's tuning fields are checked against the preset row itself, through
    // hasPresetOnlyFieldsOf.
    const char* untouchedIds[] = { ParamID::focusStrength, ParamID::focusRecovery, ParamID::colorAir, ParamID::colorWarmth,
                                   ParamID::inputGain, ParamID::mix, ParamID::outputGain, ParamID::pageNum,
                                   ParamID::inDamp, ParamID::tankDamp, ParamID::outDamp, ParamID::dcCut,
                                   ParamID::spinDiff, ParamID::spinLim, ParamID::wander };

    auto processor = makePrepared();
    // Moves each of these parameters, except pageNum, to the start of its range before any row is
    // applied.
    for (const auto* id : untouchedIds)
        if (id != ParamID::pageNum)
            setPlainValue (*processor, id, parameter (*processor, id).getNormalisableRange().start);

    // Walk the table downwards so every row is a change from the one before.
    for (int row = (int) algorithmPresets.size() - 1; row >= 0; --row)
    {
        SCOPED_TRACE ("row " + std::to_string (row));
        const auto& preset = expectedPresets[(size_t) row];
        // A snapshot taken before each row, so that only this row's changes are compared.
        const auto untouchedBefore = allPlainValues (*processor);
        processor->applyAlgorithm (row);
        // One 512-sample block is rendered before anything is read, so the processor has taken up
        // the row's values.
        renderSilence (*processor, 512);

        for (const auto& column : columns)
            EXPECT_NEAR (plainValue (*processor, column.id), preset.*column.field * column.scale,
                         1.0e-5f * preset.*column.field * column.scale) << column.id;

        const auto& engineSettings = processor->getEngine().pendingSettings;
        EXPECT_TRUE (hasPresetOnlyFieldsOf (engineSettings, preset));
        // The pending diffusion must be exactly the diffusion parameter times 0.0095.
        EXPECT_EQ (engineSettings.diffusion, plainValue (*processor, ParamID::diffusion) * 0.0095f);

        // Exact equality after one block means each cut filter has reached the row's cutoff by
        // then.
        EXPECT_EQ (processor->getInHiCutFilter().getCurrentCutoff(), preset.inHiCut);
        EXPECT_EQ (processor->getInLoCutFilter().getCurrentCutoff(), preset.inLoCut);
        EXPECT_EQ (processor->getEqHiCutFilter().getCurrentCutoff(), preset.eqHiCut);
        EXPECT_EQ (processor->getEqLoCutFilter().getCurrentCutoff(), preset.eqLoCut);

        for (const auto* id : untouchedIds)
            EXPECT_EQ (plainValue (*processor, id), untouchedBefore[(size_t) processor->valueTreeState.getParameter (id)->getParameterIndex()]) << id;
    }
}

TEST (AlgorithmPresets, IndicesOutsideTheTableOnlyClearTheReverb)
{
    // The table has 27 rows, so 27 is one past the last row and -1 is one before the first.
    for (const int index : { 27, -1 })
    {
        SCOPED_TRACE (index);
        auto cleared = makePrepared();
        // A twin prepared and fed the same way but never given applyAlgorithm. It sets the
        // expected parameters and settings, and the tail energy to compare against.
        auto ringing = makePrepared();
        // A long decay keeps the twin ringing well after the 8192-sample burst.
        setPlainValue (*cleared, ParamID::decay, 8.0f);
        setPlainValue (*ringing, ParamID::decay, 8.0f);
        const auto burst = stereoNoise (8192);
        render (*cleared, burst, 512);
        render (*ringing, burst, 512);

        const auto valuesBefore = allPlainValues (*cleared);
        cleared->applyAlgorithm (index);
        // The cut and damping filters keep their state and ring out briefly; the reverb itself is gone.
        renderSilence (*cleared, 4096);
        // Both processors render the same silence, so they stay aligned in time.
        renderSilence (*ringing, 4096);
        // Only this second stretch of 4096 samples is measured.
        const auto clearedTail = renderSilence (*cleared, 4096);
        const auto ringingTail = renderSilence (*ringing, 4096);

        EXPECT_EQ (allPlainValues (*cleared), valuesBefore);
        // A byte-for-byte match, version included, means the out-of-range index published no new
        // settings.
        EXPECT_TRUE (haveSameBytes (cleared->getEngine().pendingSettings, ringing->getEngine().pendingSettings));
        EXPECT_EQ (cleared->getEqHiCutFilter().getCurrentCutoff(), ringing->getEqHiCutFilter().getCurrentCutoff());
        // The cleared tail must hold less than a thousandth (-30 dB) of the twin's energy.
        EXPECT_LT (energy (clearedTail, 0) + energy (clearedTail, 1),
                   1.0e-3 * (energy (ringingTail, 0) + energy (ringingTail, 1)));
    }
}
