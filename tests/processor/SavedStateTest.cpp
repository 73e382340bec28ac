/*
 * Pins down the saved state's bytes and how a restore treats them. A save is JUCE's binary
 * wrapping of XML: a 4-byte magic, a 32-bit little-endian length, one line of UTF-8 text and a
 * zero byte. That text holds a PARAMS element with one PARAM child per parameter, sorted by ID.
 * The tests round-trip states between instances, across every algorithm and both ends of every
 * other range. They also feed in malformed blocks, built with the helpers below, to check how a
 * restore handles them. A restore must keep every value finite, clamp or round what it accepts and
 * leave the defaults when it refuses a block.
 */
#include "ProcessorTestSupport.h"

#include "processor/ParameterIDs.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

using namespace ProcessorTestSupport;

namespace
{
// Builds a block in the saved layout from any text: the magic, the text's UTF-8 byte count, the
// bytes and a zero. writeInt is little-endian, so the default magic comes out as 0x56 0x43 0x32
// 0x21, the bytes the first test checks. Passing another magic gives a block a restore must
// refuse.
juce::MemoryBlock wrapText (const juce::String& text, juce::uint32 magic = 0x21324356)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt ((int) magic);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    out.flush();
    return block;
}

// The block with its first run of as many '~' as there are bytes overwritten by them: for text a
// juce::String would not hold as it stands.
juce::MemoryBlock withRawBytes (juce::MemoryBlock block, const std::string& bytes)
{
    auto* data = static_cast<char*> (block.getData());
    // The text must hold a run of bytes.size() tildes. For two raw bytes the first "~~" is
    // replaced, and since the count is unchanged the length field written by wrapText still fits.
    const auto at = std::string_view (data, block.getSize()).find (std::string (bytes.size(), '~'));
    std::copy (bytes.begin(), bytes.end(), data + at);
    return block;
}

// Wraps children in the XML declaration and a root element. The default root PARAMS is what a save
// writes; another name tests a restore against a foreign root.
juce::String paramsXml (const juce::String& children, const juce::String& root = "PARAMS")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + root + ">" + children + "</" + root + ">";
}

// Overwrites bytes 4 to 7, the length field, least significant byte first. -5 goes in as its two's
// complement, 0xFB 0xFF 0xFF 0xFF, and 1 << 20 claims far more text than the block holds.
juce::MemoryBlock withLengthField (juce::MemoryBlock block, juce::int32 length)
{
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = (juce::uint8) ((juce::uint32) length >> (8 * i));
    return block;
}

// Hands over the block as it stands, size included, as a host would.
void restore (OrvanePlateAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// The order in which a save writes its children: by the byte value of the ID. Uppercase sorts
// before lowercase, so inDamp, inHiCut and inLoCut come before inputGain. This differs from the
// host order the layout test checks.
const char* const idsInSavedOrder[] = {
    "colorAir", "colorWarmth", "dampingHiFreq", "dampingHiMult", "dampingLoFreq", "dampingLoMult", "dcCut",
    "decay", "diffusion", "earlyLvl", "earlySend", "eqHiCut", "eqLoCut", "focusRecovery", "focusStrength",
    "inDamp", "inHiCut", "inLoCut", "inputGain", "lateLvl", "mix", "modDepth", "modRate", "outDamp",
    "outputGain", "pageNum", "preDelay", "roomSize", "spinDiff", "spinLim", "tankDamp", "verbAlgo",
    "wander", "width",
};
} // namespace

