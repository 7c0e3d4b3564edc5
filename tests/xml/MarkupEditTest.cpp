// Editing the markup document: exact text after each edit, index kept in step, saved
// positions and files.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "MarkupTestUtil.h"

namespace {

using M = CMarkupSTL;

// Cursor helpers for the tables.
bool Into(M& m, const char* root)
{
    // Leaves the root as the parent with no main element chosen, so the next FindElem or FindNode
    // starts with its first child. When a child element is current, IntoElem makes that child the
    // main element instead, which BuildsOneElementPerLine relies on.
    return m.FindElem(root) && m.IntoElem();
}

// The child ends up as the main element with the root as its parent, which is where edits among
// siblings start. If a search fails, the result is false and the edit behind the && does not run.
bool At(M& m, const char* root, const char* child)
{
    return Into(m, root) && m.FindElem(child);
}

// One edit on a fresh document. The edit first moves the cursor to where it is needed. Its return
// value is compared apart from the text, because some edits report false and still leave their
// text in the document, as the row with two sibling sub-documents does.
struct EditCase {
    const char* name;
    const char* before;
    std::function<bool(M&)> edit;
    const char* after;
    bool result;
};

// A row with false and an unchanged text pins a refusal; a row with false and a new text pins an
// edit that was carried out but reported as a problem.
TEST(MarkupEdit, EditsGiveExactText)
{
    // The value's type picks the overload, so a null value is cast to a char pointer to say that
    // the element has no content. An element from x_AddElem gets a line of its own unless
    // ADD_NOLINES is given, and a parent that was an empty-element tag is opened up for its child.
    // A CDATA section cannot hold its own end marker, so x_AddElem cuts such a value behind the
    // two brackets and writes two sections, while x_AddNode refuses it.
    const EditCase cases[] = {
        {"number element on empty document", "", [](M& m) { return m.x_AddElem("ERROR_CODE", 5, 0); },
         "<ERROR_CODE>5</ERROR_CODE>\r\n", true},
        {"spaced empty element", "", [](M& m) { return m.x_AddElem("a", static_cast<const char*>(nullptr), M::ADD_SPACED_EMPTY); },
         "<a />\r\n", true},
        {"after root, past its trailing line break", "<r>\r\n<a/>\r\n</r>\r\n",
         [](M& m) { return m.FindElem("r") && m.x_AddElem("x", static_cast<const char*>(nullptr), 0); },
         "<r>\r\n<a/>\r\n</r>\r\n<x/>\r\n", true},
        {"insert before main element", "<r>\r\n<a/>\r\n<b/>\r\n</r>\r\n",
         [](M& m) { return At(m, "r", "b") && m.x_AddElem("c", "1", M::ADD_INSERT); },
         "<r>\r\n<a/>\r\n<c>1</c>\r\n<b/>\r\n</r>\r\n", true},
        {"insert as first child", "<r>\r\n<a/>\r\n</r>",
         [](M& m) { return m.FindElem() && m.x_AddElem("c", static_cast<const char*>(nullptr), M::ADD_CHILD | M::ADD_INSERT); },
         "<r>\r\n<c/>\r\n<a/>\r\n</r>", true},
        {"child into empty-element tag with blank", "<r />",
         [](M& m) { return m.FindElem() && m.x_AddElem("a", "1", M::ADD_CHILD); }, "<r >\r\n<a>1</a>\r\n</r>", true},
        {"child into element without content", "<r></r>",
         [](M& m) { return m.FindElem() && m.x_AddElem("a", static_cast<const char*>(nullptr), M::ADD_CHILD); },
         "<r>\r\n<a/>\r\n</r>", true},
        {"child without line breaks", "<r/>",
         [](M& m) { return m.FindElem() && m.x_AddElem("a", "1", M::ADD_CHILD | M::ADD_NOLINES); }, "<r><a>1</a></r>",
         true},
        {"child into start tag without end tag", "",
         [](M& m) {
             // ADD_NO_END leaves r with a start tag only. Adding the child must then supply the
             // missing end tag, or the child would stay inside an open element.
             return m.x_AddElem("r", static_cast<const char*>(nullptr), M::ADD_NO_END) && m.x_AddElem("a", "1", M::ADD_CHILD);
         },
         "<r>\r\n<a>1</a>\r\n</r>\r\n", true},
        {"no end tag with a value is refused", "<r/>",
         [](M& m) { return m.FindElem() && m.x_AddElem("a", "1", M::ADD_CHILD | M::ADD_NO_END); }, "<r/>", false},
        {"child needs a main element", "<r/>", [](M& m) { return m.x_AddElem("a", "1", M::ADD_CHILD); }, "<r/>", false},
        {"cdata value splits its end marker", "<r/>",
         [](M& m) { return m.FindElem() && m.x_AddElem("a", "x]]>y", M::ADD_CHILD | M::ADD_CDATA); },
         "<r>\r\n<a><![CDATA[x]]]]><![CDATA[>y]]></a>\r\n</r>", true},
        {"references kept", "<r/>",
         [](M& m) { return m.FindElem() && m.x_AddElem("a", "&amp;x & 'y'", M::ADD_CHILD | M::ADD_KEEP_REFS | M::ADD_ESCAPE_QUOTES); },
         "<r>\r\n<a>&amp;x &amp; &apos;y&apos;</a>\r\n</r>", true},
        {"new attribute", "<r/>", [](M& m) { return m.FindElem() && m.x_SetAttrib(m.m_iMainElem, "id", "a\"<&'"); },
         "<r id=\"a&quot;&lt;&amp;&apos;\"/>", true},
        {"attribute replaced in double quotes", "<r id='1' x=\"2\">t</r>",
         [](M& m) { return m.FindElem() && m.x_SetAttrib(m.m_iMainElem, "id", "3"); }, "<r id=\"3\" x=\"2\">t</r>", true},
        {"attribute before content shifts children", "<r>\r\n<a/>\r\n</r>",
         [](M& m) { return m.FindElem() && m.x_SetAttrib(m.m_iMainElem, "id", 7); }, "<r id=\"7\">\r\n<a/>\r\n</r>", true},
        {"attribute shifts what follows, nested elements included", "<r><a/><b><c>1</c><d><e/></d></b></r>",
         [](M& m) { return At(m, "r", "a") && m.x_SetAttrib(m.m_iMainElem, "id", "1"); },
         "<r><a id=\"1\"/><b><c>1</c><d><e/></d></b></r>", true},
        {"attribute of child element", "<r><a x=1 /></r>",
         [](M& m) { return m.FindElem() && m.FindChildElem("a") && m.x_SetAttrib(m.m_iChildElem, "x", "2"); },
         "<r><a x=\"2\" /></r>", true},
        {"attribute without value gets one", "<r z />",
         [](M& m) { return m.FindElem() && m.x_SetAttrib(m.m_iMainElem, "z", "1"); }, "<r z=\"1\" />", true},
        {"attribute of processing instruction", "<?xml version=\"1.0\" ?>\r\n<r/>",
         [](M& m) { return m.FindNode(M::NODE_PI) == M::NODE_PI && m.x_SetAttrib(m.m_iMainElem, "encoding", "UTF-8"); },
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<r/>", true},
        {"attribute of nothing", "<r/>", [](M& m) { return m.x_SetAttrib(m.m_iMainElem, "id", "1"); }, "<r/>", false},
        {"data into empty-element tag", "<v/>", [](M& m) { return m.FindElem() && m.x_SetData(m.m_iMainElem, 5); },
         "<v>5</v>", true},
        {"data replaces escaped", "<r><a>old<!--c--></a><b/></r>",
         [](M& m) { return m.FindElem() && m.FindChildElem("a") && m.x_SetData(m.m_iChildElem, "x<y", 0); },
         "<r><a>x&lt;y</a><b/></r>", true},
        {"data as cdata", "<r><a/></r>",
         [](M& m) { return At(m, "r", "a") && m.x_SetData(m.m_iMainElem, "<1>", M::ADD_CDATA); },
         "<r><a><![CDATA[<1>]]></a></r>", true},
        {"data of element holding elements is refused", "<r><a/></r>",
         [](M& m) { return m.FindElem() && m.x_SetData(m.m_iMainElem, "x", 0); }, "<r><a/></r>", false},
        {"data of current comment", "<r><!--c--><a/></r>",
         [](M& m) { return Into(m, "r") && m.FindNode(M::NODE_COMMENT) && m.x_SetData(m.m_iMainElem, "new", 0); },
         "<r><!--new--><a/></r>", true},
        {"content replaced by elements", "<r><a>1</a></r>",
         [](M& m) { return m.FindElem() && m.x_SetElemContent("<b>2</b><c/>"); }, "<r><b>2</b><c/></r>", true},
        {"content that does not parse is kept but reported", "<r><a>1</a><z/></r>",
         [](M& m) { return At(m, "r", "a") && m.x_SetElemContent("<b>"); }, "<r><a><b></a><z/></r>", false},
        {"remove last of three lines", "<r>\r\n<a/>\r\n<b/>\r\n<c/>\r\n</r>\r\n",
         [](M& m) { return At(m, "r", "c") && m.RemoveElem(); }, "<r>\r\n<a/>\r\n<b/>\r\n</r>\r\n", true},
        {"remove middle element with children", "<r>\r\n<a/>\r\n<b><x/><y/></b>\r\n<c/>\r\n</r>",
         [](M& m) { return At(m, "r", "b") && m.RemoveElem(); }, "<r>\r\n<a/>\r\n<c/>\r\n</r>", true},
        {"remove child element", "<r><a/> <b/></r>",
         [](M& m) { return m.FindElem() && m.FindChildElem("a") && m.RemoveChildElem(); }, "<r><b/></r>", true},
        {"remove without element", "<r/>", [](M& m) { return m.RemoveElem(); }, "<r/>", false},
        {"remove comment node", "<r><a/><!--c--><b/></r>",
         [](M& m) { return Into(m, "r") && m.FindNode(M::NODE_COMMENT) && m.RemoveNode(); }, "<r><a/><b/></r>", true},
        {"remove element node keeps its white space", "<r><a/> <b/></r>",
         [](M& m) { return At(m, "r", "a") && m.RemoveNode(); }, "<r> <b/></r>", true},
        {"comment after element", "<r>\r\n<a/>\r\n</r>",
         [](M& m) { return At(m, "r", "a") && m.x_AddNode(M::NODE_COMMENT, "note", 0); },
         "<r>\r\n<a/>\r\n<!--note-->\r\n</r>", true},
        {"text after element", "<r>\r\n<a/>\r\n</r>",
         [](M& m) { return At(m, "r", "a") && m.x_AddNode(M::NODE_TEXT, "x<y", 0); }, "<r>\r\n<a/>x&lt;y\r\n</r>", true},
        {"element node", "<r>\r\n<a/>\r\n</r>",
         [](M& m) { return At(m, "r", "a") && m.x_AddNode(M::NODE_ELEMENT, "e", 0); }, "<r>\r\n<a/><e/>\r\n</r>", true},
        {"processing instruction before root", "<r/>",
         [](M& m) { return m.FindElem() && m.x_AddNode(M::NODE_PI, "xml version=\"1.0\"", M::ADD_INSERT); },
         "<?xml version=\"1.0\"?>\r\n<r/>", true},
        {"cdata node with end marker refused", "<r/>",
         [](M& m) { return Into(m, "r") && m.x_AddNode(M::NODE_CDATA, "a]]>b", 0); }, "<r/>", false},
        {"lone end tag node refused", "<r/>",
         [](M& m) { return Into(m, "r") && m.x_AddNode(M::NODE_LONE_END, "x", 0); }, "<r/>", false},
        {"sub-document under main element", "<r/>",
         [](M& m) { return m.FindElem() && m.x_AddSubDoc(" <a><b/></a> ", M::ADD_CHILD); },
         "<r>\r\n<a><b/></a>\r\n</r>", true},
        {"two sibling sub-documents inserted but reported", "<r/>",
         [](M& m) { return m.FindElem() && m.x_AddSubDoc("<a/><b/>", M::ADD_CHILD); }, "<r>\r\n<a/><b/>\r\n</r>", false},
        {"plain text sub-document", "<r>\r\n<a/>\r\n<b/>\r\n</r>",
         [](M& m) { return At(m, "r", "a") && m.x_AddSubDoc("text", 0); }, "<r>\r\n<a/>text\r\n<b/>\r\n</r>", false},
        {"sub-document after element", "<r>\r\n<a/>\r\n<b/>\r\n</r>",
         [](M& m) { return At(m, "r", "a") && m.x_AddSubDoc("<n k=\"v\">1</n>", 0); },
         "<r>\r\n<a/>\r\n<n k=\"v\">1</n>\r\n<b/>\r\n</r>", true},
    };
    // A new document for each row keeps the cursor and index of one edit from reaching the next.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The length leaves out the terminator; for the rows that start from an empty document it
        // is 0.
        CMarkupSTL doc(c.before, static_cast<unsigned int>(std::strlen(c.before)));
        EXPECT_EQ(c.edit(doc), c.result);
        EXPECT_EQ(doc.m_strDocText, c.after);
        // An edit can give the right text and still leave the index wrong, which would otherwise
        // show only in a later edit. Refused edits are checked as well, since they must leave the
        // index as it was.
        EXPECT_TRUE(IndexMatchesReparse(doc));
    }
}

// Each step depends on the cursor that the step before left behind: a new element becomes the
// current one, as main or as child element, and the next one is placed relative to it.
TEST(MarkupEdit, BuildsOneElementPerLine)
{
    CMarkupSTL doc;
    ASSERT_TRUE(doc.x_AddElem("root", static_cast<const char*>(nullptr), 0));
    EXPECT_EQ(doc.m_strDocText, "<root/>\r\n");
    EXPECT_EQ(doc.x_GetTagName(doc.m_iMainElem), "root");

    // No child is current yet, so a becomes the first content, and the root's empty-element tag
    // turns into a start tag and an end tag on separate lines.
    ASSERT_TRUE(doc.x_AddElem("a", "1", M::ADD_CHILD));
    EXPECT_EQ(doc.m_strDocText, "<root>\r\n<a>1</a>\r\n</root>\r\n");
    // Child a is still current from the call before, so b lands behind it.
    ASSERT_TRUE(doc.x_AddElem("b", "x<y", M::ADD_CHILD));
    EXPECT_EQ(doc.m_strDocText, "<root>\r\n<a>1</a>\r\n<b>x&lt;y</b>\r\n</root>\r\n");
    EXPECT_EQ(doc.x_GetTagName(doc.m_iChildElem), "b");
    // ADD_INSERT places the element before the current child. That child is b, so c comes between
    // a and b and becomes the current child itself.
    ASSERT_TRUE(doc.x_AddElem("c", static_cast<const char*>(nullptr), M::ADD_CHILD | M::ADD_INSERT));
    EXPECT_EQ(doc.m_strDocText, "<root>\r\n<a>1</a>\r\n<c/>\r\n<b>x&lt;y</b>\r\n</root>\r\n");
    EXPECT_TRUE(IndexMatchesReparse(doc));
    EXPECT_TRUE(doc.IsWellFormed());

    // Into the new child, then a grandchild.
    ASSERT_TRUE(doc.IntoElem());
    // IntoElem has made c the main element, so ADD_CHILD now works one level deeper and opens c
    // for its first child. Element b and the end tag of the root move to higher offsets, which the
    // index check below covers.
    ASSERT_TRUE(doc.x_AddElem("d", 7u, M::ADD_CHILD));
    EXPECT_EQ(doc.m_strDocText, "<root>\r\n<a>1</a>\r\n<c>\r\n<d>7</d>\r\n</c>\r\n<b>x&lt;y</b>\r\n</root>\r\n");
    EXPECT_EQ(doc.x_GetPath(doc.m_iChildElem), "/root/c/d");
    EXPECT_TRUE(IndexMatchesReparse(doc));
}

TEST(MarkupEdit, TypedValuesAreDecimal)
{
    // The values sit at the edges of their types: 4294967295 would come out as -1 if it passed
    // through a signed 32-bit int, and 18446744073709551615 is the largest unsigned 64-bit number.
    // A literal 0 is an int before it is a null pointer, so it must give the text 0 and not an
    // empty element.
    const struct {
        std::function<bool(M&)> add;
        const char* text;
    } cases[] = {
        {[](M& m) { return m.x_AddElem("v", 4294967295u, 0); }, "<v>4294967295</v>\r\n"},
        {[](M& m) { return m.x_AddElem("v", -1, 0); }, "<v>-1</v>\r\n"},
        {[](M& m) { return m.x_AddElem("v", static_cast<tuint64>(18446744073709551615ull), 0); },
         "<v>18446744073709551615</v>\r\n"},
        {[](M& m) { return m.x_AddElem("v", 0, 0); }, "<v>0</v>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CMarkupSTL doc;
        EXPECT_TRUE(c.add(doc));
        EXPECT_EQ(doc.m_strDocText, c.text);
    }
}

// Where the cursor stands after a removal decides where the next search goes on, so a loop that
// finds and removes elements depends on this rule.
TEST(MarkupEdit, RemovalMovesCursorToPreviousSibling)
{
    CMarkupSTL doc("<r><a/><b/><c/></r>", 19);
    ASSERT_TRUE(At(doc, "r", "c"));
    ASSERT_TRUE(doc.RemoveElem());
    EXPECT_EQ(doc.x_GetTagName(doc.m_iMainElem), "b");
    // The cursor is on b, behind a, so this search has to reach an earlier sibling.
    ASSERT_TRUE(doc.FindElemS("a"));
    ASSERT_TRUE(doc.RemoveElem());
    // Element a was the first child, so there is no previous sibling to fall back to. Index 0 then
    // stands for the place before the first child, and the next FindElem finds b instead of
    // skipping it.
    EXPECT_EQ(doc.m_iMainElem, 0);
    EXPECT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.x_GetTagName(doc.m_iMainElem), "b");
    EXPECT_EQ(doc.m_strDocText, "<r><b/></r>");
}

// The nodes are taken away from the back. Each removal makes the node before it current, so the
// next RemoveNode needs no search: the processing instruction, the comment and the text go in turn
// until only element a is left.
TEST(MarkupEdit, NodeRemovalMakesPreviousNodeCurrent)
{
    CMarkupSTL doc("<r><a/>x<!--c--><?p?></r>", 25);
    ASSERT_TRUE(Into(doc, "r"));
    ASSERT_EQ(doc.FindNode(M::NODE_PI), M::NODE_PI);
    ASSERT_TRUE(doc.RemoveNode());
    EXPECT_EQ(doc.m_nNodeKind, M::NODE_COMMENT);
    EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), "c");
    ASSERT_TRUE(doc.RemoveNode());
    EXPECT_EQ(doc.m_nNodeKind, M::NODE_TEXT);
    ASSERT_TRUE(doc.RemoveNode());
    // Back on an element, the cursor must name its index again, so that calls which work on the
    // main element find a.
    EXPECT_EQ(doc.m_nNodeKind, M::NODE_ELEMENT);
    EXPECT_EQ(doc.x_GetTagName(doc.m_iMainElem), "a");
    EXPECT_EQ(doc.m_strDocText, "<r><a/></r>");
    EXPECT_TRUE(IndexMatchesReparse(doc));
}

