/*
 * Defines each parameter ID string once, as a constant. The tree state, the parameter table and
 * the processor all find parameters by these strings, so changing a string's text changes the key
 * that a saved state or a host uses for that parameter.
 */
#pragma once

// Every parameter ID once; code refers to these constants, never to literals.
namespace ParamID
{
// The algorithm choice, whose options are the names in algorithmNameTable. It is the first
// parameter added to the layout.
inline constexpr const char* verbAlgo      = "verbAlgo";
inline constexpr const char* focusStrength = "focusStrength";
inline constexpr const char* focusRecovery = "focusRecovery";
inline constexpr const char* preDelay      = "preDelay";
inline constexpr const char* decay         = "decay";
inline constexpr const char* diffusion     = "diffusion";
inline constexpr const char* colorAir      = "colorAir";
inline constexpr const char* colorWarmth   = "colorWarmth";
inline constexpr const char* roomSize      = "roomSize";
inline constexpr const char* width         = "width";
inline constexpr const char* dampingHiFreq = "dampingHiFreq";
inline constexpr const char* dampingHiMult = "dampingHiMult";
inline constexpr const char* dampingLoFreq = "dampingLoFreq";
inline constexpr const char* dampingLoMult = "dampingLoMult";
inline constexpr const char* modRate       = "modRate";
inline constexpr const char* modDepth      = "modDepth";
inline constexpr const char* eqHiCut       = "eqHiCut";
inline constexpr const char* eqLoCut       = "eqLoCut";
inline constexpr const char* earlySend     = "earlySend";
inline constexpr const char* earlyLvl      = "earlyLvl";
inline constexpr const char* lateLvl       = "lateLvl";
inline constexpr const char* inHiCut       = "inHiCut";
inline constexpr const char* inLoCut       = "inLoCut";
inline constexpr const char* inputGain     = "inputGain";
inline constexpr const char* mix           = "mix";
inline constexpr const char* outputGain    = "outputGain";
// A choice between the two pageNames entries, added after the sound parameters.
inline constexpr const char* pageNum       = "pageNum";
// From here to wander are the seven internal parameters, listed in internalParameters and added as
// meta parameters.
inline constexpr const char* inDamp        = "inDamp";
inline constexpr const char* tankDamp      = "tankDamp";
inline constexpr const char* outDamp       = "outDamp";
inline constexpr const char* dcCut         = "dcCut";
inline constexpr const char* spinDiff      = "spinDiff";
inline constexpr const char* spinLim       = "spinLim";
inline constexpr const char* wander        = "wander";
} // namespace ParamID
