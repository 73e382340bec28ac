/*
 * Pins down the two equality checks on EngineSettings and the version bump in publishIfChanged.
 * haveSameBytes compares raw bytes, so +0 and -0 differ and an identical NaN matches.
 * haveSameValues compares floats, where the reverse holds, and both checks count the version.
 * setFloatAt assumes an int32 version followed directly by the float fields, 21 of which the loop
 * covers.
 */
#include "processor/engine/EngineSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using Change = void (*) (EngineSettings&);

void noChange (EngineSettings&) {}

// onBoth runs on both blocks and onSecond only on b, so a case can plant the same NaN in both.
struct ComparisonCase
{
    const char* name;
    Change onBoth;
    Change onSecond;
    // Expected results of haveSameBytes and haveSameValues, in that order.
    bool sameBytes;
    bool sameValues;
};

const ComparisonCase comparisonCases[] {
    { "identical blocks", noChange, noChange, true, true },
    { "another version", noChange, [] (EngineSettings& s) { s.version = 1; }, false, false },
    { "another value", noChange, [] (EngineSettings& s) { s.decay = 3.0f; }, false, false },
    { "+0 against -0", noChange, [] (EngineSettings& s) { s.wander = -0.0f; }, false, true },
    { "the same NaN in both", [] (EngineSettings& s) { s.lateLvl = std::numeric_limits<float>::quiet_NaN(); }, noChange,
      true, false },
};

void setFloatAt (EngineSettings& s, int index, float value)
{
    // Skips the leading int32 and then index floats. For example, index 2 writes at byte offset 4
    // + 8 = 12.
    std::memcpy (reinterpret_cast<char*> (&s) + sizeof (std::int32_t) + sizeof (float) * static_cast<size_t> (index),
                 &value, sizeof (float));
}
} // namespace

TEST (EngineSettings, PublicationComparesBytesAndApplicationComparesValues)
{
    for (const auto& c : comparisonCases)
    {
        EngineSettings a, b;
        c.onBoth (a);
        c.onBoth (b);
        c.onSecond (b);
        EXPECT_EQ (haveSameBytes (a, b), c.sameBytes) << c.name;
        EXPECT_EQ (haveSameValues (a, b), c.sameValues) << c.name;
    }
}

TEST (EngineSettings, EveryFloatFieldCountsForApplication)
{
    for (int field = 0; field < 21; ++field)
    {
        EngineSettings a, b;
        setFloatAt (b, field, 12345.0f);
        // A single changed float must count as a change for application.
        EXPECT_FALSE (haveSameValues (a, b)) << "field " << field;

        setFloatAt (a, field, std::numeric_limits<float>::quiet_NaN());
        setFloatAt (b, field, std::numeric_limits<float>::quiet_NaN());
        // NaN never equals itself, so matching NaNs still count as a change.
        EXPECT_FALSE (haveSameValues (a, b)) << "NaN in field " << field;
    }
}

TEST (EngineSettings, PublicationAdvancesTheVersionOnlyOnAChangeAndWrapsBefore99999)
{
    struct Case
    {
        const char* name;
        std::int32_t pendingVersion;
        std::int32_t publishedVersion;
        bool valueChanged;
        bool publishes;
        std::int32_t versionAfter;
    };

    // Publication happens when the blocks differ, in version or in a value. The pending version
    // then advances by one, so 7 becomes 8, but 99998 wraps to 1, and any version of 99999 or
    // above also restarts at 1.
    const Case cases[] {
        { "unchanged block", 7, 7, false, false, 7 },
        { "changed value", 7, 7, true, true, 8 },
        { "first change after a reset", 1, 0, false, true, 2 },
        { "last version before the wrap", 99998, 99998, true, true, 1 },
        { "a preset's 99999", 99999, 99998, false, true, 1 },
        { "a count far past the wrap", std::numeric_limits<std::int32_t>::max(), 5, false, true, 1 },
    };

    for (const auto& c : cases)
    {
        EngineSettings pending, published;
        pending.version = c.pendingVersion;
        published.version = c.publishedVersion;
        if (c.valueChanged)
            pending.decay = 4.0f;

        EXPECT_EQ (publishIfChanged (pending, published), c.publishes) << c.name;
        EXPECT_EQ (pending.version, c.versionAfter) << c.name;
        // After publishing, the two blocks must match byte for byte. Otherwise the published block
        // keeps its version.
        if (c.publishes)
            EXPECT_TRUE (haveSameBytes (pending, published)) << c.name;
        else
            EXPECT_EQ (published.version, c.publishedVersion) << c.name;
    }
}