TEST(MarkupEdit, RemovingTheLastLoneEndTagClearsBadData)
{
    CMarkupProbe doc(std::string("<r><a/></x></y><b/></r>"));
    ASSERT_TRUE(Into(doc, "r"));
    // The index is kept rather than a record, so each check below reads the flag as it stands at
    // that moment.
    const int root = doc.m_iParentElem;
    ASSERT_TRUE(doc.Record(root).HasFlag(M::ELEM_BADDATA));
    ASSERT_EQ(doc.FindNode(M::NODE_LONE_END), M::NODE_LONE_END);
    ASSERT_TRUE(doc.RemoveNode());
    EXPECT_TRUE(doc.Record(root).HasFlag(M::ELEM_BADDATA)); // </y> is still there
    // The removal made an earlier node current, so this search runs forward from there and meets
    // the second lone end tag.
    ASSERT_EQ(doc.FindNode(M::NODE_LONE_END), M::NODE_LONE_END);
    ASSERT_TRUE(doc.RemoveNode());
    // The flag goes with the last lone end tag and not with the first, so a removal has to look at
    // what is left in the parent before it clears it.
    EXPECT_FALSE(doc.Record(root).HasFlag(M::ELEM_BADDATA));
    EXPECT_EQ(doc.m_strDocText, "<r><a/><b/></r>");
}

