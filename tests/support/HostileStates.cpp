#include "HostileStates.h"

#include "processor/ParameterIDs.h"
#include "processor/ParameterTable.h"
#include "processor/SavedStateText.h"

#include <functional>
#include <utility>

namespace HostileStates
{
namespace
{
// Plain characters, not strings: benchmarks build their states while the program's statics are made.
constexpr char declarationText[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
constexpr char mixChildText[] = "<PARAM id=\"mix\" value=\"20\"/>";

std::string declaration() { return declarationText; }
std::string mixChild() { return mixChildText; }

std::string repeated (const std::string& text, std::size_t times)
{
    std::string result;
    result.reserve (text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

std::string numbered (const std::string& before, int count, const std::string& after)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += before + std::to_string (i) + after;
    return result;
}

std::string params (const std::string& children)
{
    return declaration() + "<PARAMS>" + children + "</PARAMS>";
}

// The mix child, then a chain of elements beside it: levels + 1 elements open at once, the root's included.
std::string nestedBeside (std::size_t levels)
{
    return params (mixChild() + repeated ("<a>", levels) + repeated ("</a>", levels));
}

// The mix child with extra attributes beside its two.
std::string mixChildWith (int extraAttributes)
{
    return "<PARAM id=\"mix\" value=\"20\"" + numbered (" n", extraAttributes, "=\"1\"") + "/>";
}

// The mix child followed by empty siblings: the root and the children make `elements` in all.
std::string withElements (int elements)
{
    return params (mixChild() + repeated ("<a/>", (std::size_t) (elements - 2)));
}

// Children that each carry as many attributes as an element may; they make `children` x that in all.
std::string withFullChildren (int children)
{
    return params (repeated (mixChildWith (SavedStateText::mostAttributesOnAnElement - 2), (std::size_t) children));
}

// The mix child padded with whitespace to a text of exactly `bytes`.
std::string paddedTo (std::size_t bytes)
{
    const auto shortest = params (mixChild());
    return params (mixChild() + std::string (bytes - shortest.size(), ' '));
}

// Ten entities of ten times the one before: a billion "lol"s when expanded.
std::string billionLaughs()
{
    std::string entities = "<!ENTITY lol0 \"lol\">";
    for (int level = 1; level < 10; ++level)
        entities += "<!ENTITY lol" + std::to_string (level) + " \""
                  + repeated ("&lol" + std::to_string (level - 1) + ";", 10) + "\">";

    return declaration() + "<!DOCTYPE PARAMS [" + entities + "]><PARAMS><PARAM id=\"mix\" value=\"&lol9;\"/>" + mixChild()
         + "</PARAMS>";
}

std::string parameterChild (const std::string& id, const std::string& value, char quote = '"')
{
    return "<PARAM id=\"" + id + "\" value=" + quote + value + quote + "/>";
}

// A child for every parameter, at its default but "mix" at 20: a restore appends nothing to it.
// Each value may be followed by a text of its own, which a number reader stops before.
std::string everyParameter (const std::function<std::string (const std::string& value)>& withTail = {}, char quote = '"')
{
    const auto child = [&] (const std::string& id, const std::string& value) {
        return parameterChild (id, withTail ? withTail (value) : value, quote);
    };

    std::string children = child (ParamID::verbAlgo, "0") + child (ParamID::pageNum, "0");
    for (const auto* table : { soundParameters.data(), internalParameters.data() })
    {
        const auto count = table == soundParameters.data() ? soundParameters.size() : internalParameters.size();
        for (std::size_t i = 0; i < count; ++i)
            if (std::string (table[i].id) != ParamID::mix)
                children += child (table[i].id, std::to_string (table[i].defaultValue));
    }
    return children + child (ParamID::mix, "20");
}

// The names a state of the plug-in's own holds: PARAMS, PARAM, id and value.
constexpr int distinctNamesBesideTheParameters = SavedStateText::mostDistinctNames - 4;

constexpr int parameterElements = numParameters;
constexpr int parameterAttributes = 2 * numParameters;

// Every parameter, then as many more children as fit, each made by child (index), while the
// text stays within `bytes`, the elements within the limit and the attributes within `attributes`
// (each child counting attributesPerChild).
std::string filledWith (const std::function<std::string (int)>& child, std::size_t bytes, int attributesPerChild = 0,
                        int attributes = SavedStateText::mostAttributes)
{
    auto children = everyParameter();
    const auto room = params ("").size();
    auto elements = 1 + parameterElements;
    auto attributesSoFar = parameterAttributes;

    for (int index = 0; elements < SavedStateText::mostElements && attributesSoFar + attributesPerChild <= attributes; ++index)
    {
        const auto next = child (index);
        if (room + children.size() + next.size() > bytes)
            break;

        children += next;
        ++elements;
        attributesSoFar += attributesPerChild;
    }
    return params (children);
}

// An unknown child with `count` attributes named name (k), each holding value.
std::string childWithAttributes (const std::string& element, int count, const std::function<std::string (int)>& name,
                                 const std::string& value)
{
    std::string child = "<" + element;
    for (int k = 0; k < count; ++k)
        child += " " + name (k) + "=\"" + value + "\"";
    return child + "/>";
}

std::string shortName (int k) { return "n" + std::to_string (k); }

// A name of the longest length allowed, told apart by its end.
std::string longName (int k)
{
    const auto suffix = std::to_string (k);
    return std::string (SavedStateText::longestName - suffix.size(), 'n') + suffix;
}

// Every parameter as given, then unknown children, in the form JUCE writes, until the text lacks
// less than a few bytes of `bytes`.
std::string filledToTheEdge (const std::string& parameters, std::size_t bytes)
{
    const auto fullChild = childWithAttributes ("a", SavedStateText::mostAttributesOnAnElement, shortName,
                                                std::string (SavedStateText::longestValue, 'x'));
    const auto room = params ("").size();
    auto children = parameters;

    while (room + children.size() + fullChild.size() <= bytes)
        children += fullChild;

    const std::string emptyChild = "<b v=\"\"/>";
    while (room + children.size() + emptyChild.size() < bytes)
    {
        const auto valueBytes = std::min (SavedStateText::longestValue, bytes - room - children.size() - emptyChild.size());
        children += "<b v=\"" + std::string (valueBytes, 'y') + "\"/>";
    }
    return params (children);
}

// A restore reckons the save of each parameter's value at this many bytes, more than JUCE writes a
// number in.
constexpr std::size_t reckonedValueBytes = 32;

// A value followed by `tail` as often as it fits in fewer bytes than a restore reckons its save at.
std::string paddedValue (const std::string& value, const std::string& tail)
{
    auto padded = value;
    while (padded.size() + tail.size() < reckonedValueBytes)
        padded += tail;
    return padded;
}

// Every parameter's value followed by characters JUCE writes as references, longer than they are
// held, and unknown children up to the edge of what the restore reckons the save at.
std::string expandingValuesAtTheEdge (const std::string& tail, char quote)
{
    std::size_t reckonedBeyondTheText = 0;
    const auto parameters = everyParameter ([&] (const std::string& value) {
        const auto padded = paddedValue (value, tail);
        reckonedBeyondTheText += reckonedValueBytes - padded.size();
        return padded;
    }, quote);
    return filledToTheEdge (parameters, SavedStateText::largestText - reckonedBeyondTheText);
}

// The names of the start tags of everyParameter (): the root, and PARAM, id and value for each parameter.
constexpr std::size_t namesOfEveryParameter = 6 + numParameters * (5 + 2 + 5);

// Every parameter, then empty elements of the longest names, all but one of the distinct names a
// block may hold beside the plug-in's own, and one shorter, until the names of the start tags come
// to `nameBytes` in all.
std::string withNameBytes (std::size_t nameBytes)
{
    auto children = everyParameter();
    auto bytes = namesOfEveryParameter;

    for (int index = 0; bytes + SavedStateText::longestName <= nameBytes; ++index, bytes += SavedStateText::longestName)
        children += "<" + longName (index % (distinctNamesBesideTheParameters - 1)) + "/>";

    if (bytes < nameBytes)
        children += "<" + std::string (nameBytes - bytes, 'z') + "/>";
    return params (children);
}

// Text a restore admits but whose save would not be: leaving room for what the save adds.
constexpr std::size_t roomForTheSave = 4096;

State make (std::string description, const std::string& xmlText)
{
    return { std::move (description), wrap (xmlText) };
}
} // namespace

juce::MemoryBlock wrap (const std::string& xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) xmlText.size());
    out.write (xmlText.data(), xmlText.size());
    out.writeByte (0);
    out.flush();
    return block;
}

juce::MemoryBlock withNamesOfItsOwn (const std::string& prefix, int distinctNames)
{
    // The save adds a child of two attributes for each parameter the block lacks.
    constexpr int childrenBesideTheParameters = SavedStateText::mostElements - 1 - parameterElements;
    const auto name = [&] (int index) { return prefix + std::to_string (index % distinctNames); };

    std::string children = mixChild();
    for (int index = 0; index < childrenBesideTheParameters; ++index)
        children += childWithAttributes (name (3 * index), 2, [&] (int k) { return name (3 * index + k + 1); }, "1");
    return wrap (params (children));
}

std::vector<State> refused()
{
    const auto deepest = (std::size_t) SavedStateText::deepestNesting;
    const auto fullChildren = SavedStateText::mostAttributes / SavedStateText::mostAttributesOnAnElement;

    std::vector<State> states;
    states.push_back (make ("an entity defined by itself",
                            declaration() + "<!DOCTYPE PARAMS [<!ENTITY a \"x&a;\">]><PARAMS><PARAM id=\"mix\" value=\"&a;\"/></PARAMS>"));
    states.push_back (make ("a processing instruction spelled through an entity",
                            declaration() + "<!DOCTYPE PARAMS [<!ELEMENT S ANY> <!ENTITY e \"<S><&#63;?>x</S>\">]><PARAMS>&e;" + mixChild()
                                + "</PARAMS>"));
    states.push_back (make ("a billion laughs", billionLaughs()));
    states.push_back (make ("50 000 nested elements", params (repeated ("<a>", 50000) + repeated ("</a>", 50000) + mixChild())));
    states.push_back (make ("a million nested elements", nestedBeside (1000000)));
    states.push_back (make ("50 000 attributes on one element", params (mixChildWith (50000))));
    states.push_back (make ("100 000 attributes on one element", params (mixChildWith (100000))));
    states.push_back (make ("a 16 MiB block", paddedTo (std::size_t { 16 } << 20)));

    states.push_back (make ("nested one level too deep", nestedBeside (deepest)));
    states.push_back (make ("one attribute too many on an element", params (mixChildWith (SavedStateText::mostAttributesOnAnElement - 1))));
    states.push_back (make ("one element too many", withElements (SavedStateText::mostElements + 1)));
    states.push_back (make ("more attributes than a state may hold", withFullChildren (fullChildren + 1)));
    states.push_back (make ("one byte longer than a state may be", paddedTo (SavedStateText::largestText + 1)));

    states.push_back (make ("300 000 nested elements in under 1 MiB", params (mixChild() + repeated ("<a>", 300000))));
    states.push_back (make ("90 000 attributes on one element in under 1 MiB", params (mixChildWith (90000))));
    states.push_back (make ("an attribute JUCE reads as a binary block of -1 bytes",
                            params (mixChild() + "<PARAM id=\"decay\" base64:value=\"-1.\"/>")));
    states.push_back (make ("four attributes JUCE reads as binary blocks of 2 000 000 000 bytes",
                            params (mixChild() + childWithAttributes ("a", 4, [] (int k) { return "base64:n" + std::to_string (k); }, "2000000000."))));
    states.push_back (make ("a name with a dot", params ("<PARAM id=\"mix\" value=\"20\" a.b=\"1\"/>")));
    states.push_back (make ("a name with a hyphen", params ("<PARAM id=\"mix\" value=\"20\"/><a-b/>")));
    states.push_back (make ("an element name one byte too long",
                            params (mixChild() + "<" + std::string (SavedStateText::longestName + 1, 'a') + "/>")));
    states.push_back (make ("an attribute name one byte too long",
                            params ("<PARAM id=\"mix\" value=\"20\" " + std::string (SavedStateText::longestName + 1, 'a') + "=\"1\"/>")));
    states.push_back (make ("a value one byte too long",
                            params ("<PARAM id=\"mix\" value=\"20\" note=\"" + std::string (SavedStateText::longestValue + 1, 'x') + "\"/>")));
    states.push_back (make ("a value one byte too long once its references are read",
                            params ("<PARAM id=\"mix\" value=\"20\" note=\"x" + repeated ("&#x10FFFF;", SavedStateText::longestValue / 4) + "\"/>")));
    states.push_back (make ("an exponent of 300 000 digits", params ("<PARAM id=\"mix\" value=\"2e" + std::string (300000, '1') + "\"/>")));
    states.push_back (make ("a value of references in under 1 MiB",
                            params (mixChild() + "<a note=\"" + repeated ("x&lt;", (SavedStateText::largestText - 200) / 5) + "\"/>")));
    states.push_back (make ("a parameter and more children than its save may hold",
                            params (mixChild() + repeated ("<a/>", (std::size_t) SavedStateText::mostElements - 2))));
    states.push_back (make ("a parameter and more attributes than its save may hold",
                            params (mixChild() + repeated (childWithAttributes ("a", SavedStateText::mostAttributesOnAnElement, shortName, "1"),
                                                           (std::size_t) ((SavedStateText::mostAttributes - 2) / SavedStateText::mostAttributesOnAnElement)))));
    states.push_back (make ("values whose save would pass 1 MiB",
                            filledWith ([] (int) { return childWithAttributes ("a", SavedStateText::mostAttributesOnAnElement, shortName, std::string (SavedStateText::longestValue, '>')); },
                                        SavedStateText::largestText / 2, SavedStateText::mostAttributesOnAnElement)));

    states.push_back (make ("one distinct name too many",
                            params (mixChild() + numbered ("<e", distinctNamesBesideTheParameters + 1, "/>"))));
    states.push_back (make ("one byte of names too many", withNameBytes (SavedStateText::mostNameBytes + 1)));
    states.push_back (make ("the longest names, filling the text",
                            filledWith ([] (int) { return childWithAttributes (longName (0), SavedStateText::mostAttributesOnAnElement, longName, "1"); },
                                        SavedStateText::largestText, SavedStateText::mostAttributesOnAnElement)));
    states.push_back (make ("12 000 distinct names, filling the text",
                            filledWith ([] (int index) {
                                const auto number = std::to_string (index);
                                return "<e" + number + " a" + number + "=\"1\" b" + number + "=\"1\"/>";
                            }, SavedStateText::largestText, 2)));

    states.push_back (make ("an element declaration", declaration() + "<!ELEMENT PARAMS ANY>" + params (mixChild()).substr (declaration().size())));
    states.push_back (make ("a CDATA section", params ("<![CDATA[x]]>" + mixChild())));
    states.push_back (make ("an entity no DTD defines", params ("<PARAM id=\"mix\" value=\"&twenty;\"/>")));
    states.push_back (make ("a reference in capitals", params ("<PARAM id=\"mix\" value=\"20&AMP;\"/>")));
    states.push_back (make ("a reference to a surrogate", params (mixChild() + "<PARAM id=\"x\" value=\"&#xd800;\"/>")));
    states.push_back (make ("a reference past U+10FFFF", params (mixChild() + "<PARAM id=\"x\" value=\"&#1114112;\"/>")));
    states.push_back (make ("a reference to zero", params (mixChild() + "<PARAM id=\"x\" value=\"&#0;\"/>")));
    states.push_back (make ("a reference of more digits than JUCE reads", params (mixChild() + "<PARAM id=\"x\" value=\"&#0000000000050;\"/>")));
    states.push_back (make ("a processing instruction inside the root", params (mixChild() + "<?\?>x")));
    states.push_back (make ("a processing instruction inside a tag", params ("<PARAM <?x?> id=\"mix\" value=\"20\"/>")));
    states.push_back (make ("a comment inside a tag", params ("<PARAM id=\"mix\" <!-- c --> value=\"20\"/>")));
    states.push_back (make ("a gap after the opening bracket", params ("< PARAM id=\"mix\" value=\"20\"/>")));
    states.push_back (make ("a name beyond ASCII", params ("<PAR\xc3\x89 id=\"mix\" value=\"20\"/>")));
    states.push_back (make ("a bracket inside a value", params ("<PARAM id=\"mix\" value=\"20<\"/>")));
    states.push_back (make ("an unquoted value", params ("<PARAM id=\"mix\" value=20/>")));
    states.push_back (make ("a comment never closed", declaration() + "<!-- <PARAMS>" + mixChild() + "</PARAMS>"));
    states.push_back (make ("a root never closed", declaration() + "<PARAMS>" + mixChild()));
    return states;
}

std::vector<State> accepted()
{
    const auto deepest = (std::size_t) SavedStateText::deepestNesting;

    std::vector<State> states;
    states.push_back (make ("nested as deep as allowed", nestedBeside (deepest - 1)));
    states.push_back (make ("as many attributes on an element as allowed", params (mixChildWith (SavedStateText::mostAttributesOnAnElement - 2))));
    states.push_back (make ("as many elements as allowed", filledWith ([] (int) { return std::string ("<a/>"); }, SavedStateText::largestText)));
    states.push_back (make ("as many attributes as allowed",
                            filledWith ([] (int) { return childWithAttributes ("a", 4, shortName, "1"); }, SavedStateText::largestText, 4)));
    states.push_back (make ("as long as a state may be", paddedTo (SavedStateText::largestText)));

    const auto fullChild = [] (const std::string& value) {
        return [value] (int) { return childWithAttributes ("a", SavedStateText::mostAttributesOnAnElement, shortName, value); };
    };
    const auto fullSize = SavedStateText::largestText - roomForTheSave;
    states.push_back (make ("the longest values, filling the text", filledWith (fullChild (std::string (SavedStateText::longestValue, 'x')), fullSize,
                                                                                  SavedStateText::mostAttributesOnAnElement)));
    states.push_back (make ("the most references, filling the text", filledWith (fullChild (repeated ("&lt;", SavedStateText::longestValue)), fullSize,
                                                                                   SavedStateText::mostAttributesOnAnElement)));
    states.push_back (make ("names of as many bytes as allowed, the longest", withNameBytes (SavedStateText::mostNameBytes)));
    states.push_back (make ("the longest exponents, filling the text",
                            filledWith ([] (int index) {
                                return "<a id=\"x" + std::to_string (index) + "\" value=\"1e"
                                     + std::string (SavedStateText::longestValue - 2, '9') + "\"/>";
                            }, fullSize, 2)));
    states.push_back (make ("as many distinct names as allowed", params (mixChild() + numbered ("<e", distinctNamesBesideTheParameters, "/>"))));

    const struct
    {
        const char* what;
        std::string tail;
        char quote;
    } expandingTails[] = { { "quotes", "\"", '\'' },
                           { "brackets", ">", '"' },
                           { "control characters", "\t\x1f", '"' },
                           { "two-byte characters", "\xc3\xa9", '"' },
                           { "four-byte characters", "\xf0\x9f\x8e\xb5", '"' } };
    for (const auto& [what, tail, quote] : expandingTails)
        states.push_back (make ("parameter values followed by " + std::string (what) + ", at the edge",
                                expandingValuesAtTheEdge (tail, quote)));

    states.push_back (make ("comments and processing instructions around the root",
                            declaration() + "<!-- saved --><?editor page=\"1\"?>\n<PARAMS>\n\t<!-- <!DOCTYPE x> --><PARAM id='mix' value = '20' />\n</PARAMS>"));
    states.push_back (make ("references in the id and the value", params ("<PARAM id=\"m&#105;x\" value=\"&#x32;&#48;\"/>")));
    states.push_back (make ("predefined references beside the value",
                            params ("<PARAM id=\"mix\" value=\"20\" note=\"&amp;&lt;&gt;&quot;&apos;&#x10FFFF;\"/>")));
    states.push_back (make ("an element closed by a tag of its own", params ("<PARAM id=\"mix\" value=\"20\"></PARAM >")));
    const auto whole = params (mixChild());
    states.push_back (make ("a text cut short inside the last end tag", whole.substr (0, whole.size() - 3)));
    states.push_back (make ("whatever follows the root, which is never read",
                            params (mixChild()) + "<!DOCTYPE x [<!ENTITY a \"&a;\">]>&a;<?x"));
    return states;
}
} // namespace HostileStates
