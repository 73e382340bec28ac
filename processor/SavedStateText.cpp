#include "processor/SavedStateText.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
constexpr int headerBytes = 8;

// The references JUCE's reader expands without a DTD, spelled as XML spells them.
constexpr std::string_view predefinedReferences[] = { "amp;", "lt;", "gt;", "quot;", "apos;" };

struct NumericReferenceForm
{
    int base;
    int mostDigits; // JUCE's reader stops reading a reference after this many digits
};

constexpr NumericReferenceForm decimalReference { 10, 12 };
constexpr NumericReferenceForm hexReference { 16, 8 };
constexpr std::uint32_t beyondUnicode = 0x110000;

bool isWhitespace (char c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The characters of the plug-in's own names. JUCE's reader also takes ':', '.' and '-', and gives
// the prefix "base64:" a meaning.
bool isNameCharacter (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int digitValue (char c, int base) noexcept
{
    const auto value = c >= '0' && c <= '9' ? c - '0'
                     : c >= 'a' && c <= 'f' ? c - 'a' + 10
                     : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                            : base;
    return value < base ? value : -1;
}

bool isUnicodeScalarValue (std::uint32_t codePoint) noexcept
{
    return codePoint > 0 && codePoint < beyondUnicode && (codePoint < 0xd800 || codePoint > 0xdfff);
}

// The length of the UTF-8 sequence a lead byte opens, or 0 for a byte no sequence starts with.
std::size_t utf8SequenceLength (unsigned char lead) noexcept
{
    return lead < 0x80 ? 1 : lead < 0xc2 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 0;
}

// FNV-1a.
std::uint64_t hashOf (std::string_view bytes) noexcept
{
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const auto c : bytes)
        hash = (hash ^ static_cast<unsigned char> (c)) * 0x100000001b3;
    return hash;
}

std::size_t utf8Length (std::uint32_t codePoint) noexcept
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}
} // namespace

std::string_view SavedStateText::of (const void* block, int sizeInBytes) noexcept
{
    if (block == nullptr || sizeInBytes <= headerBytes)
        return {};

    // The length field is a signed little-endian count; JUCE reads nothing when it is 0 or negative.
    const auto* bytes = static_cast<const unsigned char*> (block);
    const auto declaredBytes = (std::uint32_t) bytes[4] | (std::uint32_t) bytes[5] << 8 | (std::uint32_t) bytes[6] << 16
                             | (std::uint32_t) bytes[7] << 24;

    if (declaredBytes == 0 || declaredBytes > (std::uint32_t) std::numeric_limits<int>::max())
        return {};

    const auto textBytes = std::min ((std::size_t) (sizeInBytes - headerBytes), (std::size_t) declaredBytes);
    return { reinterpret_cast<const char*> (bytes + headerBytes), textBytes };
}

bool SavedStateText::isSafeToParse (std::string_view text) noexcept
{
    if (text.size() > largestText)
        return false;

    text = text.substr (0, text.find ('\0'));
    return isStrictUtf8 (text) && SavedStateText (text).scanDocument();
}

// JUCE 7's reader steps past the end of text that is not valid UTF-8, and JUCE's own check lets
// overlong forms through, which the reader turns into names that save as invalid text.
bool SavedStateText::isStrictUtf8 (std::string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char> (text[i]);
        const auto length = utf8SequenceLength (lead);
        if (length == 0 || length > text.size() - i)
            return false;

        // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
        const unsigned char lowest = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
        const unsigned char highest = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
        for (std::size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char> (text[i + k]);
            if (next < (k == 1 ? lowest : 0x80) || next > (k == 1 ? highest : 0xbf))
                return false;
        }
        i += length;
    }

    return true;
}

bool SavedStateText::scanDocument() noexcept
{
    return skipProlog() && scanStartTag() && scanContent();
}

// Processing instructions (the declaration among them) are safe only here, before the root.
bool SavedStateText::skipProlog() noexcept
{
    for (;;)
    {
        skipWhitespace();

        if (lookingAt ("<?"))
        {
            if (! skipProcessingInstruction())
                return false;
        }
        else if (lookingAt ("<!--"))
        {
            if (! skipComment())
                return false;
        }
        else
        {
            return true;
        }
    }
}

// Iterative, so nesting costs no stack here; the depth limit keeps JUCE's recursion shallow.
bool SavedStateText::scanContent() noexcept
{
    while (depth > 0)
    {
        if (position >= text.size())
            return false;

        bool wellFormed = true;

        if (lookingAt ("</"))
            skipEndTag();
        else if (lookingAt ("<!--"))
            wellFormed = skipComment();
        else if (lookingAt ("<"))
            wellFormed = scanStartTag();
        else if (lookingAt ("&"))
            wellFormed = scanReference() > 0;
        else
            ++position;

        if (! wellFormed)
            return false;
    }

    return true;
}

