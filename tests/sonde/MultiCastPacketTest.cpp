/*
 * Checks the helpers that build, accept, compare and print the 140-byte multicast record, down to
 * single bytes. Builders are run on a record and the result is compared with bytes assembled by
 * hand, so the tests pin offsets and cleared gaps as well as values. The text, acceptance and
 * comparison tests run tables of cases, and SCOPED_TRACE names the failing row. The tests share no
 * changeable state and can run in any order.
 */
#include "CMultiCastPacket.h"
#include "SondeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Copies an object's storage byte for byte, so one EXPECT_EQ covers the whole record, including
// ranges that have no named field in the test.
std::vector<unsigned char> Raw(const void* data, std::size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

TEST(MultiCastPacket, SearchRequestIsMagicVersionCommandAndZeros)
{
    MultiCastInfo request;
    // A byte that MakeSearchRequest left unwritten would keep 0xAB and differ from the expected
    // zeros.
    std::memset(&request, 0xAB, sizeof(request));
    CMultiCastPacket::MakeSearchRequest(request);

    // The length matters too: vectors of unequal size compare as different, so this also pins
    // sizeof(MultiCastInfo) to 140.
    std::vector<unsigned char> expected(140, 0);
    // Bytes 0 to 3 are the letters MHED, 4 to 7 the protocol version, and the command starts at 8:
    // 1 here, 2 in an answer.
    const unsigned char head[12] = {0x4D, 0x48, 0x45, 0x44, 0x04, 0x00,
                                    0x01, 0x00, 0x01, 0x00, 0x00, 0x00};
    std::memcpy(expected.data(), head, sizeof(head));
    EXPECT_EQ(Raw(&request, sizeof(request)), expected);
}

TEST(MultiCastPacket, AnswerCarriesEverySourceFieldAtItsOffset)
{
    // Every source byte distinct and non-zero, so a field copied from or to the wrong place
    // shows up.
    unsigned char source[70];
    for (int i = 0; i < 70; ++i)
        source[i] = static_cast<unsigned char>(i + 1);
    // Five bytes include the NUL. Source bytes 5 to 19 keep the values 6 to 20 behind it, so a
    // name copy that ignored the NUL would carry them into the answer.
    std::memcpy(source, "eth1", 5);
    MultiCastSourceInfo record;
    std::memcpy(&record, source, sizeof(record));

    MultiCastInfo answer;
    std::memset(&answer, 0xEE, sizeof(answer));
    CMultiCastPacket::MakeAnswer(record, answer);
    const std::vector<unsigned char> bytes = Raw(&answer, sizeof(answer));

    std::vector<unsigned char> expected(140, 0);
    const unsigned char head[12] = {'M', 'H', 'E', 'D', 0x04, 0x00, 0x01, 0x00, 0x02, 0, 0, 0};
    std::memcpy(expected.data(), head, sizeof(head));
    struct Field {
        const char* name;
        int sourceOffset;
        int size;
        int answerOffset;
    };
    // The source ranges follow one another without a gap from 0 to 69, while the answer ranges are
    // scattered. For example, the MAC is source bytes 20 to 25, holding 21 to 26, and must turn up
    // at answer bytes 32 to 37. Values are expected in the same byte order on both sides.
    const Field fields[] = {
        {"interface name", 0, 20, 12}, {"MAC", 20, 6, 32},      {"address", 26, 4, 40},
        {"mask", 30, 4, 44},           {"gateway", 34, 4, 48},  {"DNS 1", 38, 4, 112},
        {"DNS 2", 42, 4, 116},         {"device kind", 46, 4, 64}, {"port", 50, 2, 38},
        {"carried B", 52, 2, 60},      {"firmware", 54, 4, 52}, {"carried A", 58, 4, 56},
        {"carried C", 62, 4, 72},      {"carried D", 66, 4, 80},
    };
    for (const Field& field : fields)
        std::memcpy(&expected[field.answerOffset], &source[field.sourceOffset], field.size);
    // The name stops at its NUL; the rest of the field is zero.
    std::memset(&expected[12], 0, 20);
    std::memcpy(&expected[12], "eth1", 4);

    // Checking field by field first makes a failure name the field that is wrong.
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        EXPECT_TRUE(std::equal(bytes.begin() + field.answerOffset,
                               bytes.begin() + field.answerOffset + field.size,
                               expected.begin() + field.answerOffset));
    }
    // This adds the bytes outside the table, such as 62 to 63 and 84 to 111, which have to be
    // zero.
    EXPECT_EQ(bytes, expected);
}

TEST(MultiCastPacket, AnswerNameIsCutToNineteenCharactersAndEnds)
{
    struct Case {
        const char* source;  // up to 20 bytes, copied without its NUL when it has 20 or more
        const char* expected;
    };
    const Case cases[] = {
        {"eth0", "eth0"},
        {"", ""},
        {"abcdefghijklmnopqrs", "abcdefghijklmnopqrs"},        // 19: fits
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrs"},       // 20, no NUL in the record
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrs"},  // 25 characters given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        MultiCastSourceInfo record;
        std::memset(&record, 0, sizeof(record));
        // The limit keeps the copy inside the 20-byte field. With 20 or 25 characters given, 20
        // are copied and the record's name has no NUL, which MakeAnswer must cope with.
        std::memcpy(record.szNICName, c.source,
                    std::min<std::size_t>(std::strlen(c.source), sizeof(record.szNICName)));
        MultiCastInfo answer;
        CMultiCastPacket::MakeAnswer(record, answer);

        // Comparing all 20 bytes against a zero-filled field also checks the padding: after
        // "eth0", bytes 4 to 19 must be zero.
        char field[20] = {};
        std::memcpy(field, c.expected, std::strlen(c.expected));
        EXPECT_EQ(0, std::memcmp(answer.szNICName, field, sizeof(field)));
        EXPECT_EQ('\0', answer.szNICName[19]);
    }
}