// A text that ends in an unterminated node: an element added after that node lies, for the
// tokenizer, inside it. Removing or rewriting the node must leave the element alone.
TEST(MarkupEdit, UnterminatedNodeNeverSwallowsALaterElement)
{
    // The edits remove the node, empty it, or put something in front of it. In each row element n
    // must come out whole, although a tokenizer that reads on from the open comment would take n
    // for part of it.
    const struct {
        const char* name;
        std::function<bool(M&)> edit;
        const char* after;
    } cases[] = {
        {"remove the node", [](M& m) { return m.RemoveNode(); }, "<r/><n>1</n>\r\n"},
        {"rewrite the node", [](M& m) { return m.x_SetData(m.m_iMainElem, "", 0); }, "<r/><n>1</n>\r\n"},
        {"add before the node", [](M& m) { return m.x_AddElem("b", "2", M::ADD_INSERT | M::ADD_NOLINES); },
         "<r/><b>2</b><!-- open<n>1</n>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMarkupProbe doc(std::string("<r/><!-- open"));
        // The offset in the message is 4 because the root takes up the first four characters.
        EXPECT_EQ(doc.m_strResult, "Comment at offset 4 unterminated");
        ASSERT_TRUE(doc.FindElem("r"));
        ASSERT_EQ(doc.FindNode(), M::NODE_ERROR);
        ASSERT_TRUE(doc.x_AddElem("n", "1", 0));
        // The cursor leaves the new element below, so its index is kept to find its record after
        // the edit.
        const int added = doc.m_iMainElem;
        ASSERT_EQ(doc.m_strDocText, "<r/><!-- open<n>1</n>\r\n");

        // Back on the node: it ends where the indexed element starts.
        ASSERT_TRUE(doc.FindElemS("r"));
        ASSERT_EQ(doc.FindNode(), M::NODE_ERROR);
        EXPECT_EQ(doc.m_nNodeStart, 4);
        // Nine characters, the open comment alone. Without the limit at the next indexed element
        // the node would run to the end of the text, and removing it would take n away too.
        EXPECT_EQ(doc.m_nNodeLen, 9);
        EXPECT_EQ(doc.GetTagName(), "");
        c.edit(doc);
        EXPECT_EQ(doc.m_strDocText, c.after);
        // The record's offset must have followed the edit. Element n starts at 13; it moves to 4
        // when the node is removed or emptied, and to 21 when the eight characters of b go in
        // before the node.
        const CMarkupSTL::ElemRecord& n = doc.Record(added);
        ASSERT_GE(n.nOffset, 0);
        EXPECT_EQ(doc.m_strDocText.compare(static_cast<size_t>(n.nOffset), 8, "<n>1</n>"), 0);
        EXPECT_EQ(doc.x_GetData(added), "1");
        // Walking by nodes from r must still arrive at an element, so the chain of siblings is
        // checked as well as the offset.
        ASSERT_TRUE(doc.FindElemS("r"));
        EXPECT_EQ(doc.FindNode(M::NODE_ELEMENT), M::NODE_ELEMENT);
    }
}

// The same inside an element: the unterminated node ends at its parent's end tag.
TEST(MarkupEdit, UnterminatedNodeEndsAtItsParentsEndTag)
{
    CMarkupSTL doc("<r/>", 4);
    ASSERT_TRUE(doc.FindElem("r"));
    // False because the new content does not parse, yet the text is put in and r is opened up to
    // hold it.
    EXPECT_FALSE(doc.x_SetElemContent("<!-- open"));
    ASSERT_EQ(doc.m_strDocText, "<r><!-- open</r>");
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_EQ(doc.FindNode(), M::NODE_ERROR);
    // The same nine characters as above, but here it is the parent's end tag that stops the node.
    EXPECT_EQ(doc.m_nNodeLen, 9);
    // Zero means that no node follows: the end tag of r is not taken for one.
    EXPECT_EQ(doc.FindNode(), 0);
    // The search that found nothing has left the unterminated node current, so this is the node
    // that goes.
    ASSERT_TRUE(doc.RemoveNode());
    EXPECT_EQ(doc.m_strDocText, "<r></r>");
    EXPECT_TRUE(IndexMatchesReparse(doc));
}

// A node kind without markup adds an empty node; reading its name must stay inside the text.
TEST(MarkupEdit, EmptyNodeAtTheEndHasNoName)
{
    CMarkupSTL doc("<r/>", 4);
    ASSERT_TRUE(doc.FindElem());
    // The call succeeds although it has no text to write, and the empty node becomes current.
    // There is then no character of its own from which a name could be read.
    ASSERT_TRUE(doc.x_AddNode(M::NODE_DOCTYPE, "", 0));
    EXPECT_EQ(doc.m_nNodeKind, M::NODE_DOCTYPE);
    EXPECT_EQ(doc.GetTagName(), "");
    EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), "");
}

