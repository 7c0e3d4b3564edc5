// Parsing of the markup document: messages, well-formedness and the element index.
#include <gtest/gtest.h>

#include "MarkupTestUtil.h"

namespace {

// The text is a std::string because two rows are put together while the test runs. The message is
// compared whole with m_strResult and is empty for the well-formed rows.
struct ParseCase {
    const char* name;
    std::string text;
    std::string message;
    bool wellFormed;
};

TEST(MarkupParse, MessagesAndWellFormedness)
{
    // The root tag takes 3 characters and the long start tag 1102, so the long end tag begins at
    // offset 1105. The expected message names 1105 and not 3, so the row needs a start tag limit
    // that lets 1102 characters through and an end tag limit that refuses 1103.
    const std::string longName(1100, 'n');
    // Offsets count from zero. A mismatched end tag is reported at its slash, so the one starting
    // at 6 gives 7, while a lone end tag is reported at its angle bracket. The "nothing ended" row
    // gets the sibling message because an unended element hands its children to its own parent,
    // which makes b a second root.
    const ParseCase cases[] = {
        {"empty", "", "Empty document", false},
        {"single root", "<a>x</a>", "", true},
        {"declaration and root", "<?xml version=\"1.0\"?>\r\n<a b=\"1\"/>\r\n", "", true},
        {"doctype with inner declaration", "<!DOCTYPE a [<!ENTITY x \"a>b\">]><a/>", "", true},
        {"greater-than in text and quoted attribute", "<r a='>'>a > b</r>", "", true},
        {"white space only", "  \r\n", "No root element", false},
        {"text only", "hello", "No root element", false},
        {"two roots", "<a/><b/>", "Root element has sibling", false},
        {"mismatched end tag", "<a><b></a>", "End tag 'a' at offset 7 does not match start tag 'b' at offset 3", false},
        {"nothing ended", "<a><b>", "Root element has sibling", false},
        {"child not ended", "<r><a><c/></r>", "End tag 'r' at offset 11 does not match start tag 'a' at offset 3", false},
        {"lone end tag", "<a></b></a>", "No start tag for end tag 'b' at offset 3", false},
        {"lone end tag deeper", "<r><a></b></a></r>", "No start tag for end tag 'b' at offset 6", false},
        {"bad tag name", "<r><1/></r>", "Incorrect tag name character at offset 3", false},
        {"bad bang tag", "<r><!x></r>", "Incorrect ! tag at offset 3", false},
        {"bad comment tag", "<r><!-x></r>", "Incorrect comment tag at offset 3", false},
        {"bad bracket tag", "<r><![x></r>", "Incorrect tag at offset 3", false},
        {"comment unterminated", "<r><!-- x", "Comment at offset 3 unterminated", false},
        {"cdata unterminated", "<r><![CDATA[x", "CDATA Section at offset 3 unterminated", false},
        {"pi unterminated", "<r><?pi x", "Processing instruction at offset 3 unterminated", false},
        {"end tag unterminated", "<r></r", "Element end tag at offset 3 unterminated", false},
        {"start tag unterminated", "<r><a", "Element tag at offset 3 unterminated", false},
        {"doctype unterminated", "<r/><!DOCTYPE r", "Doctype at offset 4 unterminated", false},
        {"lone angle bracket", "<r/><", "tag at offset 4 unterminated", false},
        {"bad root only", "<1a/>", "No root element", false},
        // Tags the index fields cannot hold are refused, never stored cut.
        {"end tag too long", "<r><" + longName + "></" + longName + "></r>",
         "Element end tag at offset 1105 too long", false},
        {"start tag too long", "<r><a x=\"" + std::string(CMarkupSTL::MAX_START_TAG_LEN, 'v') + "\"/></r>",
         "Element tag at offset 3 too long", false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMarkupSTL doc(c.text.c_str(), static_cast<unsigned int>(c.text.size()));
        EXPECT_EQ(doc.m_strResult, c.message);
        EXPECT_EQ(doc.IsWellFormed(), c.wellFormed);
        // SetDoc gives the same answer on an existing document.
        CMarkupSTL again("<old/>", 6);
        // The object already holds a well-formed document of six characters, so a message or an
        // index left over from it would show here.
        EXPECT_EQ(again.SetDoc(c.text.c_str(), static_cast<unsigned int>(c.text.size())), c.wellFormed);
        EXPECT_EQ(again.m_strResult, c.message);
    }
}

TEST(MarkupParse, EmptyConstructorAndNullText)
{
    CMarkupSTL doc;
    EXPECT_TRUE(doc.m_strDocText.empty());
    EXPECT_EQ(doc.m_strResult, "Empty document");
    EXPECT_FALSE(doc.IsWellFormed());
    // Null text counts as empty text: the call returns false and leaves the same message as the
    // default constructor.
    EXPECT_FALSE(doc.SetDoc(nullptr));
    EXPECT_EQ(doc.m_strResult, "Empty document");
}

TEST(MarkupParse, UnendedElementsKeepTheirChildrenAsSiblings)
{
    // The end tag of r comes while a is still open. The parser then marks a as unended and moves c
    // and d up beside it, in document order.
    CMarkupProbe doc(std::string("<r><a><c/><d/></r>"));
    ASSERT_TRUE(doc.FindElem("r"));
    ASSERT_TRUE(doc.IntoElem());
    const char* expected[] = {"a", "c", "d"};
    for (const char* name : expected) {
        ASSERT_TRUE(doc.FindElem()) << name;
        EXPECT_EQ(doc.x_GetTagName(doc.m_iMainElem), name);
    }
    EXPECT_FALSE(doc.FindElem());
    // The cursor is still on d after the failed search, so going back to a takes FindElemS, which
    // starts from the first child.
    doc.FindElemS("a");
    const CMarkupSTL::ElemRecord& a = doc.Record(doc.m_iMainElem);
    EXPECT_TRUE(a.HasFlag(CMarkupSTL::ELEM_UNENDED));
    // An unended element covers just its start tag, three characters here. Index 0 is the document
    // node, so in a link such as iFirstChild it can stand for no record.
    EXPECT_EQ(a.nMarkupLen, 3);
    EXPECT_EQ(a.EndTagLen(), 0);
    EXPECT_EQ(a.iFirstChild, 0);
    // r still closes at its own end tag.
    doc.OutOfElem();
    EXPECT_EQ(doc.x_GetSubDoc(doc.m_iMainElem), doc.m_strDocText);
}

TEST(MarkupParse, BadNodesMarkTheirParent)
{
    // The lone end tag of b lies directly in a, so a gets ELEM_BADDATA and its sibling c does not.
    // The document record carries ELEM_BADFORM for the text as a whole.
    CMarkupProbe doc(std::string("<r><a></b></a><c/></r>"));
    doc.FindElem("r");
    doc.IntoElem();
    doc.FindElem("a");
    EXPECT_TRUE(doc.Record(doc.m_iMainElem).HasFlag(CMarkupSTL::ELEM_BADDATA));
    doc.FindElem("c");
    EXPECT_FALSE(doc.Record(doc.m_iMainElem).HasFlag(CMarkupSTL::ELEM_BADDATA));
    EXPECT_TRUE(doc.Record(0).HasFlag(CMarkupSTL::ELEM_BADFORM));
}

TEST(MarkupParse, LongestNamesThatFitAreKeptAndEditsThatWouldNotFitAreRefused)
{
    // The brackets and the slash take three characters, so the end tag for this name is exactly
    // MAX_END_TAG_LEN long.
    const std::string fits(CMarkupSTL::MAX_END_TAG_LEN - 3, 'n');
    std::string text = "<r><" + fits + ">v</" + fits + "></r>";
    CMarkupSTL doc(text.c_str(), static_cast<unsigned int>(text.size()));
    EXPECT_TRUE(doc.IsWellFormed()) << doc.m_strResult;
    doc.FindElem();
    doc.IntoElem();
    ASSERT_TRUE(doc.FindElem(fits.c_str()));
    EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), "v");

