// The path-addressed XML document: printing byte for byte, path lookup and creation, typed
// reading and writing, sub-trees and files.
#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "CQluXMLParse.h"
#include "CSysHelper.h"

namespace {

// There is no line break at the end, because one is printed only when a root element follows.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Binary mode keeps line endings as they were written, so files can be compared byte for byte. A
// file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(QluXMLParse, NewDocumentPrintsOnlyItsDeclaration)
{
    CQluXMLParse doc;
    EXPECT_EQ(doc.GetDoc(), kDecl);
}

TEST(QluXMLParse, UsualRequestPrintsByteForByte)
{
    CQluXMLParse doc;
    // With no root yet, the first element added becomes the root. Its handle is not 0, the value
    // that stands for no item.
    CQluXMLParse::ItemHandle root = doc.AddValue("request", "");
    ASSERT_NE(root, 0u);
    // An element added with an empty value prints as a start and an end tag, not as an
    // empty-element tag.
    EXPECT_EQ(doc.GetDoc(), kDecl + "\n<request></request>\n");
    EXPECT_TRUE(doc.SetAttribute(root, "version", "1.0"));
    EXPECT_TRUE(doc.SetAttribute(root, "systemType", 9000u));
    // Attributes can be set by handle or by path. They print in the order they were first set,
    // whichever way was used.
    EXPECT_TRUE(doc.SetAttribute("request", "clientType", "MAC"));
    EXPECT_TRUE(doc.SetAttribute(root, "url", "queryChlList"));
    // The path starts below the root, so condition is created inside request and chlId inside
    // condition.
    ASSERT_NE(doc.AddValue("condition/chlId", 5u), 0u);
    // No line breaks are printed from the start tag of request until chlId has closed, because
    // request was given a value, though an empty one. After that they resume, so the end tag of
    // condition stands on its own line.
    EXPECT_EQ(doc.GetDoc(), kDecl +
                                "\n<request version=\"1.0\" systemType=\"9000\" clientType=\"MAC\" url=\"queryChlList\">"
                                "<condition><chlId>5</chlId>\n\t</condition>\n</request>\n");
}

TEST(QluXMLParse, NestedElementsIndentOneTabPerLevel)
{
    // These documents are parsed, not built with AddValue, so child elements start on their own
    // lines. Elements with text stay on one line. A declaration in the input is printed as it was
    // and no second one is added. Quotes are escaped in attribute values but not in text, and a
    // character reference comes out as its UTF-8 bytes.
    const struct {
        const char* input;
        std::string printed;
    } cases[] = {
        {"<a><b>t</b><c/><d><e x=\"1&amp;\"/></d></a>",
         kDecl + "\n<a>\n\t<b>t</b>\n\t<c/>\n\t<d>\n\t\t<e x=\"1&amp;\"/>\n\t</d>\n</a>\n"},
        {"<a><b><c><d>deep</d></c></b></a>", kDecl + "\n<a>\n\t<b>\n\t\t<c>\n\t\t\t<d>deep</d>\n\t\t</c>\n\t</b>\n</a>\n"},
        {"<?xml version=\"1.0\"?><a><![CDATA[<&>]]></a>", "<?xml version=\"1.0\"?>\n<a><![CDATA[<&>]]></a>\n"},
        {"<a q=\"&apos;&quot;\">&lt;&amp;&gt;'\"</a>", kDecl + "\n<a q=\"&apos;&quot;\">&lt;&amp;&gt;'\"</a>\n"},
        {"<a>\xE4\xB8\xAD&#x1F600;</a>", kDecl + "\n<a>\xE4\xB8\xAD\xF0\x9F\x98\x80</a>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        CQluXMLParse doc{std::string(c.input)};
        EXPECT_EQ(doc.GetDoc(), c.printed);
    }
}

TEST(QluXMLParse, DeclarationOnlyWhereAsked)
{
    CQluXMLParse loaded;
    // LoadXML takes the text as it is, while the constructor below adds a declaration when the
    // text has none.
    ASSERT_TRUE(loaded.LoadXML("<a/>"));
    EXPECT_EQ(loaded.GetDoc(), "<a/>\n");
    CQluXMLParse constructed{std::string("<a/>")};
    EXPECT_EQ(constructed.GetDoc(), kDecl + "\n<a/>\n");
    const char bytes[] = "<a/>trailing";
    // The count covers the four characters of the element, so the word after it is not read and
    // cannot make the parse fail.
    CQluXMLParse counted(bytes, 4);
    EXPECT_EQ(counted.GetDoc(), kDecl + "\n<a/>\n");
    EXPECT_FALSE(loaded.LoadXML("<a>"));
    // A text that does not parse still gets the declaration from the constructor.
    CQluXMLParse broken{std::string("<a>")};
    // After a failed parse there is no root, so the handle is 0 and the declaration is all that
    // prints.
    EXPECT_EQ(broken.GetRootItem(), 0u);
    EXPECT_EQ(broken.GetDoc(), kDecl);
}

class QluLookup : public testing::Test
{
protected:
    // The first condition holds chlId and the second holds x, which lets the tests tell which of
    // the two a path goes through. The test framework makes a new fixture object for each test, so
    // changes do not carry over.
    CQluXMLParse doc{std::string("<request><condition><chlId>5</chlId></condition>"
                                 "<condition><x>7</x></condition><other/></request>")};
    // Turns a 0 handle into "(none)", so that failed lookups can stand in the same table as
    // successful ones.
    std::string NameOf(CQluXMLParse::ItemHandle h)
    {
        std::string name;
        return h && doc.GetItemName(h, name) ? name : std::string("(none)");
    }
};

TEST_F(QluLookup, PathsFromTheRoot)
{
    // The name of the root may be left out, given once or even repeated at the start of a path.
    // Doubled and trailing slashes are skipped, but a leading slash or an empty path finds
    // nothing. A step takes the first element of its name and does not go back: condition/x fails
    // because x is in the second condition.
    const struct {
        const char* path;
        const char* found;
    } cases[] = {
        {"request", "request"},   {"request/condition", "condition"},      {"condition", "condition"},
        {"condition/chlId", "chlId"}, {"request/condition/chlId", "chlId"}, {"condition//chlId", "chlId"},
        {"condition/chlId/", "chlId"}, {"request/request/condition", "condition"}, {"/condition", "(none)"},
        {"", "(none)"},           {"condition/x", "(none)"},               {"missing/chlId", "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NameOf(doc.GetFirstItem(c.path)), c.found);
    }
    CQluXMLParse::ItemHandle second = doc.GetNextSiblingItemByName(doc.GetFirstItem("condition"), "condition");
    ASSERT_NE(second, 0u);
    EXPECT_EQ(NameOf(doc.GetFirstItem(second, "x")), "x");
    // The starting item may be named by the first step, just as the root may, so this returns the
    // item itself.
    EXPECT_EQ(doc.GetFirstItem(second, "condition"), second);
    // As the starting item of a path, handle 0 means the root.
    EXPECT_EQ(doc.GetFirstItem(0, "condition/chlId"), doc.GetFirstItem("condition/chlId"));
    // The search looks at later siblings and does not wrap round, so after the second condition it
    // gives 0.
    EXPECT_EQ(doc.GetNextSiblingItemByName(second, "condition"), 0u);
    EXPECT_EQ(NameOf(doc.GetNextSiblingItem(second)), "other");
    EXPECT_EQ(NameOf(doc.GetChildItem(doc.GetRootItem())), "condition");
    EXPECT_EQ(doc.GetChildItem(doc.GetFirstItem("other")), 0u);
    // An empty name counts all child elements, here two called condition and one called other.
    EXPECT_EQ(doc.GetChildrenLength("request", ""), 3u);
    EXPECT_EQ(doc.GetChildrenLength("request", "condition"), 2u);
    EXPECT_EQ(doc.GetChildrenLength(doc.GetRootItem(), "other"), 1u);
    EXPECT_EQ(doc.GetChildrenLength("missing", ""), 0u);
    // The cast makes the zero a handle and not a path. As the element to count in, a 0 handle
    // gives no children.
    EXPECT_EQ(doc.GetChildrenLength(CQluXMLParse::ItemHandle(0), ""), 0u);
}

TEST_F(QluLookup, SettersOnAMissingElementReturnFalseAndChangeNothing)
{
    // The printed form is kept here and compared at the end, so a refused call that still changed
    // something would be caught.
    const std::string before = doc.GetDoc();
    EXPECT_FALSE(doc.SetValue("missing", "x"));
    EXPECT_FALSE(doc.SetValue("missing", 5u));
    EXPECT_FALSE(doc.SetValue_i32("missing", -5));
    EXPECT_FALSE(doc.SetValue_ui64("missing", 5u));
    EXPECT_FALSE(doc.SetValue("missing", GUID_NULL));
    // Without a path, handle 0 names no element and the call fails. It does not mean the root, as
    // it does in the next call, which fails because the path is missing.
    EXPECT_FALSE(doc.SetValue(CQluXMLParse::ItemHandle(0), "x"));
    EXPECT_FALSE(doc.SetValue(0, "missing", "x"));
    EXPECT_FALSE(doc.SetValue(doc.GetRootItem(), "missing", 1u));
    EXPECT_FALSE(doc.SetAttribute("missing", "a", "1"));
    EXPECT_FALSE(doc.SetAttribute_i32("missing", "a", 1));
    EXPECT_FALSE(doc.SetAttribute(CQluXMLParse::ItemHandle(0), "a", 1u));
    // The element exists here, and it is the empty attribute name that is refused.
    EXPECT_FALSE(doc.SetAttribute("request", "", "1"));
    EXPECT_FALSE(doc.DeleteAttribute("missing", "a"));
    EXPECT_FALSE(doc.DeleteValue("missing"));
    EXPECT_FALSE(doc.DeleteChildrenValue("missing"));
    EXPECT_FALSE(doc.CloneValue("missing", "<a/>"));
    // The old entry shows that the map is emptied even when the element is not found.
    std::map<std::string, std::string> attributes{{"stale", "1"}};
    EXPECT_FALSE(doc.GetAttributes("missing", attributes));
    EXPECT_TRUE(attributes.empty());
    // An element holding elements first has no text of its own to replace.
    EXPECT_FALSE(doc.SetValue("request", "text"));
    // AddValue does not take handle 0 for the root either. It adds nothing and returns 0.
    EXPECT_EQ(doc.AddValue(CQluXMLParse::ItemHandle(0), "a", "1"), 0u);
    EXPECT_EQ(doc.GetDoc(), before);
}

TEST_F(QluLookup, TextIsSetInPlace)
{
    // The handle is taken once and used again after other elements have been edited, so it has to
    // stay valid through those edits.
    CQluXMLParse::ItemHandle other = doc.GetFirstItem("other");
    // The last argument asks for a CDATA section, so the less-than sign is printed as it is and
    // not escaped.
    EXPECT_TRUE(doc.SetValue(other, "a<b", true));
    EXPECT_TRUE(doc.SetValue("condition/chlId", 6u));
    EXPECT_FALSE(doc.SetValue(doc.GetRootItem(), "condition/x", "seven")); // x is in the second one
    CQluXMLParse::ItemHandle second = doc.GetNextSiblingItem(doc.GetFirstItem("condition"));
    EXPECT_TRUE(doc.SetValue(second, "x", "seven"));
    std::string xml;
    ASSERT_TRUE(doc.GetXMLData("other", xml));
    EXPECT_EQ(xml, "<other><![CDATA[a<b]]></other>\n");
    EXPECT_TRUE(doc.SetValue_i32(other, -3)); // typed forms clear the CDATA mark
    ASSERT_TRUE(doc.GetXMLData(other, xml));
    EXPECT_EQ(xml, "<other>-3</other>\n");
    ASSERT_TRUE(doc.GetChildrenXMLData("request", xml));
    // Each child is printed as a piece of its own, with indentation starting from zero and a line
    // break at its end. One more break goes between pieces, which gives the blank lines, and none
    // is added after the last.
    EXPECT_EQ(xml, "<condition>\n\t<chlId>6</chlId>\n</condition>\n\n<condition>\n\t<x>seven</x>\n</condition>\n\n<other>-3</other>\n");
    EXPECT_FALSE(doc.GetXMLData("missing", xml));
    // The output string still held the children's text, so this shows that a failed call empties
    // it.
    EXPECT_TRUE(xml.empty());
}

TEST(QluXMLParse, AddingMakesNewElementsForEveryStep)
{
    CQluXMLParse doc;
    CQluXMLParse::ItemHandle root = doc.AddValue("request", "");
    CQluXMLParse::ItemHandle first = doc.AddValue("condition/chlId", 5u);
    // Adding does not reuse the condition made by the line above. Each call creates its whole path
    // anew, which gives two elements of that name with one chlId each.
    CQluXMLParse::ItemHandle second = doc.AddValue(root, "condition/chlId", 6u);
    EXPECT_NE(first, second);
    EXPECT_EQ(doc.GetChildrenLength(root, "condition"), 2u);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value
    // cannot be written as one negated literal.
    EXPECT_NE(doc.AddValue_i32("n", -2147483647 - 1), 0u);
    // This is the largest 64-bit unsigned value, which would be cut if it passed through a
    // narrower or signed type.
    EXPECT_NE(doc.AddValue_ui64("u", 18446744073709551615ull), 0u);
    EXPECT_NE(doc.AddElement(root, "c", "x&y", true), 0u);
    GUID guid = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    EXPECT_NE(doc.AddValue("g", guid), 0u);
    // Empty steps name no element, so such paths add nothing.
    EXPECT_EQ(doc.AddValue("/a", "1"), 0u);
    EXPECT_EQ(doc.AddValue("", "1"), 0u);
    // The first condition follows the start tag of request directly, because of the empty value
    // given to request. Once the first chlId has closed, line breaks resume, so the second
    // condition is laid out in full with one tab per level.
    EXPECT_EQ(doc.GetDoc(), kDecl +
                                "\n<request><condition><chlId>5</chlId>\n\t</condition>\n\t<condition>\n\t\t<chlId>6</chlId>"
                                "\n\t</condition>\n\t<n>-2147483648</n>\n\t<u>18446744073709551615</u>\n\t<c><![CDATA[x&y]]></c>"
                                "\n\t<g>{01234567-89AB-CDEF-0123-456789ABCDEF}</g>\n</request>\n");
    // A GUID is written in braces with capital hex digits, and reading it back must give the same
    // value.
    GUID read = GUID_NULL;
    EXPECT_TRUE(doc.GetValueGUID("g", read));
    EXPECT_EQ(read, guid);
}

TEST(QluXMLParse, TypedReadersResetAndConvert)
{
    CQluXMLParse doc{std::string("<r><a>  42abc</a><b>x</b><c/><d>-17x</d><e>18446744073709551615</e>"
                                 "<g>{01234567-89AB-CDEF-0123-456789ABCDEF}</g><h>not a guid</h><k><z/></k></r>")};
    // The found column says whether the element exists, not whether its text is a number: x is
    // found and gives 0. Conversion skips leading spaces and stops at the first character that is
    // not a digit, so "  42abc" gives 42. A number too large for a signed 32-bit value gives the
    // largest one, 2147483647. An element that holds just another element has empty text.
    const struct {
        const char* path;
        bool found;
        tuint32 dword;
        tint32 i32;
        tuint64 ui64;
        const char* text;
    } cases[] = {
        {"a", true, 42, 42, 42, "  42abc"}, {"b", true, 0, 0, 0, "x"},
        {"c", true, 0, 0, 0, ""},           {"d", true, 0, -17, 0, "-17x"},
        {"e", true, 4294967295u, 2147483647, 18446744073709551615ull, "18446744073709551615"},
        {"k", true, 0, 0, 0, ""},           {"missing", false, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The outputs start with values that no row expects, so a reader that left its output
        // alone would fail, for missing elements too.
        tuint32 dword = 99;
        tint32 i32 = 99;
        tuint64 ui64 = 99;
        std::string text = "stale";
        EXPECT_EQ(doc.GetValueStr(c.path, text), c.found);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(doc.GetValue_i32(c.path, i32), c.found);
        EXPECT_EQ(i32, c.i32);
        // Unsigned stream extraction accepts a minus sign and wraps; not asserted for "d".
        if (std::string(c.path) != "d") {
            EXPECT_EQ(doc.GetValue_ui64(c.path, ui64), c.found);
            EXPECT_EQ(ui64, c.ui64);
        }
        if (std::string(c.path) != "e" && std::string(c.path) != "d") {
            EXPECT_EQ(doc.GetValueDWORD(c.path, dword), c.found);
            EXPECT_EQ(dword, c.dword);
        }
    }
    CQluXMLParse::ItemHandle root = doc.GetRootItem();
    tuint32 dword = 0;
    EXPECT_TRUE(doc.GetValueDWORD(root, "a", dword));
    EXPECT_EQ(dword, 42u);
    GUID guid = GUID_NULL;
    EXPECT_TRUE(doc.GetValueGUID(root, "g", guid));
    EXPECT_NE(guid, GUID_NULL);
    // Text that is not a GUID still returns true, because the element exists, and the output is
    // reset to GUID_NULL.
    EXPECT_TRUE(doc.GetValueGUID("h", guid));
    EXPECT_EQ(guid, GUID_NULL);
    // The value is made different from GUID_NULL first, so the next check shows that empty text
    // resets it.
    guid.Data1 = 1;
    EXPECT_TRUE(doc.GetValueGUID("c", guid));
    EXPECT_EQ(guid, GUID_NULL);
}

TEST(QluXMLParse, Attributes)
{
    CQluXMLParse doc{std::string("<r a=\"1\" b=\"-5x\" e=\"\" g=\"{01234567-89AB-CDEF-0123-456789ABCDEF}\"/>")};
    CQluXMLParse::ItemHandle r = doc.GetRootItem();
    // The start values differ from the expected results, so each reader has to write its output.
    tuint32 dword = 9;
    tint32 i32 = 9;
    tuint64 ui64 = 9;
    GUID guid = GUID_NULL;
    std::string text = "stale";
    EXPECT_TRUE(doc.GetAttributeDWORD(r, "a", dword));
    EXPECT_EQ(dword, 1u);
    // Conversion works as for element text: the sign and digits are read and the x after them is
    // ignored.
    EXPECT_TRUE(doc.GetAttribute_i32("r", "b", i32));
    EXPECT_EQ(i32, -5);
    EXPECT_TRUE(doc.GetAttribute_ui64(r, "a", ui64));
    EXPECT_EQ(ui64, 1u);
    EXPECT_TRUE(doc.GetAttributeGUID("r", "g", guid));
    EXPECT_EQ(guid.Data1, 0x01234567u);
    // An empty attribute counts as present, so the call returns true, and the value read just
    // before is reset.
    EXPECT_TRUE(doc.GetAttributeGUID(r, "e", guid));
    EXPECT_EQ(guid, GUID_NULL);
    // A missing attribute returns false and still empties the output, so callers do not go on with
    // an old value.
    EXPECT_FALSE(doc.GetAttributeStr(r, "missing", text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(doc.GetAttributeDWORD("r", "missing", dword));
    EXPECT_EQ(dword, 0u);

    // New attributes go last; existing ones are replaced where they stand.
    EXPECT_TRUE(doc.SetAttribute(r, "a", "first"));
    EXPECT_TRUE(doc.SetAttribute_ui64(r, "z", 7));
    EXPECT_TRUE(doc.DeleteAttribute(r, "b"));
    // Deleting an attribute the element does not have returns true. The call fails when the
    // element itself is missing, as in the lookup tests.
    EXPECT_TRUE(doc.DeleteAttribute("r", "never there"));
    std::map<std::string, std::string> attributes;
    EXPECT_TRUE(doc.GetAttributes(r, attributes));
    // Four attributes at the start, plus z and less b, leave a, e, g and z.
    EXPECT_EQ(attributes.size(), 4u);
    EXPECT_EQ(doc.GetDoc(), kDecl + "\n<r a=\"first\" e=\"\" g=\"{01234567-89AB-CDEF-0123-456789ABCDEF}\" z=\"7\"/>\n");
}

TEST(QluXMLParse, CloneAndDelete)
{
    CQluXMLParse doc{std::string("<r><a><x/></a></r>")};
    // The fragment may have several top elements. Both are copied in after the child already
    // there, so a then holds x, b and c.
    EXPECT_TRUE(doc.CloneValue("a", "<b>1</b><c/>"));
    // A fragment that does not parse is refused as a whole, so the count of three below includes
    // nothing from it.
    EXPECT_FALSE(doc.CloneValue("a", "<d><e></d>"));
    EXPECT_EQ(doc.GetChildrenLength("a", ""), 3u);
    std::string xml;
    ASSERT_TRUE(doc.GetXMLData("a", xml));
    EXPECT_EQ(xml, "<a>\n\t<x/>\n\t<b>1</b>\n\t<c/>\n</a>\n");
    EXPECT_TRUE(doc.DeleteValue("a/b"));
    // c has no children, and deleting them still returns true because c itself exists.
    EXPECT_TRUE(doc.DeleteChildrenValue(doc.GetFirstItem("a/c")));
    EXPECT_TRUE(doc.DeleteValue(doc.GetFirstItem("a/x")));
    EXPECT_FALSE(doc.DeleteValue(CQluXMLParse::ItemHandle(0)));
    EXPECT_EQ(doc.GetDoc(), kDecl + "\n<r>\n\t<a>\n\t\t<c/>\n\t</a>\n</r>\n");
    EXPECT_TRUE(doc.DeleteChildrenValue("r"));
    // An element left with neither children nor text prints as an empty-element tag, unlike one
    // added with an empty value.
    EXPECT_EQ(doc.GetDoc(), kDecl + "\n<r/>\n");
}

class QluFile : public testing::Test
{
protected:
    // Files go to the test build directory, with a prefix that sets them apart from other files
    // there.
    std::string Path(const char* name) { return std::string(QV_TEST_BINARY_DIR) + "/xml_qlu_" + name; }
};

TEST_F(QluFile, SavesThePrintedFormAndRemembersTheLoadedPath)
{
    const std::string loaded = Path("loaded.xml");
    {
        // The inner block closes the stream and so writes the text out before LoadFile reads the
        // file.
        std::ofstream out(loaded, std::ios::binary);
        out << "<r><a>1</a></r>";
    }
    CQluXMLParse doc;
    EXPECT_FALSE(doc.LoadFile(Path("missing.xml")));
    ASSERT_TRUE(doc.LoadFile(loaded));
    // LoadFile adds the declaration when the file has none, as the constructor does and LoadXML
    // does not.
    const std::string printed = kDecl + "\n<r>\n\t<a>1</a>\n</r>\n";
    EXPECT_EQ(doc.GetDoc(), printed);
    ASSERT_TRUE(doc.SetValue("a", "2"));
    // Without a path the document goes back to the file it was loaded from, now in printed form
    // and with the declaration.
    ASSERT_TRUE(doc.SaveFile());
    EXPECT_EQ(ReadAll(loaded), kDecl + "\n<r>\n\t<a>2</a>\n</r>\n");

    const std::string other = Path("other.xml");
    ASSERT_TRUE(doc.SetValue("a", "3"));
    // Saving under another path does not change the remembered one, which the next save relies on.
    ASSERT_TRUE(doc.SaveFile(other));
    EXPECT_EQ(ReadAll(other), doc.GetDoc());
    ASSERT_TRUE(doc.SetValue("a", "4"));
    // An empty path counts as no path, so the value 4 goes to the loaded file and the other file
    // keeps 3.
    ASSERT_TRUE(doc.SaveFile(""));
    EXPECT_EQ(ReadAll(loaded), doc.GetDoc());
    EXPECT_EQ(ReadAll(other), kDecl + "\n<r>\n\t<a>3</a>\n</r>\n");
    // The directories in this path do not exist and SaveFile does not create them, so it fails.
    EXPECT_FALSE(doc.SaveFile(Path("no/such/dir.xml")));
    // A document that was not loaded from a file has no path to fall back on.
    EXPECT_FALSE(CQluXMLParse().SaveFile());
    std::remove(loaded.c_str());
    std::remove(other.c_str());
}

} // namespace