// The records of an inserted sub-document come from a parse of their own, so the links up to the
// old parent and down to the new children have to be right for the cursor to walk through them.
TEST(MarkupEdit, SubDocumentRecordsAreLinked)
{
    CMarkupSTL doc("<r/>", 4);
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.x_AddSubDoc("<a><b>1</b></a>", M::ADD_CHILD));
    // After the insertion the root of the sub-document is the current child.
    EXPECT_EQ(doc.x_GetTagName(doc.m_iChildElem), "a");
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindChildElem("b"));
    EXPECT_EQ(doc.x_GetData(doc.m_iChildElem), "1");
    // The path is built from the parents, so it proves that a hangs below r and b below a.
    EXPECT_EQ(doc.x_GetPath(doc.m_iChildElem), "/r/a/b");
}

TEST(MarkupEdit, SavedPositionsFollowEditsAndDropRemovedElements)
{
    // The length must match the text: four empty or closing tags of four characters and the start
    // tag of three make 19.
    CMarkupSTL doc("<r><a/><b/><c/></r>", 19);
    ASSERT_TRUE(At(doc, "r", "b"));
    ASSERT_TRUE(doc.SavePos("b"));
    ASSERT_TRUE(doc.FindElem("c"));
    ASSERT_TRUE(doc.SavePos("c"));
    doc.OutOfElem();
    ASSERT_TRUE(doc.FindElemS("r"));
    ASSERT_TRUE(doc.FindChildElem("a"));
    // A position holds the child element as well as the main one; here that is a below r.
    ASSERT_TRUE(doc.SavePos("child a"));
    // Names in one slot: the sums of their bytes agree modulo 7.
    const char* sameSlot[] = {"h", "o", "v", "}", "a\x07", "\x01g", "\x02f", "\x03e", "\x04\x64", "\x05\x63", "\x06\x62"};
    // These are saved at the same place as "child a". A name that pushed another out of its slot
    // would make a restore below fail.
    for (const char* name : sameSlot)
        ASSERT_TRUE(doc.SavePos(name)) << name;

    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElemS("a"));
    // The new element goes in before a, so a, b and c move to higher offsets, and the positions
    // saved before this edit have to lead to them all the same.
    ASSERT_TRUE(doc.x_AddElem("n", "new", M::ADD_INSERT));
    // A null name is refused by both calls, and an unknown one by RestorePos.
    EXPECT_FALSE(doc.SavePos(nullptr));
    EXPECT_FALSE(doc.RestorePos(nullptr));
    EXPECT_FALSE(doc.RestorePos("missing"));

    ASSERT_TRUE(doc.RestorePos("c"));
    EXPECT_EQ(doc.x_GetTagName(doc.m_iMainElem), "c");
    // Restoring brings back both levels, so r is the main element again and a its current child.
    ASSERT_TRUE(doc.RestorePos("child a"));
    EXPECT_EQ(doc.x_GetTagName(doc.m_iMainElem), "r");
    EXPECT_EQ(doc.x_GetTagName(doc.m_iChildElem), "a");
    for (const char* name : sameSlot) {
        ASSERT_TRUE(doc.RestorePos(name)) << name;
        EXPECT_EQ(doc.x_GetTagName(doc.m_iChildElem), "a");
    }

    ASSERT_TRUE(doc.RestorePos("b"));
    ASSERT_TRUE(doc.RemoveElem());
    // The position of b goes with the element, while those of c and of a stay usable. Otherwise a
    // restore could set the cursor on a record that is no longer in the document.
    EXPECT_FALSE(doc.RestorePos("b"));
    EXPECT_TRUE(doc.RestorePos("c"));
    EXPECT_TRUE(doc.RestorePos("h"));
    // Saving over a name moves it.
    ASSERT_TRUE(doc.RestorePos("c"));
    // Until now this name led to child a. Saving again must replace that position, not add a
    // second one that a restore might miss.
    ASSERT_TRUE(doc.SavePos("h"));
    ASSERT_TRUE(doc.RestorePos("h"));
    EXPECT_EQ(doc.x_GetTagName(doc.m_iMainElem), "c");
    // A new parse drops them all.
    doc.SetDoc(doc.m_strDocText.c_str());
    // The text parsed was the document's own and still holds c, so it is the parse that drops the
    // position and not a missing element.
    EXPECT_FALSE(doc.RestorePos("c"));
}

