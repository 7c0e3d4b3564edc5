// Reading the markup document: cursor movement, nodes, data, attributes, paths, escaping.
#include <cstring>

#include <gtest/gtest.h>

#include "MarkupTestUtil.h"

namespace {

using M = CMarkupSTL;

CMarkupSTL Doc(const std::string& text)
{
    return CMarkupSTL(text.c_str(), static_cast<unsigned int>(text.size()));
}

TEST(MarkupRead, ElementData)
{
    // Data joins text and CDATA sections and leaves out comments and processing instructions. An
    // element that holds another element gives an empty string, and so does one with white space
    // alone. A reference counts only with its semicolon. Code point 4E2D becomes the three UTF-8
    // bytes E4 B8 AD.
    const struct {
        const char* text;
        std::string data;
    } cases[] = {
        {"<a>x &amp; y&#65;&#x4E2D;</a>", "x & yA\xE4\xB8\xAD"},
        {"<a>1<![CDATA[<2>]]>3<!--c-->4</a>", "1<2>34"},
        {"<a>t<b/>u</a>", ""},
        {"<a/>", ""},
        {"<a></a>", ""},
        {"<a> <!--c--> </a>", ""},
        {"<a>x <?p?> y</a>", "x  y"},
        {"<a>&lt;&gt;&apos;&quot;&amp;</a>", "<>'\"&"},
        {"<a>&amp&#65&lt</a>", "&amp&#65&lt"},
        // Character references beyond the basic plane are encoded in four bytes.
        {"<a>&#1114111;&#x1F600;</a>", "\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80"},
        // Invalid references stay as they are.
        {"<a>&#0;&nbsp;&#xD800;&#x110000;&#12ab;&#;&#X41;&#99999999999;</a>",
         "&#0;&nbsp;&#xD800;&#x110000;&#12ab;&#;&#X41;&#99999999999;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CMarkupSTL doc = Doc(c.text);
        ASSERT_TRUE(doc.FindElem("a"));
        EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), c.data);
    }
    // Index 0 is the document node, which gives no data although the element in it has some.
    EXPECT_EQ(Doc("<a>1</a>").x_GetData(0), "");
}

TEST(MarkupRead, UnescapeAgreesWithAnXmlParser)
{
    auto rows = ReadHexTable("unescape.txt");
    // ReadHexTable returns no rows for a file it cannot open. Without this check the loop would
    // then test nothing and pass.
    ASSERT_GE(rows.size(), 5u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(CMarkupSTL::UnescapeText(row[0].c_str()), row[1]);
        // The same raw text goes through the parser as element content, so x_GetData has to agree
        // with UnescapeText.
        CMarkupSTL doc = Doc("<a>" + row[0] + "</a>");
        doc.FindElem();
        EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), row[1]);
    }
    // A given length stops before an entity that would cross it.
    EXPECT_EQ(CMarkupSTL::UnescapeText("a&amp;b", 4), "a&am");
    // Four characters end just before the semicolon, so the reference is incomplete and stays as
    // text.
    EXPECT_EQ(CMarkupSTL::UnescapeText("&#65;", 4), "&#65");
    EXPECT_EQ(CMarkupSTL::UnescapeText(nullptr), "");
}

TEST(MarkupRead, EscapeAgreesWithSaxutils)
{
    // The columns are the plain text, its escaped form, and its escaped form with quotes escaped
    // as well.
    auto rows = ReadHexTable("escape.txt");
    ASSERT_GE(rows.size(), 5u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(CMarkupSTL::EscapeText(row[0].c_str(), 0), row[1]);
        EXPECT_EQ(CMarkupSTL::EscapeText(row[0].c_str(), M::ADD_ESCAPE_QUOTES), row[2]);
        EXPECT_EQ(CMarkupSTL::UnescapeText(row[2].c_str()), row[0]);
    }
}

TEST(MarkupRead, EscapeKeepingReferences)
{
    // An ampersand is kept if it begins something shaped like a reference, by number or by name,
    // up to a semicolon. The name need not be a known entity. A name starting with a digit, a
    // space inside or a missing semicolon makes it a plain ampersand, which is escaped.
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"&amp;x", "&amp;x"},     {"& x", "&amp; x"},           {"&#65;&#x4E;", "&#65;&#x4E;"},
        {"&a.b-c:d_e;", "&a.b-c:d_e;"}, {"&1;", "&amp;1;"},     {"&abc", "&amp;abc"},
        {"&ab c;", "&amp;ab c;"}, {"<&lt;>", "&lt;&lt;&gt;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CMarkupSTL::EscapeText(c.text, M::ADD_KEEP_REFS), c.escaped);
    }
    EXPECT_EQ(CMarkupSTL::EscapeText(nullptr, 0), "");
}

