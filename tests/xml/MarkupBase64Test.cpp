// Base64 content and the UTF-8 helpers of the markup document.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "MarkupTestUtil.h"

namespace {

using Coder = CMarkupSTL::CBase64Coder;

// The encoder works in place and is given no length, so the text is copied to the front of a
// zeroed buffer that also has room for the longer result. Six bytes get 16, of which 8 characters
// and the terminator are used.
std::string Encode(const std::string& text)
{
    std::vector<char> buffer(4 * text.size() / 3 + 8, '\0');
    std::memcpy(buffer.data(), text.data(), text.size());
    Coder::b64encode(buffer.data());
    return buffer.data();
}

std::string Decode(const std::string& text, int outputSize = -1)
{
    // Decoded text is shorter than its Base64 form, so the default size is enough. The X filling
    // makes a missing terminator show up in the check below.
    std::vector<char> buffer(outputSize < 0 ? text.size() + 1 : static_cast<size_t>(outputSize), 'X');
    int n = Coder::base64decone(text.c_str(), buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(buffer[static_cast<size_t>(n)], '\0');
    return std::string(buffer.data(), static_cast<size_t>(n));
}

TEST(MarkupBase64, AgreesWithPythonBase64)
{
    auto rows = ReadHexTable("base64.txt");
    // Without this an empty or cut-short table would pass with nothing tested.
    ASSERT_GE(rows.size(), 10u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[1]);
        EXPECT_EQ(Encode(row[0]), row[1]);
        EXPECT_EQ(Decode(row[1]), row[0]);
        // Line breaks and blanks inside the text are skipped.
        std::string split;
        // Puts a line break and a blank before every fourth character except the first: Zm9vYmFy
        // is split between Zm9v and YmFy.
        for (size_t i = 0; i < row[1].size(); ++i)
            split += (i && i % 4 == 0 ? "\r\n " : "") + row[1].substr(i, 1);
        EXPECT_EQ(Decode(split), row[0]);
    }
}

TEST(MarkupBase64, DecodingStopsAtPaddingAndSkipsForeignBytes)
{
    // YmFy would decode to bar, so the result shows that nothing behind the padding is read.
    EXPECT_EQ(Decode("Zm9v=YmFy"), "foo");
    EXPECT_EQ(Decode("Zm\x80\xFF" "9v"), "foo");
    EXPECT_EQ(Decode(""), "");
    // Two characters carry 12 bits, enough for one byte even without padding.
    EXPECT_EQ(Decode("Zg"), "f");
    // The output size bounds what is written.
    EXPECT_EQ(Decode("Zm9vYmFy", 4), "foo");
    // A size of 1 leaves room for the terminator alone.
    EXPECT_EQ(Decode("Zm9vYmFy", 1), "");
    EXPECT_EQ(Coder::base64decone("Zm9v", nullptr, 10), 0);
    EXPECT_EQ(Coder::encode(0), 'A');
    EXPECT_EQ(Coder::encode(63), '/');
    // Values outside 0 to 63 give the last character of the alphabet instead of reading beside it.
    EXPECT_EQ(Coder::encode(64), '/');
    EXPECT_EQ(Coder::encode(-1), '/');
}

TEST(MarkupBase64, ElementsAndAttributes)
{
    CMarkupSTL doc("<r/>", 4);
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.SetAttribBase64("name", "\xE4\xB8\xAD<&>"));
    EXPECT_EQ(doc.GetAttribBase64("name"), "\xE4\xB8\xAD<&>");
    EXPECT_EQ(doc.GetAttribBase64("missing"), "");
    ASSERT_TRUE(doc.AddElemBase64("pwd", "foobar", CMarkupSTL::ADD_CDATA));
    // The new element follows r because r is the main element, and its value stands there as plain
    // Base64 text although ADD_CDATA was passed.
    EXPECT_EQ(doc.m_strDocText, "<r name=\"5LitPCY+\"/><pwd>Zm9vYmFy</pwd>\r\n");
    ASSERT_TRUE(doc.SetDataBase64("fo", 0));
    // x_GetData shows the stored characters, GetDataBase64 the decoded bytes.
    EXPECT_EQ(doc.x_GetData(doc.m_iMainElem), "Zm8=");
    EXPECT_EQ(doc.GetDataBase64(), "fo");
    ASSERT_TRUE(doc.SetDataBase64("", 0));
    EXPECT_EQ(doc.GetDataBase64(), "");
}