TEST (SavedState, BytesAreTheBinaryXmlWrappingOfOneLineWithThirtyFourChildrenInIdOrder)
{
    OrvanePlateAudioProcessor processor;
    const auto block = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // More than the 8 header bytes and the terminator, so there is at least one character of text.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The length counts only the text: the block's size less 4 magic bytes, 4 length bytes and the
    // trailing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text starts after the 8-byte header and stops before the zero byte.
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS>"));
    // The whole document must sit on one line.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 34);
    int index = 0;
    // Children must come in saved order, each with exactly an id attribute followed by a value
    // attribute.
    for (auto* child : xml->getChildIterator())
    {
        SCOPED_TRACE (idsInSavedOrder[index]);
        EXPECT_EQ (child->getTagName(), "PARAM");
        ASSERT_EQ (child->getNumAttributes(), 2);
        EXPECT_EQ (child->getAttributeName (0), "id");
        EXPECT_EQ (child->getAttributeName (1), "value");
        EXPECT_EQ (child->getStringAttribute ("id"), idsInSavedOrder[index]);
        // The value text is parsed as a double and narrowed, so it must read back as the exact
        // float the processor holds.
        EXPECT_EQ ((float) child->getDoubleAttribute ("value"), plainValue (processor, idsInSavedOrder[index]));
        ++index;
    }
}

TEST (SavedState, RestoringWhatWasJustSavedChangesNothingAndAFreshInstanceSavesTheSameBytes)
{
    auto processor = makePrepared();
    // Values moved off the preset, then a block rendered before saving, so the save holds an
    // edited state that has reached the engine.
    setPlainValue (*processor, ParamID::verbAlgo, 11.0f);
    setPlainValue (*processor, ParamID::mix, 37.5f);
    setPlainValue (*processor, ParamID::decay, 7.25f);
    renderSilence (*processor, 512);
    const auto saved = saveState (*processor);
    // Taken after that block, so only work done by the restore can move the version.
    const auto versionBefore = processor->getEngine().pendingSettings.version;

    restore (*processor, saved);
    renderSilence (*processor, 512);
    // The restored algorithm equals the current one, so no preset may load and the engine's
    // settings version must stay put.
    EXPECT_EQ (processor->getEngine().pendingSettings.version, versionBefore) << "no preset ran, nothing changed";
    EXPECT_EQ (saveState (*processor), saved);

    // An unprepared instance restoring the same block must also save it byte for byte.
    OrvanePlateAudioProcessor fresh;
    restore (fresh, saved);
    EXPECT_EQ (saveState (fresh), saved);
}

TEST (SavedState, FreshInstanceGetsBackEveryEditedValueOfAnotherAlgorithm)
{
    OrvanePlateAudioProcessor original;
    // The algorithm is set first so the edits below move values off its preset. The restore must
    // keep those edits instead of letting preset 5 reset them.
    setPlainValue (original, ParamID::verbAlgo, 5.0f);

    // Every parameter a preset sets, and some it does not, moved off the preset.
    const std::pair<const char*, float> edits[] = {
        { ParamID::preDelay, 77.0f },      { ParamID::decay, 5.5f },         { ParamID::roomSize, 81.0f },
        { ParamID::width, 42.0f },         { ParamID::diffusion, 33.0f },    { ParamID::modRate, 1.7f },
        { ParamID::modDepth, 12.0f },      { ParamID::dampingHiMult, 0.2f }, { ParamID::dampingLoMult, 0.9f },
        { ParamID::dampingLoFreq, 444.0f }, { ParamID::dampingHiFreq, 9000.0f }, { ParamID::earlySend, 0.25f },
        { ParamID::earlyLvl, 0.35f },      { ParamID::lateLvl, 0.45f },      { ParamID::inHiCut, 7000.0f },
        { ParamID::inLoCut, 300.0f },      { ParamID::eqHiCut, 5000.0f },    { ParamID::eqLoCut, 250.0f },
        { ParamID::mix, 64.0f },           { ParamID::colorAir, 20.0f },     { ParamID::pageNum, 1.0f },
    };
    for (const auto& [id, value] : edits)
        setPlainValue (original, id, value);
    const auto saved = saveState (original);

    auto restored = makePrepared();
    restore (*restored, saved);
    renderSilence (*restored, 512);

    // Every plain value matches, edits included, while the settings that only the preset fills
    // match preset 5 exactly.
    EXPECT_EQ (allPlainValues (*restored), allPlainValues (original));
    EXPECT_TRUE (hasPresetOnlyFieldsOf (restored->getEngine().pendingSettings, algorithmPresets[5]));
    // After one block the filters' cutoffs equal the restored plain values with no rounding.
    EXPECT_EQ (restored->getEqHiCutFilter().getCurrentCutoff(), plainValue (original, ParamID::eqHiCut));
    EXPECT_EQ (restored->getInLoCutFilter().getCurrentCutoff(), plainValue (original, ParamID::inLoCut));
    EXPECT_EQ (saveState (*restored), saved);
}