    // An empty-element tag whose end tag could not be recorded takes no content.
    const std::string tooLong = fits + "x";
    // With one more character the end tag would be MAX_END_TAG_LEN + 1 long. The empty-element tag
    // still parses, but content would split it into a start tag and that end tag.
    text = "<r><" + tooLong + "/></r>";
    CMarkupSTL empty(text.c_str(), static_cast<unsigned int>(text.size()));
    ASSERT_TRUE(empty.IsWellFormed());
    empty.FindElem();
    empty.IntoElem();
    ASSERT_TRUE(empty.FindElem());
    EXPECT_FALSE(empty.x_AddElem("c", "1", CMarkupSTL::ADD_CHILD));
    EXPECT_FALSE(empty.x_SetData(empty.m_iMainElem, "1", 0));
    // Either refusal will do: IntoElem fails, or it succeeds and the add inside fails. The text
    // comparison below then shows that no attempt left a partial edit.
    EXPECT_FALSE(empty.IntoElem() && empty.x_AddElem("c", "1", 0));
    EXPECT_EQ(empty.m_strDocText, text);
    EXPECT_FALSE(CMarkupSTL().x_AddElem(tooLong.c_str(), "1", 0));
}

TEST(MarkupParse, NameMatchStopsAtPathCharacters)
{
    // A bracket, slash or equals sign ends the name looked for, so a path step can be passed with
    // the rest of the path still attached. Otherwise the names must agree in case and length:
    // items does not match item, nor the other way round.
    const struct {
        const char* token;
        const char* name;
        bool match;
    } cases[] = {
        {"item", "item", true},   {"item", "item[2]", true}, {"item", "item/sub", true},
        {"item", "item=x", true}, {"item", "ITEM", false},    {"item", "items", false},
        {"items", "item", false}, {"item>", "item", true},   {"it", "item", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.token) + " vs " + c.name);
        EXPECT_EQ(CMarkupProbe::Match(c.token, c.name), c.match);
    }
}