TEST(MarkupRead, CDATASectionSplitsEndMarkers)
{
    // A section would end at the first end marker in its data, so each marker is split over two
    // sections: the brackets close the first and the greater-than sign opens the next. The data
    // x]]>y becomes a section with x]] and one with >y, which x_GetData joins again.
    EXPECT_EQ(CMarkupSTL::x_EncodeCDATASection("a]]>b]]>"), "<![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]>");
    EXPECT_EQ(CMarkupSTL::x_EncodeCDATASection(""), "<![CDATA[]]>");
    // What it writes reads back unchanged.
    CMarkupSTL doc = Doc("<a>" + CMarkupSTL::x_EncodeCDATASection("x]]>y") + "</a>");
    doc.FindElem();
    EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), "x]]>y");
}

TEST(MarkupRead, Attributes)
{
    CMarkupSTL doc = Doc("<a x='1' y=2 z w = \"4\" q=\"&lt;&quot;\" e=''>t</a>");
    ASSERT_TRUE(doc.FindElem());
    // An attribute without a value reads as its own name, as z does. A missing attribute and an
    // empty one both read as an empty string. The last row asks for the tag name, which must not
    // be taken for an attribute.
    const struct {
        const char* name;
        const char* value;
    } values[] = {{"x", "1"}, {"y", "2"}, {"z", "z"}, {"w", "4"}, {"q", "<\""}, {"e", ""}, {"missing", ""}, {"a", ""}};
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(doc.x_GetAttrib(doc.m_iMainElem, v.name), v.value);
    }
    // There are six attributes, listed in document order. Index 6 is past the end and gives an
    // empty string.
    const char* names[] = {"x", "y", "z", "w", "q", "e", ""};
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(doc.GetAttribName(n), names[n]) << n;
    EXPECT_EQ(doc.x_GetAttrib(doc.m_iMainElem, nullptr), "");
    EXPECT_EQ(doc.x_GetAttrib(0, "x"), "");

    // A processing instruction has attributes too while it is the current node.
    CMarkupSTL pi = Doc("<?xml version=\"1.0\" encoding='UTF-8'?><r v=\"9\"/>");
    ASSERT_EQ(pi.FindNode(M::NODE_PI), M::NODE_PI);
    // The index passed is still m_iMainElem, but with an instruction as the current node the scan
    // reads that instruction.
    EXPECT_EQ(pi.x_GetAttrib(pi.m_iMainElem, "encoding"), "UTF-8");
    EXPECT_EQ(pi.GetAttribName(0), "version");
    EXPECT_EQ(pi.GetTagName(), "xml");
    // The scan ends with the instruction, not in the element after it.
    EXPECT_EQ(pi.x_GetAttrib(pi.m_iMainElem, "v"), "");
}

TEST(MarkupRead, FindElemVisitsSiblingsInOrder)
{
    CMarkupSTL doc = Doc("<r><item>1</item><other/><item>2</item><item>3</item></r>");
    ASSERT_TRUE(doc.FindElem("r"));
    ASSERT_TRUE(doc.IntoElem());
    for (const char* expected : {"1", "2", "3"}) {
        ASSERT_TRUE(doc.FindElem("item"));
        EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), expected);
    }
    // A failed FindElem leaves the cursor on the last item found, unlike FindElemS below.
    EXPECT_FALSE(doc.FindElem("item"));
    EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), "3");
    // The number counts siblings of the same name, so the element called other is left out and the
    // third item gets 3.
    EXPECT_EQ(doc.x_GetPath(doc.m_iMainElem), "/r/item[3]");
    ASSERT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.x_GetTagName(doc.m_iMainElem), "r");
    EXPECT_FALSE(doc.OutOfElem());

    // FindElemS starts over from the first child; FindIndexElem counts matches.
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElemS("item"));
    EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), "1");
    EXPECT_FALSE(doc.FindElemS("none"));
    // A failed FindElemS clears the position, so the next search begins before the first child.
    EXPECT_EQ(doc.m_iMainElem, 0);
    // The index counts from zero, so 2 asks for the third item.
    ASSERT_TRUE(doc.FindIndexElem("item", 2));
    EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), "3");
    doc.FindElemS(nullptr);
    // The new text is four characters longer, so the elements after it move. Reading 3 at the end
    // depends on their offsets having been shifted.
    doc.x_SetData(doc.m_iMainElem, "first", 0);
    doc.FindElemS("other");
    // Counting starts after the current element. Two items follow it and index 2 needs three, so
    // the search fails, but the cursor has moved to the last match.
    EXPECT_FALSE(doc.FindIndexElem("item", 2));
    EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), "3");
}

TEST(MarkupRead, FindChildElemStartsAtTheFirstElement)
{
    CMarkupSTL doc = Doc("<r><a/><b>x</b></r>");
    // No element is current yet, so r becomes the main element first and its children are then
    // searched.
    ASSERT_TRUE(doc.FindChildElem("b"));
    EXPECT_EQ(doc.x_GetTagName(doc.m_iMainElem), "r");
    EXPECT_EQ(doc.x_GetData(doc.m_iChildElem), "x");
    // The search continues after b and fails, yet m_iChildElem stays on b. That is why IntoElem
    // below can make b the main element.
    EXPECT_FALSE(doc.FindChildElem("b"));
    ASSERT_TRUE(doc.IntoElem());
    EXPECT_EQ(doc.x_GetTagName(doc.m_iMainElem), "b");
    // b holds text alone, so it is enough that either entering it or finding an element in it
    // fails.
    EXPECT_FALSE(doc.IntoElem() && doc.FindElem());
}