// The state of every algorithm, with every other parameter at either end of its range, is one a
// restore takes whole: a new instance gets back every value and saves the same bytes.
TEST (SavedState, EveryAlgorithmWithEveryOtherParameterAtEitherEndRestoresInANewInstance)
{
    // Each algorithm is saved twice, with every other parameter at normalised 0 and then at
    // normalised 1. Between them, the saves cover both extremes of every range alongside each
    // algorithm.
    for (int algorithm = 0; algorithm < numAlgorithms; ++algorithm)
    {
        for (const auto end : { 0.0f, 1.0f })
        {
            OrvanePlateAudioProcessor original;
            setPlainValue (original, ParamID::verbAlgo, (float) algorithm);
            for (auto* hostParameter : original.getParameters())
                if (hostParameter != &parameter (original, ParamID::verbAlgo))
                    hostParameter->setValueNotifyingHost (end);
            const auto saved = saveState (original);

            OrvanePlateAudioProcessor restored;
            // Neither instance is prepared, so this restore runs without any audio setup.
            restore (restored, saved);
            EXPECT_EQ (allPlainValues (restored), allPlainValues (original)) << "algorithm " << algorithm << ", end " << end;
            EXPECT_EQ (saveState (restored), saved) << "algorithm " << algorithm << ", end " << end;
        }
    }
}

