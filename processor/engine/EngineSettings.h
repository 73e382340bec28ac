#pragma once

#include <cstdint>
#include <type_traits>

// The block of reverb settings the processor hands to the plate engine. Every
// copy is assigned as a whole block; the version marks each publication.
struct EngineSettings
{
    std::int32_t version = 0;
    float roomSize = 0.5f;
    float width = 1.0f;
    float decay = 2.5f;
    float diffusion = 0.9f;
    float preDelay = 15.0f;
    float modRate = 0.5f;
    float modDepth = 1.0f;
    float earlySend = 0.3f;
    float earlyLvl = 1.0f;
    float lateLvl = 1.0f;
    float dampingHiMult = 0.5f;
    float dampingLoMult = 0.5f;
    float dampingHiFreq = 12000.0f;
    float dampingLoFreq = 120.0f;
    float inDamp = 1.0f;
    float tankDamp = 1.0f;
    float outDamp = 1.0f;
    float dcCut = 5.0f;
    float spinDiff = 0.1f;
    float spinLim = 2.5f;
    float wander = 0.0f;
};

static_assert (std::is_trivially_copyable_v<EngineSettings>, "blocks are copied and compared as raw bytes");
static_assert (sizeof (EngineSettings) == 22 * 4, "the block has no padding");

// Publication rule: equal only when every byte matches, so -0 differs from +0
// and a NaN equals the very same NaN.
bool haveSameBytes (const EngineSettings& a, const EngineSettings& b) noexcept;

// Application rule: equal versions and every float equal by value, so -0
// equals +0 and a NaN differs from everything.
bool haveSameValues (const EngineSettings& a, const EngineSettings& b) noexcept;

// When `pending` differs from `lastPublished` in any byte: advances the
// version (1 after 99998, and 1 for any count a preset left at 99999 or more),
// copies the block into `lastPublished` and returns true.
bool publishIfChanged (EngineSettings& pending, EngineSettings& lastPublished) noexcept;
