/*
 * Decides when a settings block counts as new and stamps each publication with a version.
 * publishIfChanged compares the pending block with the last published copy byte for byte, and only
 * on a difference advances the version and copies it. haveSameValues also compares versions, so a
 * block published with floats equal by value still differs from the one applied before.
 */
#include "processor/engine/EngineSettings.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
// Every member but version; haveSameValues walks these to compare each float by value.
constexpr std::array<float EngineSettings::*, 21> floatFields {
    &EngineSettings::roomSize,      &EngineSettings::width,         &EngineSettings::decay,
    &EngineSettings::diffusion,     &EngineSettings::preDelay,      &EngineSettings::modRate,
    &EngineSettings::modDepth,      &EngineSettings::earlySend,     &EngineSettings::earlyLvl,
    &EngineSettings::lateLvl,       &EngineSettings::dampingHiMult, &EngineSettings::dampingLoMult,
    &EngineSettings::dampingHiFreq, &EngineSettings::dampingLoFreq, &EngineSettings::inDamp,
    &EngineSettings::tankDamp,      &EngineSettings::outDamp,       &EngineSettings::dcCut,
    &EngineSettings::spinDiff,      &EngineSettings::spinLim,       &EngineSettings::wander
};

constexpr std::uint32_t versionWrap = 99999;

// Counted unsigned so that no count, however large, overflows.
std::int32_t nextPublishedVersion (std::int32_t version) noexcept
{
    const auto next = static_cast<std::uint32_t> (version) + 1u;
    // Example: 0 becomes 1, and 99998 becomes 99999, which reaches versionWrap and so gives 1.
    return next >= versionWrap ? 1 : static_cast<std::int32_t> (next);
}
} // namespace

bool haveSameBytes (const EngineSettings& a, const EngineSettings& b) noexcept
{
    return std::memcmp (&a, &b, sizeof (EngineSettings)) == 0;
}

bool haveSameValues (const EngineSettings& a, const EngineSettings& b) noexcept
{
    return a.version == b.version
        && std::all_of (floatFields.begin(), floatFields.end(), [&] (auto field) { return a.*field == b.*field; });
}

bool publishIfChanged (EngineSettings& pending, EngineSettings& lastPublished) noexcept
{
    if (haveSameBytes (pending, lastPublished))
        return false;

    // The version advances before the copy, so both blocks end byte-identical and the next call
    // returns false until pending is written again.
    pending.version = nextPublishedVersion (pending.version);
    lastPublished = pending;
    return true;
}