TEST (SavedState, MalformedBlocksNeverCrashAndLeaveFiniteValues)
{
    // An unprepared default instance gives the valid bytes and the default plain values that the
    // unchanged check compares against.
    OrvanePlateAudioProcessor reference;
    const auto valid = saveState (reference);
    const auto defaults = allPlainValues (reference);
    const auto valueOf = [] (OrvanePlateAudioProcessor& p, const char* id) { return plainValue (p, id); };

    using Check = std::function<void (OrvanePlateAudioProcessor&)>;
    // For blocks a restore must refuse as a whole: every value stays at its default.
    const Check unchanged = [&] (OrvanePlateAudioProcessor& p) { EXPECT_EQ (allPlainValues (p), defaults); };

    struct Case
    {
        const char* description;
        juce::MemoryBlock block;
        Check check;
    };
    std::vector<Case> cases;

    // Blocks of 0 to 8 bytes, at most the magic and the length field, with no text to read.
    for (size_t size = 0; size <= 8; ++size)
        cases.push_back ({ "too short", juce::MemoryBlock (valid.getData(), size), unchanged });

    const auto decayChild = juce::String ("<PARAM id=\"decay\" value=\"4.5\"/>");
    // A magic one higher than the one a save writes.
    cases.push_back ({ "wrong magic", wrapText (paramsXml (decayChild), 0x21324357), unchanged });
    // Length fields that claim no text or a negative amount must make the block refused.
    cases.push_back ({ "length 0", withLengthField (wrapText (paramsXml (decayChild)), 0), unchanged });
    cases.push_back ({ "negative length", withLengthField (wrapText (paramsXml (decayChild)), -5), unchanged });
    // A length reaching past the block's end must still let the text through, so decay takes 4.5.
    cases.push_back ({ "length past the end", withLengthField (wrapText (paramsXml (decayChild)), 1 << 20),
                       [&] (OrvanePlateAudioProcessor& p) { EXPECT_FLOAT_EQ (valueOf (p, ParamID::decay), 4.5f); } });
    cases.push_back ({ "not XML", wrapText ("this is not <xml"), unchanged });
    // A root named other than PARAMS must still be accepted and its child applied.
    cases.push_back ({ "another root name", wrapText (paramsXml (decayChild, "OTHER")),
                       [&] (OrvanePlateAudioProcessor& p) { EXPECT_FLOAT_EQ (valueOf (p, ParamID::decay), 4.5f); } });
    // A child naming no known ID and a child with no id at all are both ignored, leaving every
    // default.
    cases.push_back ({ "no parameter named", wrapText (paramsXml ("<PARAM id=\"nothing\" value=\"3\"/><PARAM value=\"3\"/>")), unchanged });
    // A known ID with no value leaves that parameter at its default, decay's 1.5.
    cases.push_back ({ "child without value", wrapText (paramsXml ("<PARAM id=\"decay\"/>")),
                       [&] (OrvanePlateAudioProcessor& p) { EXPECT_FLOAT_EQ (valueOf (p, ParamID::decay), 1.5f); } });
    // With the same ID twice, the last child wins: mix ends at 70.
    cases.push_back ({ "duplicate ids", wrapText (paramsXml ("<PARAM id=\"mix\" value=\"20\"/><PARAM id=\"mix\" value=\"70\"/>")),
                       [&] (OrvanePlateAudioProcessor& p) { EXPECT_FLOAT_EQ (valueOf (p, ParamID::mix), 70.0f); } });
    cases.push_back ({ "duplicate ids, then changed", wrapText (paramsXml ("<PARAM id=\"decay\" value=\"2\"/><PARAM id=\"decay\" value=\"9\"/>"
                                                                           "<PARAM id=\"verbAlgo\" value=\"3\"/><PARAM id=\"verbAlgo\" value=\"20\"/>")),
                       [&] (OrvanePlateAudioProcessor& p) {
                           // After a restore with duplicates, a save must hold the values set
                           // since, not either duplicate, so verbAlgo 0 and decay 5 come back in a
                           // new instance.
                           setPlainValue (p, ParamID::verbAlgo, 0.0f);
                           setPlainValue (p, ParamID::decay, 5.0f);
                           OrvanePlateAudioProcessor reopened;
                           restore (reopened, saveState (p));
                           EXPECT_EQ (valueOf (reopened, ParamID::verbAlgo), 0.0f) << "saved as set since";
                           EXPECT_FLOAT_EQ (valueOf (reopened, ParamID::decay), 5.0f) << "saved as set since";
                       } });
    cases.push_back ({ "attribute named twice", wrapText (paramsXml ("<PARAM id=\"mix\" value=\"20\" value=\"70\"/>")),
                       [&] (OrvanePlateAudioProcessor& p) {
                           // With value given twice, the first one, 20, is taken, and a later save
                           // writes 20 back.
                           EXPECT_FLOAT_EQ (valueOf (p, ParamID::mix), 20.0f);
                           OrvanePlateAudioProcessor reopened;
                           restore (reopened, saveState (p));
                           EXPECT_FLOAT_EQ (valueOf (reopened, ParamID::mix), 20.0f) << "saved as restored";
                       } });
    auto notUtf8 = wrapText (paramsXml (decayChild));
    // Size less 12 is the '/' of the decay child's closing "/>", since the block ends with
    // "/></PARAMS>" and the zero byte. The 0xFF therefore lands inside the markup, and the text is
    // no longer valid UTF-8.
    static_cast<char*> (notUtf8.getData())[notUtf8.getSize() - 12] = '\xff';
    cases.push_back ({ "text not UTF-8", notUtf8, unchanged });
    // 0xC0 0xB2 is an overlong two-byte form, which UTF-8 does not allow, placed in the element
    // name; the whole block must be refused.
    cases.push_back ({ "overlong UTF-8 form in a name",
                       withRawBytes (wrapText (paramsXml ("<PARAM~~ id=\"decay\" value=\"4.5\"/>")), "\xc0\xb2"), unchanged });
    // A four-byte sequence for a code point beyond U+10FFFF, inside an attribute the restore does
    // not use, must still make the whole block refused.
    cases.push_back ({ "UTF-8 past U+10FFFF",
                       withRawBytes (wrapText (paramsXml ("<PARAM id=\"decay\" value=\"4.5\" n=\"~~~~\"/>")), "\xf4\x90\x80\x80"), unchanged });
    // Valid two-, three- and four-byte sequences in an unused attribute must not stop decay from
    // being read.
    cases.push_back ({ "UTF-8 of every length",
                       withRawBytes (wrapText (paramsXml ("<PARAM id=\"decay\" value=\"4.5\" n=\"~~~~~~~~~\"/>")),
                                     "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5"),
                       [&] (OrvanePlateAudioProcessor& p) { EXPECT_FLOAT_EQ (valueOf (p, ParamID::decay), 4.5f); } });
    // Markup after the children makes the document invalid, so even the mix child before it is not
    // applied.
    cases.push_back ({ "processing instruction inside", wrapText (paramsXml ("<PARAM id=\"mix\" value=\"20\"/><?\?>x")), unchanged });
    // Out-of-range plain values are clamped to the range ends: mix 250 becomes 100 and decay -3
    // becomes 0.1.
    cases.push_back ({ "out of range", wrapText (paramsXml ("<PARAM id=\"mix\" value=\"250\"/><PARAM id=\"decay\" value=\"-3\"/>")),
                       [&] (OrvanePlateAudioProcessor& p) {
                           EXPECT_EQ (valueOf (p, ParamID::mix), 100.0f);
                           EXPECT_FLOAT_EQ (valueOf (p, ParamID::decay), 0.1f);
                       } });
    // 5.7 rounds to the nearest index, 6, and preset 6 is loaded, as the decay check shows.
    cases.push_back ({ "algorithm between indices", wrapText (paramsXml ("<PARAM id=\"verbAlgo\" value=\"5.7\"/>")),
                       [&] (OrvanePlateAudioProcessor& p) {
                           EXPECT_EQ (valueOf (p, ParamID::verbAlgo), 6.0f);
                           EXPECT_FLOAT_EQ (valueOf (p, ParamID::decay), algorithmPresets[6].decay);
                       } });
    // NaN leaves each parameter at its default. Text with no number reads as 0, which is width's
    // low end. An infinity, whether written out or produced by an overflowing exponent such as
    // 1e999, is clamped to the nearer end of the range.
    cases.push_back ({ "not finite", wrapText (paramsXml ("<PARAM id=\"mix\" value=\"nan\"/><PARAM id=\"decay\" value=\"inf\"/>"
                                                           "<PARAM id=\"verbAlgo\" value=\"nan\"/><PARAM id=\"width\" value=\"abc\"/>"
                                                           "<PARAM id=\"inputGain\" value=\"-inf\"/><PARAM id=\"roomSize\" value=\"1e999\"/>"
                                                           "<PARAM id=\"outputGain\" value=\"-1e999\"/>")),
                       [&] (OrvanePlateAudioProcessor& p) {
                           EXPECT_EQ (valueOf (p, ParamID::mix), 100.0f) << "NaN takes the default";
                           EXPECT_EQ (valueOf (p, ParamID::verbAlgo), 0.0f);
                           EXPECT_EQ (valueOf (p, ParamID::width), 0.0f) << "text that is no number reads as 0";
                           EXPECT_EQ (valueOf (p, ParamID::decay), 12.0f) << "an infinity takes the nearest end";
                           EXPECT_EQ (valueOf (p, ParamID::inputGain), -24.0f);
                           EXPECT_EQ (valueOf (p, ParamID::roomSize), 100.0f);
                           EXPECT_EQ (valueOf (p, ParamID::outputGain), -24.0f);
                       } });
    // Exponents with more digits than any integer type holds. A huge positive exponent means
    // infinity and a huge negative one means zero. 5e0000000000001 is read as 5e1, so mix becomes
    // 50.
    cases.push_back ({ "exponent too long to read", wrapText (paramsXml ("<PARAM id=\"decay\" value=\"7e123456789012\"/>"
                                                                         "<PARAM id=\"width\" value=\"3e-123456789012\"/>"
                                                                         "<PARAM id=\"mix\" value=\"5e0000000000001\"/>")),
                       [&] (OrvanePlateAudioProcessor& p) {
                           EXPECT_EQ (valueOf (p, ParamID::decay), 12.0f) << "an endless exponent is an infinity";
                           EXPECT_EQ (valueOf (p, ParamID::width), 0.0f) << "an endless negative exponent is zero";
                           EXPECT_FLOAT_EQ (valueOf (p, ParamID::mix), 50.0f) << "leading zeros are no digits";
                       } });
    // Only the leading number of each value is taken: mix 20 before the quotes, entity, tab and é,
    // and decay 12 before "abc". A later save writes the numbers alone.
    cases.push_back ({ "values followed by text of their own", wrapText (paramsXml ("<PARAM id=\"mix\" value='20\"\"\"&gt;\t\xc3\xa9'/>"
                                                                                   "<PARAM id=\"decay\" value=\"12abc\"/>")),
                       [&] (OrvanePlateAudioProcessor& p) {
                           EXPECT_FLOAT_EQ (valueOf (p, ParamID::mix), 20.0f);
                           EXPECT_FLOAT_EQ (valueOf (p, ParamID::decay), 12.0f);
                           const auto saved = saveState (p);
                           const auto text = juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, (int) saved.getSize() - 9);
                           EXPECT_TRUE (text.contains ("<PARAM id=\"mix\" value=\"20.0\"/>")) << "saved as the number restored";
                           EXPECT_TRUE (text.contains ("<PARAM id=\"decay\" value=\"12.0\"/>")) << "saved as the number restored";
                       } });
    // An infinite algorithm value clamps to the last index, 26, and that preset is loaded.
    cases.push_back ({ "algorithm beyond every index", wrapText (paramsXml ("<PARAM id=\"verbAlgo\" value=\"1e999\"/>")),
                       [&] (OrvanePlateAudioProcessor& p) {
                           EXPECT_EQ (valueOf (p, ParamID::verbAlgo), 26.0f);
                           EXPECT_FLOAT_EQ (valueOf (p, ParamID::decay), algorithmPresets[26].decay);
                       } });

    // Each case restores into a fresh prepared instance. It then checks that every value is
    // finite, runs the case's own check and renders noise to confirm the output stays finite.
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.description);
        auto processor = makePrepared();
        restore (*processor, testCase.block);

        for (const auto value : allPlainValues (*processor))
            EXPECT_TRUE (std::isfinite (value));
        testCase.check (*processor);
        EXPECT_TRUE (allFinite (render (*processor, stereoNoise (1024), 512)));
    }
}

TEST (SavedState, AParameterAHostSetToNaNIsSavedAsItsDefault)
{
    OrvanePlateAudioProcessor processor;
    // The host-side setter takes a normalised value, and NaN is passed in as it is.
    processor.valueTreeState.getParameter (ParamID::decay)->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

    const auto saved = saveState (processor);
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, (int) saved.getSize() - 9);
    // The save must write decay's default, 1.5, in place of the NaN.
    EXPECT_TRUE (text.contains ("<PARAM id=\"decay\" value=\"1.5\"/>")) << text;
}