TEST(MultiCastPacket, VersionTexts)
{
    struct Case {
        tuint32 version;
        const char* text;
    };
    // The bytes are read from the highest down, and the lowest one adds a beta suffix only when it
    // is not zero: 0x01020305 gives 1, 2, 3 and beta5. The last row is the longest text possible,
    // 19 characters plus the NUL, so TEXT_SIZE may not drop below 20.
    const Case cases[] = {
        {0x01020300, "1.2.3"},     {0x01020305, "1.2.3.beta5"},
        {0x0A000000, "10.0.0"},    {0x00000000, "0.0.0"},
        {0x00000001, "0.0.0.beta1"}, {0xFFFFFFFF, "255.255.255.beta255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char text[CMultiCastPacket::TEXT_SIZE];
        CMultiCastPacket::VersionText(c.version, text);
        EXPECT_STREQ(c.text, text);
    }
}

TEST(MultiCastPacket, AddressAndMACTexts)
{
    struct IPCase {
        unsigned char octets[4];
        const char* text;
    };
    const IPCase addresses[] = {
        {{0xC0, 0xA8, 0x01, 0x40}, "192.168.1.64"},
        {{0, 0, 0, 0}, "0.0.0.0"},
        {{255, 255, 255, 255}, "255.255.255.255"},
        {{10, 0, 0, 1}, "10.0.0.1"},
    };
    for (const IPCase& c : addresses) {
        SCOPED_TRACE(c.text);
        tuint32 address;
        // Copying the octets keeps them in network order in memory, so the expected text is the
        // same whatever the host's byte order.
        std::memcpy(&address, c.octets, 4);
        char text[CMultiCastPacket::TEXT_SIZE];
        CMultiCastPacket::IPText(address, text);
        EXPECT_STREQ(c.text, text);
    }

    struct MACCase {
        tuint8 octets[6];
        const char* text;
    };
    // Each octet prints as two lower-case hex digits, with the leading zero kept.
    const MACCase macs[] = {
        {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, "00:1a:2b:3c:4d:5e"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "ff:ff:ff:ff:ff:ff"},
        {{0, 0, 0, 0, 0, 0}, "00:00:00:00:00:00"},
    };
    for (const MACCase& c : macs) {
        SCOPED_TRACE(c.text);
        char text[CMultiCastPacket::TEXT_SIZE];
        CMultiCastPacket::MACText(c.octets, text);
        EXPECT_STREQ(c.text, text);
    }
}

TEST(MultiCastPacket, InterfaceNameTextStaysInsideItsField)
{
    struct Case {
        const char* field;  // 20 bytes, taken as they are
        const char* text;
    };
    // The field sits before the MAC in the record: a reader that runs on would pick it up.
    const Case cases[] = {
        {"eth0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", "eth0"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"\0BCDEFGHIJKLMNOPQRS", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MultiCastInfo answer = SampleAnswer();
        // Exactly 20 bytes are taken, so the literal's own NUL is left out in the second case and
        // the field is full. Its text then needs 21 bytes in the output buffer.
        std::memcpy(answer.szNICName, c.field, 20);
        char text[CMultiCastPacket::NIC_NAME_TEXT_SIZE];
        // With the buffer full of x, a missing terminator would lengthen the text and fail the
        // comparison.
        std::memset(text, 'x', sizeof(text));
        CMultiCastPacket::NICNameText(answer.szNICName, text);
        EXPECT_STREQ(c.text, text);
    }
}

TEST(MultiCastPacket, AcceptanceNeedsFullLengthAndMagic)
{
    struct Case {
        const char* name;
        std::size_t length;
        const char* magic;
        bool accepted;
    };
    const Case cases[] = {
        {"139 bytes", 139, "MHED", false},  {"140 bytes", 140, "MHED", true},
        {"200 bytes", 200, "MHED", true},   {"lower-case magic", 140, "MHEd", false},
        {"other magic", 140, "DEHM", false}, {"empty", 0, "MHED", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is 200 bytes in every case and only the length passed in varies. The "empty"
        // case therefore still has the right magic in memory and must be refused for its length
        // alone.
        std::vector<char> data(200, 0);
        std::memcpy(data.data(), c.magic, 4);
        EXPECT_EQ(c.accepted,
                  CMultiCastPacket::IsAcceptable(data.data(), static_cast<int>(c.length)));
    }
    EXPECT_FALSE(CMultiCastPacket::IsAcceptable(nullptr, 140));
}

TEST(MultiCastPacket, ChangeTestSkipsOnlyTheProtocolVersion)
{
    struct Case {
        const char* name;
        std::size_t offset;
        bool same;
    };
    const Case cases[] = {
        {"protocol version, first byte", 4, true},
        {"protocol version, last byte", 7, true},
        {"magic", 3, false},
        {"command", 8, false},
        {"interface name", 12, false},
        {"carried value A", 56, false},
        {"carried value D", 80, false},
        {"zero range at 120", 120, false},
        {"last byte of the record", 139, false},
        {"beyond the record in a long datagram", 150, true},
    };
    const MultiCastInfo answer = SampleAnswer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<char> a = Bytes(answer, 60);
        std::vector<char> b = a;
        // XOR with a non-zero value always changes the byte, so the two datagrams differ at
        // exactly one offset. IsSameAnswer gets no length, so the case at 150 shows that it stops
        // at the end of the record.
        b[c.offset] = static_cast<char>(b[c.offset] ^ 0x5A);
        EXPECT_EQ(c.same, CMultiCastPacket::IsSameAnswer(a.data(), b.data()));
    }
}

}  // namespace
