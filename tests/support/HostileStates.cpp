#include "HostileStates.h"

#include "processor/SavedStateText.h"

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
    const auto fullChildren = SavedStateText::mostAttributes / SavedStateText::mostAttributesOnAnElement;

    std::vector<State> states;
    states.push_back (make ("nested as deep as allowed", nestedBeside (deepest - 1)));
    states.push_back (make ("as many attributes on an element as allowed", params (mixChildWith (SavedStateText::mostAttributesOnAnElement - 2))));
    states.push_back (make ("as many elements as allowed", withElements (SavedStateText::mostElements)));
    states.push_back (make ("as many attributes as allowed", withFullChildren (fullChildren)));
    states.push_back (make ("as long as a state may be", paddedTo (SavedStateText::largestText)));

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
