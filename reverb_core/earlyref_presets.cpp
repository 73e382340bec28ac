/*
 * Holds the built-in reflection sets as constant tables, with one delay array (seconds) and one
 * gain array per side, and lets findReflectionPreset look a set up by its number. makePreset pairs
 * each delay array with its gain array and takes the tap count from the array length, so a count
 * cannot drift from its data. The table holds 15 sets, numbered 0, 1, 2 and 11 to 22; any other
 * number finds nothing. The returned pointers refer to namespace-scope arrays with static storage,
 * so they stay valid for the whole run.
 */
#include "reverb_core/earlyref_presets.h"

#include <cstddef>

namespace fv3
{
namespace
{

// Set 0: the room the unit runs with. The right taps are deliberately not in
// delay order; every tap is read at its own delay.
const float preset0DelaysL[] = { 0.0043f, 0.0215f, 0.0225f, 0.0268f, 0.027f, 0.0298f, 0.0458f, 0.0485f, 0.0572f,
                                 0.0587f, 0.0595f, 0.0612f, 0.0707f, 0.0708f, 0.0726f, 0.0741f, 0.0753f, 0.0797f };
// One gain per left delay, 18 in all. A delay array and its gain array must have the same length,
// or the makePreset call below does not compile. The first tap, at 4.3 ms (206.4 samples at 48000
// Hz, read at 206), is also the loudest.
const float preset0GainsL[] = { 0.841f, 0.504f, 0.491f, 0.379f, 0.38f, 0.346f, 0.289f, 0.272f, 0.192f,
                                0.193f, 0.217f, 0.181f, 0.18f, 0.181f, 0.176f, 0.142f, 0.167f, 0.134f };
const float preset0DelaysR[] = { 0.0053f, 0.0225f, 0.0235f, 0.0278f, 0.029f, 0.0288f, 0.0468f, 0.0475f, 0.0582f,
                                 0.0577f, 0.0575f, 0.0622f, 0.0697f, 0.0718f, 0.0736f, 0.0751f, 0.0763f, 0.0817f };
const float preset0GainsR[] = { 0.842f, 0.506f, 0.489f, 0.382f, 0.3f, 0.346f, 0.29f, 0.271f, 0.193f,
                                0.192f, 0.217f, 0.195f, 0.192f, 0.166f, 0.186f, 0.131f, 0.168f, 0.133f };

// Set 1: few, strong, late taps.
const float preset1DelaysL[] = { 0.0199f, 0.0354f, 0.0389f, 0.0414f, 0.0699f, 0.0796f };
// Six taps a side. The first gain, 1.02, is above 1, and the gains do not fall steadily (0.635,
// then 0.719).
const float preset1GainsL[] = { 1.02f, 0.818f, 0.635f, 0.719f, 0.267f, 0.242f };
// Each right delay is exactly the left one plus 1 ms, from 19.9 against 20.9 ms up to 79.6 against
// 80.6 ms; that is 48 samples at 48000 Hz.
const float preset1DelaysR[] = { 0.0209f, 0.0364f, 0.0399f, 0.0424f, 0.0709f, 0.0806f };
const float preset1GainsR[] = { 1.021f, 0.82f, 0.633f, 0.722f, 0.187f, 0.243f };

// Set 2: four short taps with alternating polarity.
const float preset2DelaysL[] = { 0.009f, 0.0118f, 0.0205f, 0.0213f };
// Every magnitude here lies between 1.14 and 1.35, so each tap is louder than the input that feeds
// it.
const float preset2GainsL[] = { 1.35f, -1.15f, 1.15f, -1.14f };
const float preset2DelaysR[] = { 0.0098f, 0.0145f, 0.0203f, 0.023f };
// The right signs run +, -, -, +, so the last two right taps have the opposite polarity to the
// last two left taps.
const float preset2GainsR[] = { 1.36f, -1.16f, -1.0f, 1.14f };

// Sets 11 to 22: rooms of rising delays with mixed polarity (all positive in
// 21 and 22). Their first and last delays, gain extremes and counts of
// negative gains are fixed; the taps in between were laid out once with a
// seeded generator and are kept here as plain data.
const float preset11DelaysL[] = { 0.003568f, 0.010243f, 0.016312f, 0.023585f, 0.029705f, 0.037129f, 0.044759f,
                                  0.052947f, 0.060825f, 0.068693f, 0.07713f };
// The signs alternate strictly, from + at the first tap to + at the eleventh; the right side does
// the same.
const float preset11GainsL[] = { 0.98f, -0.85f, 0.785733f, -0.756389f, 0.593942f, -0.544569f, 0.507566f,
                                 -0.441284f, 0.327146f, -0.2558f, 0.234346f };
// The right side has 11 taps and starts 0.75 ms before the left (2.818 against 3.568 ms).
const float preset11DelaysR[] = { 0.002818f, 0.009518f, 0.014929f, 0.020895f, 0.027939f, 0.035589f, 0.043967f,
                                  0.05216f, 0.059814f, 0.067904f, 0.076458f };
const float preset11GainsR[] = { 0.792076f, -0.833515f, 0.707333f, -0.692126f, 0.619488f, -0.538688f, 0.450886f,
                                 -0.432539f, 0.369777f, -0.274225f, 0.243602f };
// Set 12 has 12 taps a side and is shorter overall than set 11, ending at 66.448 ms on the left
// and 64.521 ms on the right.
const float preset12DelaysL[] = { 0.006344f, 0.011331f, 0.015712f, 0.020822f, 0.025089f, 0.030381f, 0.035745f,
                                  0.041551f, 0.047891f, 0.053516f, 0.060082f, 0.066448f };
// The signs alternate until the last two taps, which are both positive.
const float preset12GainsL[] = { 0.946667f, -0.753333f, 0.715583f, -0.617476f, 0.613221f, -0.537645f, 0.489703f,
                                 -0.40802f, 0.425603f, -0.350537f, 0.267133f, 0.216096f };
const float preset12DelaysR[] = { 0.004568f, 0.00845f, 0.013215f, 0.017662f, 0.023169f, 0.028503f, 0.033605f,
                                  0.040159f, 0.045496f, 0.051052f, 0.057015f, 0.064521f };
// The second right gain equals the left one, -0.753333. Only the second, fifth and ninth right
// gains are negative.
const float preset12GainsR[] = { 0.761327f, -0.753333f, 0.680158f, 0.654989f, -0.653879f, 0.589016f, 0.540606f,
                                 0.413996f, -0.404358f, 0.296426f, 0.300683f, 0.190776f };
// Set 13 has 10 left taps and 12 right taps. A set's two lists need not match in length, because
// loadReflection takes countL and countR separately.
const float preset13DelaysL[] = { 0.003568f, 0.009547f, 0.018167f, 0.026239f, 0.03288f, 0.040412f, 0.049377f,
                                  0.057342f, 0.067718f, 0.077125f };
// Here the second and third gains are both negative, so the alternation breaks at once.
const float preset13GainsL[] = { 0.98f, -0.856667f, -0.699365f, 0.618819f, -0.610513f, 0.525928f, -0.478287f,
                                 0.34419f, -0.270054f, 0.223339f };
const float preset13DelaysR[] = { 0.002818f, 0.009417f, 0.015408f, 0.020857f, 0.02796f, 0.033502f, 0.041103f,
                                  0.047774f, 0.054298f, 0.061257f, 0.06898f, 0.076458f };
const float preset13GainsR[] = { 0.977572f, -0.809346f, 0.74111f, -0.633049f, 0.610891f, 0.610441f, -0.48902f,
                                 0.445863f, 0.394139f, -0.331672f, 0.29864f, 0.240715f };
// Set 14 has 11 left and 13 right taps. Its right side starts at 1.396 ms, the earliest first tap
// of any built-in set.
const float preset14DelaysL[] = { 0.002062f, 0.00881f, 0.015445f, 0.022598f, 0.030168f, 0.03834f, 0.047184f,
                                  0.055031f, 0.063022f, 0.07052f, 0.079292f };
// The first gain, 1.013333, is above 1. The negative gains are taps 2, 3, 5, 7, 8 and 10.
const float preset14GainsL[] = { 1.013333f, -0.873333f, -0.743715f, 0.724112f, -0.659724f, 0.521576f, -0.512473f,
                                 -0.441449f, 0.382199f, -0.323075f, 0.244426f };
const float preset14DelaysR[] = { 0.001396f, 0.006165f, 0.010563f, 0.016081f, 0.022296f, 0.028434f, 0.035062f,
                                  0.041815f, 0.048769f, 0.055373f, 0.06184f, 0.068745f, 0.07649f };
const float preset14GainsR[] = { 0.867484f, -0.779933f, 0.840908f, 0.810555f, 0.697736f, -0.683781f, 0.508146f,
                                 0.541123f, 0.469128f, -0.429337f, 0.329573f, 0.304184f, 0.215073f };
const float preset15DelaysL[] = { 0.009531f, 0.014865f, 0.022817f, 0.030491f, 0.038803f, 0.045547f, 0.052435f,
                                  0.059545f, 0.067591f, 0.07687f, 0.084974f };
// Only the second gain (-0.67) is negative, on this side and on the right.
const float preset15GainsL[] = { 1.013333f, -0.67f, 0.715197f, 0.761604f, 0.705147f, 0.553937f, 0.528123f,
                                 0.423256f, 0.386763f, 0.308336f, 0.224526f };
const float preset15DelaysR[] = { 0.006198f, 0.013234f, 0.021914f, 0.029061f, 0.035965f, 0.043427f, 0.053083f,
                                  0.063529f, 0.074025f, 0.083865f };
const float preset15GainsR[] = { 0.829683f, -0.67f, 0.819406f, 0.649839f, 0.570183f, 0.566728f, 0.446581f,
                                 0.391206f, 0.279679f, 0.250201f };
// The taps are about 3 to 5 ms apart and end by 47.818 ms on the left and 43.328 ms on the right,
// the shortest spans of sets 11 to 22.
const float preset16DelaysL[] = { 0.003021f, 0.006007f, 0.0091f, 0.013204f, 0.01686f, 0.021424f, 0.025599f,
                                  0.029654f, 0.033642f, 0.038583f, 0.043166f, 0.047818f };
const float preset16GainsL[] = { 0.963333f, -0.873333f, 0.766388f, -0.674804f, 0.652591f, 0.62924f, -0.488645f,
                                 0.460223f, 0.424787f, -0.354185f, 0.277489f, 0.201486f };
const float preset16DelaysR[] = { 0.002526f, 0.006119f, 0.008989f, 0.013152f, 0.017516f, 0.021645f, 0.025256f,
                                  0.029904f, 0.033906f, 0.038165f, 0.043328f };
const float preset16GainsR[] = { 0.912156f, -0.803849f, 0.813122f, -0.653747f, 0.668866f, 0.510798f, -0.518899f,
                                 0.367446f, -0.383074f, 0.278405f, 0.195644f };
const float preset17DelaysL[] = { 0.002964f, 0.007858f, 0.012329f, 0.017419f, 0.022296f, 0.027392f, 0.032798f,
                                  0.039556f, 0.045223f, 0.051588f, 0.058391f };
const float preset17GainsL[] = { 0.976667f, -0.893333f, 0.749443f, 0.680789f, -0.6597f, 0.519653f, 0.531056f,
                                 -0.386878f, 0.334423f, 0.302231f, 0.208828f };
const float preset17DelaysR[] = { 0.004193f, 0.008345f, 0.011489f, 0.015323f, 0.019257f, 0.023826f, 0.027886f,
                                  0.032885f, 0.037806f, 0.042855f, 0.048135f };
const float preset17GainsR[] = { 0.898561f, -0.842094f, 0.720115f, -0.624155f, 0.670155f, -0.583764f, 0.481492f,
                                 -0.443848f, 0.346171f, -0.258554f, 0.234454f };
const float preset18DelaysL[] = { 0.004693f, 0.008031f, 0.01244f, 0.015894f, 0.0199f, 0.024239f, 0.029451f,
                                  0.033606f, 0.03909f, 0.044964f, 0.050464f };
// Only two left gains are negative, at taps 2 and 7.
const float preset18GainsL[] = { 1.023333f, -0.903333f, 0.740515f, 0.718951f, 0.616481f, 0.541721f, -0.52717f,
                                 0.413442f, 0.356338f, 0.280355f, 0.234152f };
// 13 right taps, about 3 to 5 ms apart, ending at 50.609 ms.
const float preset18DelaysR[] = { 0.004026f, 0.007069f, 0.010786f, 0.014568f, 0.01872f, 0.022106f, 0.025683f,
                                  0.029199f, 0.03266f, 0.036902f, 0.041253f, 0.045696f, 0.050609f };
const float preset18GainsR[] = { 0.904823f, -0.815248f, 0.753678f, 0.763509f, 0.618816f, -0.681137f, 0.618725f,
                                 0.49423f, 0.410495f, -0.428273f, 0.318155f, 0.305018f, 0.206091f };
const float preset19DelaysL[] = { 0.006031f, 0.011152f, 0.017771f, 0.02536f, 0.033239f, 0.041285f, 0.048094f,
                                  0.056247f, 0.065766f, 0.075062f };
const float preset19GainsL[] = { 0.933333f, -0.89f, 0.713836f, 0.572245f, 0.50852f, -0.49262f, 0.392039f,
                                 0.3729f, 0.268453f, 0.193586f };
const float preset19DelaysR[] = { 0.007031f, 0.013064f, 0.018962f, 0.02507f, 0.031237f, 0.038046f, 0.046125f,
                                  0.05408f, 0.061276f, 0.070057f, 0.078354f };
const float preset19GainsR[] = { 0.877988f, -0.720165f, 0.732392f, -0.612661f, 0.526552f, 0.466735f, -0.42713f,
                                 0.421717f, -0.333282f, 0.268084f, 0.196977f };
const float preset20DelaysL[] = { 0.004292f, 0.009558f, 0.016028f, 0.021901f, 0.027373f, 0.033521f, 0.039837f,
                                  0.047212f, 0.055504f, 0.063095f, 0.07111f, 0.079844f };
// The signs alternate until the last two taps, which are both positive, as in set 12.
const float preset20GainsL[] = { 0.95f, -0.786667f, 0.699022f, -0.660143f, 0.644837f, -0.546765f, 0.494291f,
                                 -0.468374f, 0.414327f, -0.309036f, 0.292235f, 0.20123f };
const float preset20DelaysR[] = { 0.007917f, 0.014639f, 0.021825f, 0.028379f, 0.036196f, 0.043701f, 0.051047f,
                                  0.058695f, 0.066266f, 0.075146f, 0.082385f };
const float preset20GainsR[] = { 0.893496f, -0.754786f, 0.768472f, -0.714058f, 0.647198f, 0.563163f, -0.486169f,
                                 0.367194f, -0.361282f, 0.26086f, 0.221131f };
const float preset21DelaysL[] = { 0.004474f, 0.010166f, 0.015809f, 0.023788f, 0.030647f, 0.038658f, 0.047968f,
                                  0.055367f, 0.063092f, 0.072884f, 0.081219f };
const float preset21GainsL[] = { 0.95f, 0.743572f, 0.750512f, 0.724245f, 0.619354f, 0.566121f, 0.427468f,
                                 0.43955f, 0.357755f, 0.280641f, 0.146667f };
// The last delay, 85.417 ms, is the longest of any built-in set: about 4100 samples at 48000 Hz,
// or 8200 at room scale 2.
const float preset21DelaysR[] = { 0.007729f, 0.015326f, 0.023076f, 0.031001f, 0.037579f, 0.043872f, 0.051519f,
                                  0.058332f, 0.067445f, 0.077318f, 0.085417f };
const float preset21GainsR[] = { 0.854926f, 0.766598f, 0.727448f, 0.62475f, 0.565955f, 0.495373f, 0.459727f,
                                 0.405864f, 0.331316f, 0.249209f, 0.218082f };
// Set 22 has 10 taps a side, and both sides start at 3.276 ms, so their first echoes coincide.
const float preset22DelaysL[] = { 0.003276f, 0.009756f, 0.015186f, 0.021694f, 0.029745f, 0.036016f, 0.043182f,
                                  0.051745f, 0.061202f, 0.06926f };
const float preset22GainsL[] = { 0.97f, 0.731119f, 0.728463f, 0.702954f, 0.580062f, 0.495576f, 0.443681f,
                                 0.400668f, 0.269561f, 0.173333f };
const float preset22DelaysR[] = { 0.003276f, 0.008537f, 0.015842f, 0.021222f, 0.028026f, 0.035954f, 0.043884f,
                                  0.052533f, 0.060611f, 0.069266f };
const float preset22GainsR[] = { 0.803869f, 0.872191f, 0.67828f, 0.647788f, 0.525537f, 0.513458f, 0.433043f,
                                 0.387757f, 0.274633f, 0.231822f };

// The template extents L and R tie each gain array to the length of its delay array. Each count is
// that length cast to int32_t.
template <std::size_t L, std::size_t R>
constexpr reflection_preset makePreset (int32_t number,
                                        const float (&delaysL)[L], const float (&gainsL)[L],
                                        const float (&delaysR)[R], const float (&gainsR)[R])
{
    // Braced initialisation fills the fields in declared order: number, then the left list, then
    // the right list, each as delays, gains and count.
    return { number,
             { delaysL, gainsL, static_cast<int32_t> (L) },
             { delaysR, gainsR, static_cast<int32_t> (R) } };
}

// The entries are in ascending number order. findReflectionPreset scans them in this order and
// returns the first match, so a repeated number would hide its later entry.
const reflection_preset builtInPresets[] = {
    makePreset (0, preset0DelaysL, preset0GainsL, preset0DelaysR, preset0GainsR),
    makePreset (1, preset1DelaysL, preset1GainsL, preset1DelaysR, preset1GainsR),
    makePreset (2, preset2DelaysL, preset2GainsL, preset2DelaysR, preset2GainsR),
    makePreset (11, preset11DelaysL, preset11GainsL, preset11DelaysR, preset11GainsR),
    makePreset (12, preset12DelaysL, preset12GainsL, preset12DelaysR, preset12GainsR),
    makePreset (13, preset13DelaysL, preset13GainsL, preset13DelaysR, preset13GainsR),
    makePreset (14, preset14DelaysL, preset14GainsL, preset14DelaysR, preset14GainsR),
    makePreset (15, preset15DelaysL, preset15GainsL, preset15DelaysR, preset15GainsR),
    makePreset (16, preset16DelaysL, preset16GainsL, preset16DelaysR, preset16GainsR),
    makePreset (17, preset17DelaysL, preset17GainsL, preset17DelaysR, preset17GainsR),
    makePreset (18, preset18DelaysL, preset18GainsL, preset18DelaysR, preset18GainsR),
    makePreset (19, preset19DelaysL, preset19GainsL, preset19DelaysR, preset19GainsR),
    makePreset (20, preset20DelaysL, preset20GainsL, preset20DelaysR, preset20GainsR),
    makePreset (21, preset21DelaysL, preset21GainsL, preset21DelaysR, preset21GainsR),
    makePreset (22, preset22DelaysL, preset22GainsL, preset22DelaysR, preset22GainsR),
};

} // namespace

// A linear scan over the 15 entries. The pointer it returns points into static storage and is
// never owned by the caller.
const reflection_preset* findReflectionPreset (int32_t number) noexcept
{
    for (const auto& preset : builtInPresets)
        if (preset.number == number)
            return &preset;
    // Reached for 3 to 10, for negatives and for anything above 22; selectReflectionPreset then
    // loads set 0 instead.
    return nullptr;
}

} // namespace fv3