TEST(MarkupRead, NodesInsideAnElement)
{
    CMarkupSTL doc = Doc("<r>t<!--c--><a/><![CDATA[d]]><?pi x?></e> <x>&amp;</x></r>");
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.IntoElem());
    const struct {
        int kind;
        const char* name;
        const char* data;
    } nodes[] = {
        {M::NODE_TEXT, "#text", "t"},   {M::NODE_COMMENT, "#comment", "c"}, {M::NODE_ELEMENT, "a", ""},
        {M::NODE_CDATA, "#cdata-section", "d"}, {M::NODE_PI, "pi", "pi x"}, {M::NODE_LONE_END, "e", "e"},
        {M::NODE_SPACE, "#text", " "},  {M::NODE_ELEMENT, "x", "&"},
    };
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.name);
        ASSERT_EQ(doc.FindNode(), n.kind);
        EXPECT_EQ(doc.GetTagName(), n.name);
        // x_GetData answers for the current node even when that is not an element: after a has
        // been passed, the CDATA section still reads d.
        EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), n.data);
    }
    EXPECT_EQ(doc.FindNode(), 0);

    // A mask steps over unwanted nodes, elements included; the last element passed is the main one.
    ASSERT_TRUE(doc.FindElemS(nullptr));
    // The failed search clears the position, so the masked search below starts again at the first
    // node in r.
    doc.FindElemS("none");
    ASSERT_EQ(doc.FindNode(M::NODE_CDATA | M::NODE_LONE_END), M::NODE_CDATA);
    EXPECT_EQ(doc.x_GetTagName(doc.m_iMainElem), "a");
    ASSERT_EQ(doc.FindNode(M::NODE_CDATA | M::NODE_LONE_END), M::NODE_LONE_END);
    // The comment lies before the current node, and FindNode goes forward, so none is found.
    EXPECT_EQ(doc.FindNode(M::NODE_COMMENT), 0);
}

TEST(MarkupRead, NodesAtDocumentLevel)
{
    CMarkupSTL doc = Doc("<?xml version=\"1.0\"?>\r\n<!DOCTYPE r [<!ELEMENT r ANY>]>\r\n<r/>");
    // White space between nodes is a node of its own at this level. The doctype runs to its own
    // closing bracket, not to that of the declaration inside it.
    const int kinds[] = {M::NODE_PI, M::NODE_SPACE, M::NODE_DOCTYPE, M::NODE_SPACE, M::NODE_ELEMENT};
    for (int kind : kinds) {
        ASSERT_EQ(doc.FindNode(), kind);
        if (kind == M::NODE_DOCTYPE) {
            EXPECT_EQ(doc.GetTagName(), "r");
            EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), "<!DOCTYPE r [<!ELEMENT r ANY>]>");
        }
    }
    EXPECT_EQ(doc.FindNode(), 0);
    // Inside an empty-element tag there is nothing.
    ASSERT_TRUE(doc.IntoElem());
    EXPECT_EQ(doc.FindNode(), 0);
}

TEST(MarkupRead, RawContentSubDocumentAndPath)
{
    CMarkupSTL doc = Doc("<r>\r\n<a k=\"v\">1 &amp; <b/></a>\r\n  <a/><c/></r>");
    ASSERT_TRUE(doc.FindElem());
    // Content is copied raw, with references and line breaks as they stand in the text.
    EXPECT_EQ(doc.x_GetElemContent(doc.m_iMainElem), "\r\n<a k=\"v\">1 &amp; <b/></a>\r\n  <a/><c/>");
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("a"));
    EXPECT_EQ(doc.x_GetElemContent(doc.m_iMainElem), "1 &amp; <b/>");
    // The sub-document runs on over the white space up to the next tag, here a line break and two
    // spaces. The second a is followed directly by c, so its sub-document ends with the tag.
    EXPECT_EQ(doc.x_GetSubDoc(doc.m_iMainElem), "<a k=\"v\">1 &amp; <b/></a>\r\n  ");
    ASSERT_TRUE(doc.FindElem("a"));
    EXPECT_EQ(doc.x_GetSubDoc(doc.m_iMainElem), "<a/>");
    EXPECT_EQ(doc.x_GetPath(doc.m_iMainElem), "/r/a[2]");
    ASSERT_TRUE(doc.FindElem("c"));
    EXPECT_EQ(doc.x_GetPath(doc.m_iMainElem), "/r/c");
    EXPECT_EQ(doc.x_GetTagName(0), "");
    EXPECT_EQ(doc.x_GetPath(0), "");
    EXPECT_EQ(doc.x_GetElemContent(0), "");
}

} // namespace