bool SavedStateText::scanStartTag() noexcept
{
    if (! lookingAt ("<"))
        return false;

    ++position;
    if (! scanName() || ++elements > mostElements)
        return false;

    attributesOnThisElement = 0;

    for (;;)
    {
        skipWhitespace();

        if (lookingAt ("/>"))
        {
            position += 2;
            return true;
        }

        if (lookingAt (">"))
        {
            ++position;
            return ++depth <= deepestNesting;
        }

        if (! scanAttribute())
            return false;
    }
}

bool SavedStateText::scanAttribute() noexcept
{
    if (! scanName() || ++attributesOnThisElement > mostAttributesOnAnElement || ++attributes > mostAttributes)
        return false;

    skipWhitespace();
    if (! lookingAt ("="))
        return false;

    ++position;
    skipWhitespace();
    if (! lookingAt ("\"") && ! lookingAt ("'"))
        return false;

    const auto quote = text[position++];
    std::size_t valueBytes = 0;

    while (position < text.size() && text[position] != quote)
    {
        if (text[position] == '<')
            return false;

        if (text[position] != '&')
        {
            ++position;
            ++valueBytes;
        }
        else if (const auto characterBytes = scanReference(); characterBytes > 0)
        {
            valueBytes += characterBytes;
        }
        else
        {
            return false;
        }

        if (valueBytes > longestValue)
            return false;
    }

    if (position == text.size())
        return false;

    ++position;
    return true;
}

// As JUCE's reader takes it: an end tag runs to the next '>' whatever it holds, and one that never
// ends, in a text cut short, closes every element still open.
void SavedStateText::skipEndTag() noexcept
{
    const auto end = text.find ('>', position);

    if (end == std::string_view::npos)
    {
        position = text.size();
        depth = 0;
        return;
    }

    position = end + 1;
    --depth;
}

// Returns the bytes of UTF-8 the reference stands for, or 0 for one refused.
std::size_t SavedStateText::scanReference() noexcept
{
    ++position;

    for (const auto name : predefinedReferences)
    {
        if (lookingAt (name))
        {
            position += name.size();
            return 1;
        }
    }

    return lookingAt ("#") ? scanNumericReference() : 0;
}

std::size_t SavedStateText::scanNumericReference() noexcept
{
    ++position;
    const auto hex = lookingAt ("x");
    const auto form = hex ? hexReference : decimalReference;
    position += hex ? 1 : 0;

    std::uint32_t codePoint = 0;
    int digits = 0;

    for (; position < text.size() && digitValue (text[position], form.base) >= 0; ++position)
    {
        if (++digits > form.mostDigits)
            return 0;

        const auto next = codePoint * (std::uint32_t) form.base + (std::uint32_t) digitValue (text[position], form.base);
        codePoint = std::min (next, beyondUnicode);
    }

    if (digits == 0 || ! lookingAt (";"))
        return 0;

    ++position;
    return isUnicodeScalarValue (codePoint) ? utf8Length (codePoint) : 0;
}

// As JUCE's reader does: the terminator is looked for after the whole opening token.
bool SavedStateText::skipComment() noexcept
{
    position += 4;
    return skipPast ("-->");
}

bool SavedStateText::skipProcessingInstruction() noexcept
{
    position += 2;
    return skipPast ("?>");
}

// From the current position, past the first terminator.
bool SavedStateText::skipPast (std::string_view terminator) noexcept
{
    const auto found = text.find (terminator, position);
    if (found == std::string_view::npos)
        return false;

    position = found + terminator.size();
    return true;
}

bool SavedStateText::scanName() noexcept
{
    const auto start = position;
    while (position < text.size() && isNameCharacter (text[position]))
        ++position;

    const auto length = position - start;
    nameBytes += length;
    return length > 0 && length <= longestName && nameBytes <= mostNameBytes && recordName (text.substr (start, length));
}

// False for one distinct name too many. A name is hashed once and compared byte by byte only with
// a name of the same hash, so the cost stays linear in the text.
bool SavedStateText::recordName (std::string_view name) noexcept
{
    const auto hash = hashOf (name);

    for (int i = 0; i < numDistinctNames; ++i)
        if (distinctNameHashes[(std::size_t) i] == hash && distinctNames[(std::size_t) i] == name)
            return true;

    if (numDistinctNames == mostDistinctNames)
        return false;

    distinctNameHashes[(std::size_t) numDistinctNames] = hash;
    distinctNames[(std::size_t) numDistinctNames++] = name;
    return true;
}

void SavedStateText::skipWhitespace() noexcept
{
    while (position < text.size() && isWhitespace (text[position]))
        ++position;
}

bool SavedStateText::lookingAt (std::string_view token) const noexcept
{
    return text.size() - position >= token.size() && text.compare (position, token.size(), token) == 0;
}