TEST(MarkupBase64, Utf8Sequences)
{
    // A size of 0 marks bytes that form no sequence, with code point 0. The empty string has size
    // 1, since its terminator counts as a character. For E4 B8 AD the payload bits are 4, 0x38 and
    // 0x2D, which join to 0x4E2D.
    const struct {
        const char* bytes;
        int size;
        unsigned int codePoint;
    } cases[] = {
        {"a", 1, 'a'},
        {"\xC3\xA9", 2, 0xE9},
        {"\xE4\xB8\xAD", 3, 0x4E2D},
        {"\xF0\x9F\x98\x80", 4, 0x1F600},
        {"\xF8\x88\x80\x80\x80", 5, 0x200000},
        {"\xFC\x84\x80\x80\x80\x80", 6, 0x4000000},
        {"\x80", 0, 0},
        // Cut short by the end of the input: nothing is read past it.
        {"\xE4\xB8", 0, 0},
        {"\xF0", 0, 0},
        {"", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<char> exact(c.bytes, c.bytes + std::strlen(c.bytes) + 1); // no slack for ASan
        // The odd start value proves that the code point is also written when nothing could be
        // read.
        unsigned int cp = 12345;
        EXPECT_EQ(Coder::utf_8_get_code_point(exact.data(), cp), c.size);
        EXPECT_EQ(cp, c.codePoint);
        EXPECT_EQ(Coder::utf_8_code_point(exact.data()), c.codePoint);
    }
    // Both ends of each range of lead bytes; 0x80 to 0xBF can only continue a sequence.
    const struct {
        unsigned char lead;
        int size;
    } sizes[] = {{0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 2}, {0xDF, 2}, {0xE0, 3},
                 {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 5}, {0xFB, 5}, {0xFC, 6}, {0xFF, 6}};
    for (const auto& s : sizes)
        EXPECT_EQ(Coder::utf_8_encoded_size(s.lead), s.size) << int(s.lead);
}

TEST(MarkupBase64, Utf8AsReferencesWithinTheOutputSize)
{
    // The function appends, so the text already in the buffer must survive.
    char out[64] = "x:";
    ASSERT_EQ(Coder::utf_8_uri_encoded(out, sizeof(out), "a\xE4\xB8\xAD\xF0\x9F\x98\x80", "&#", ";"), out);
    EXPECT_STREQ(out, "x:a&#20013;&#128512;");

    // A stray continuation byte and a cut-short sequence add nothing.
    char tail[32] = "";
    ASSERT_NE(Coder::utf_8_uri_encoded(tail, sizeof(tail), "b\x80" "c\xE4\xB8", "[", "]"), nullptr);
    EXPECT_STREQ(tail, "bc");

    // A piece that does not fit is refused; what was written before stays terminated.
    char small[8];
    std::memset(small, 'Z', sizeof(small));
    small[0] = '\0';
    // The reference needs 8 characters, and with ab and the terminator that makes 11 for a buffer
    // of 8.
    EXPECT_EQ(Coder::utf_8_uri_encoded(small, sizeof(small), "ab\xE4\xB8\xAD", "&#", ";"), nullptr);
    EXPECT_STREQ(small, "ab");
    EXPECT_EQ(small[7], 'Z');
    // No terminator within the size means there is no place to append, so the call must refuse.
    char full[3] = {'a', 'b', 'c'};
    EXPECT_EQ(Coder::utf_8_uri_encoded(full, sizeof(full), "d", "", ""), nullptr);
}

TEST(MarkupBase64, DecimalDigits)
{
    char buffer[16] = {0};
    int pos = 2, quotient = 0;
    // Digits go in from pos, which ends behind the last one; quotient is left as the number
    // without its last digit.
    Coder::doNumConvert(4096, buffer, sizeof(buffer), pos, quotient);
    EXPECT_EQ(std::string(buffer + 2, 4), "4096");
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(quotient, 409);
    char tiny[3] = {0, 0, 0};
    pos = 0;
    // Digits are written from the front and stop at the size, with no terminator added.
    Coder::doNumConvert(123456, tiny, sizeof(tiny), pos, quotient);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(std::string(tiny, 3), "123");

    EXPECT_STREQ(Coder::numStr(1234.99, buffer, sizeof(buffer)), "1234");
    EXPECT_STREQ(Coder::numStr(0.5, buffer, sizeof(buffer)), "0");
    // This is 2 to the power of 32, one more than 32 bits can hold.
    EXPECT_STREQ(Coder::numStr(4294967296.0, buffer, sizeof(buffer)), "4294967296");
    Coder::convertToString(123456789.0, buffer, 5);
    EXPECT_STREQ(buffer, "1234");
}

} // namespace