TEST(MarkupParse, CopiesAreIndependent)
{
    CMarkupSTL doc("<r><a>1</a></r>", 15);
    doc.FindElem();
    doc.IntoElem();
    doc.FindElem("a");
    // Saved before the copy is made, so the later RestorePos on the copy shows that saved
    // positions are copied too.
    doc.SavePos("here");
    CMarkupSTL copy(doc);
    EXPECT_EQ(copy.m_iMainElem, doc.m_iMainElem);
    EXPECT_TRUE(copy.x_SetData(copy.m_iMainElem, "2", 0));
    EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), "1");
    EXPECT_EQ(copy.x_GetData(copy.m_iMainElem), "2");
    // These two moves take the copy's cursor out to r, which gives RestorePos a change to undo.
    copy.FindElemS(nullptr);
    copy.OutOfElem();
    EXPECT_TRUE(copy.RestorePos("here"));
    EXPECT_EQ(copy.x_GetTagName(copy.m_iMainElem), "a");

    CMarkupSTL assigned;
    assigned = copy;
    EXPECT_EQ(assigned.m_strDocText, copy.m_strDocText);
    EXPECT_TRUE(IndexMatchesReparse(assigned));
}

TEST(MarkupParse, LargeDocumentsSpanSeveralIndexSegments)
{
    std::string text = "<r>";
    const int count = 70000;
    for (int i = 0; i < count; ++i)
        text += "<i/>";
    text += "</r>";
    CMarkupProbe doc(text);
    ASSERT_TRUE(doc.IsWellFormed());
    doc.FindElem();
    doc.IntoElem();
    int seen = 0;
    while (doc.FindElem("i"))
        ++seen;
    EXPECT_EQ(seen, count);
    // The last i element and the end tag of r take four characters each, so that element starts
    // eight before the end. The cursor is still on it because a failed FindElem does not move.
    EXPECT_EQ(doc.Record(doc.m_iMainElem).nOffset, static_cast<int>(text.size()) - 8);
    // Growing by edits crosses segment boundaries without moving full segments' records.
    EXPECT_TRUE(doc.x_AddElem("last", "1", 0));
    // The document, r, the i elements and the new one make count + 3 records numbered from 0, so
    // count + 3 is the next free index.
    EXPECT_EQ(doc.FirstUnused(), count + 3);
    EXPECT_TRUE(IndexMatchesReparse(doc));
}

} // namespace