class MarkupFile : public testing::Test
{
protected:
    // Files go to the build directory under a common prefix, so the source tree stays untouched. A
    // name with a slash in it, such as missing/none.xml, leads into a directory that these tests
    // do not create.
    std::string Path(const char* name) { return std::string(QV_TEST_BINARY_DIR) + "/xml_markup_" + name; }
    static std::string ReadAll(const std::string& path)
    {
        // Binary mode keeps the line breaks as they are stored, so the comparison with the
        // document text is one of bytes.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(MarkupFile, LoadAndSaveRawBytes)
{
    const std::string path = Path("a.xml");
    {
        // The inner block ends the stream's life, which writes out and closes the file before Load
        // opens it.
        std::ofstream out(path, std::ios::binary);
        out << "<a/>";
    }
    CMarkupSTL doc;
    ASSERT_TRUE(doc.Load(path.c_str()));
    EXPECT_EQ(doc.m_strResult, "4 bytes");

    const std::string problem = Path("b.xml");
    {
        std::ofstream out(problem, std::ios::binary);
        out << "<a/><b/>";
    }
    // The bytes were read, but two roots are no proper document. The result text therefore holds
    // both the size and the problem, while the return value reports the problem.
    EXPECT_FALSE(doc.Load(problem.c_str()));
    EXPECT_EQ(doc.m_strResult, "8 bytes, Root element has sibling");

    // Names and text outside ASCII and both line breaks have to come back from the file unchanged.
    ASSERT_TRUE(doc.SetDoc("<r>\r\n<\xE4\xB8\xAD>\xE6\x96\x87</\xE4\xB8\xAD>\r\n</r>\r\n"));
    const std::string saved = Path("c.xml");
    ASSERT_TRUE(doc.Save(saved.c_str()));
    // The count is in bytes, so each of the Chinese characters adds three.
    EXPECT_EQ(doc.m_strResult, std::to_string(doc.m_strDocText.size()) + " bytes");
    EXPECT_EQ(ReadAll(saved), doc.m_strDocText);

    std::string text;
    std::string result;
    // An arbitrary start value, so that any write to the flags would show.
    int flags = 0x55;
    ASSERT_TRUE(CMarkupSTL::ReadTextFile(saved.c_str(), text, &result, &flags));
    EXPECT_EQ(text, doc.m_strDocText);
    EXPECT_EQ(flags, 0x55);
    // An empty text must cut the file to length zero and not leave the old content. The null
    // pointers show that the result and the flags may be left out.
    ASSERT_TRUE(CMarkupSTL::WriteTextFile(saved.c_str(), std::string(), nullptr, nullptr));
    EXPECT_EQ(ReadAll(saved), "");
    std::remove(path.c_str());
    std::remove(problem.c_str());
    std::remove(saved.c_str());
}

TEST_F(MarkupFile, FailuresKeepTheDocumentAndReportTheSystemError)
{
    CMarkupSTL doc("<keep/>", 7);
    // The directory does not exist, so reading and writing both fail with ENOENT, and the expected
    // message can be taken from strerror.
    const std::string missing = Path("missing/none.xml");
    EXPECT_FALSE(doc.Load(missing.c_str()));
    EXPECT_EQ(doc.m_strResult, std::strerror(ENOENT));
    // A failed Load must not touch the document, neither its text nor, as the search below shows,
    // the index that belongs to it.
    EXPECT_EQ(doc.m_strDocText, "<keep/>");
    EXPECT_TRUE(doc.FindElem("keep"));
    EXPECT_FALSE(doc.Save(missing.c_str()));
    EXPECT_EQ(doc.m_strResult, std::strerror(ENOENT));
}

} // namespace
