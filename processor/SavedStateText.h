#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The XML text of a saved-state block, and what of it a restore may hand to JUCE's reader.
//
// JUCE 7's XML reader and the value tree built from it cannot take every text safely: the reader
// recurses once per level of nesting, expands the entities a DTD defines without bound and through
// themselves, never returns from a processing instruction inside an element and steps past the end
// of text that is not UTF-8; it builds each attribute value by appending every reference to a
// string it measures again; the tree interns every distinct name in one pool for the whole process,
// where each new name costs time that grows with the pool and stays while any instance keeps it.
// The plug-in writes a small, flat document: a declaration, one root element, children with two
// attributes each, four distinct names and only the predefined and numeric character references.
// One pass, in time linear in the text, admits that shape within generous limits and refuses
// everything else before JUCE reads a byte.
//
// Forms to which JUCE gives a meaning of its own, each refused by a rule here:
// - an attribute name starting "base64:" makes the value tree decode the value as a binary block of
//   the size written before its dot (names hold only letters, digits and '_');
// - a DTD's entities, expanded as text or parsed as elements (no '<!' but a comment);
// - a CDATA section, read as a text element (as above);
// - a reference named in any mix of capitals, which JUCE's reader matches regardless of case (the
//   five predefined names only as XML spells them).
class SavedStateText
{
public:
    // A saved state is about 2 KB: one root, 34 children, 68 attributes, two levels.
    static constexpr std::size_t largestText = std::size_t { 1 } << 20;
    static constexpr int deepestNesting = 16;
    static constexpr int mostElements = 4096;
    static constexpr int mostAttributesOnAnElement = 64;
    static constexpr int mostAttributes = 8192;
    // A name, and a value as the tree holds it (its references read), in bytes of UTF-8. JUCE writes
    // a saved value in at most 23 bytes ("-0.00005000000237487257"); the plug-in's longest name has 13.
    static constexpr std::size_t longestName = 256;
    static constexpr std::size_t longestValue = 256;
    // Element and attribute names told apart by their bytes, counted together as JUCE's pool holds
    // them: the plug-in writes "PARAMS", "PARAM", "id" and "value". And the bytes of the names of
    // every start tag, each time it is used: JUCE looks every use up in its pool by comparing it
    // character by character, which takes up to the name's length for each step of the search. The
    // plug-in's own take 414 bytes.
    static constexpr int mostDistinctNames = 128;
    static constexpr std::size_t mostNameBytes = std::size_t { 128 } << 10;

    // The text JUCE's getXmlFromBinary would read from a block: the bytes after the 8-byte header,
    // as many as the length field names and the block holds. Empty when there are none.
    static std::string_view of (const void* block, int sizeInBytes) noexcept;

    // Whether the text may go to JUCE's reader: strict UTF-8 up to its first zero byte (where the
    // reader stops), within the limits above, and of this shape: whitespace, comments and
    // processing instructions, then one element holding elements, comments and text. Names are
    // letters, digits and '_', attribute values are quoted, and the only references are &amp; &lt;
    // &gt; &quot; &apos; and numeric ones naming a Unicode scalar value. No DTD, no CDATA section, nothing
    // after '<!' but a comment. End tags and what follows the root are taken as the reader takes
    // them: it never looks inside an end tag, nor past the root element.
    static bool isSafeToParse (std::string_view text) noexcept;

private:
    explicit SavedStateText (std::string_view textToScan) noexcept : text (textToScan) {}

    bool scanDocument() noexcept;
    bool skipProlog() noexcept;
    bool scanContent() noexcept;
    bool scanStartTag() noexcept;
    bool scanAttribute() noexcept;
    void skipEndTag() noexcept;
    std::size_t scanReference() noexcept;
    std::size_t scanNumericReference() noexcept;
    bool skipComment() noexcept;
    bool skipProcessingInstruction() noexcept;
    bool skipPast (std::string_view terminator) noexcept;
    bool scanName() noexcept;
    bool recordName (std::string_view name) noexcept;
    void skipWhitespace() noexcept;
    bool lookingAt (std::string_view token) const noexcept;

    static bool isStrictUtf8 (std::string_view text) noexcept;

    const std::string_view text;
    std::size_t position = 0; // at most the text's size
    int depth = 0;
    int elements = 0;
    int attributes = 0;
    int attributesOnThisElement = 0;
    std::array<std::string_view, mostDistinctNames> distinctNames {};
    std::array<std::uint64_t, mostDistinctNames> distinctNameHashes {};
    int numDistinctNames = 0;
    std::size_t nameBytes = 0;
};
