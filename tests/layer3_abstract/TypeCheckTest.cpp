/*
 * Checks how CTypeCheck sorts node type codes into kinds, both through its static functions, which
 * take a bare code, and through its member functions, which ask an object built from the code. The
 * first test runs one set of probe codes through a table of inclusive ranges, so a row also has to
 * refuse the codes of its neighbours. The second follows the optional holder objects that the
 * range checks fill, and the third pins the numbers behind the device type getters. The tests
 * share no state and can run in any order.
 */
#include "CTypeCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{

// Codes around every boundary of the node type table, plus codes whose low bits match a kind.
std::set<unsigned long> ProbeCodes()
{
    // A set, because the windows around close anchors overlap: 0x81 gives 0x7F to 0x83 and 0x82
    // gives 0x80 to 0x84.
    std::set<unsigned long> codes;
    const unsigned long anchors[] = {0x0,   0x6,   0xD,   0x81,  0x82,   0x101,  0x1FE,
                                     0x301, 0x3FE, 0x401, 0x4FE, 0x1201, 0x1301, 0x1401};
    for (unsigned long a : anchors) {
        // Anchor 0x6 gives 4 to 8. Anchor 0 has to start at 0: the subtraction is unsigned, so 0 -
        // 2 would wrap to a huge number and the loop would add nothing.
        for (unsigned long c = (a > 2 ? a - 2 : 0); c <= a + 2; ++c)
            codes.insert(c);
    }
    codes.insert(0xFFFFFFFFUL);
    // With a 64-bit unsigned long this is 0x100000081. A check that cut the code down to 32 bits
    // would see 0x81 and wrongly accept it as a channel.
    codes.insert((1UL << 32) | 0x81);
    codes.insert((1UL << 32) | 0x101);
    return codes;
}

// One row of the table: the kind covers first to last, both included, so a kind with a single code
// has the two equal.
struct KindCase {
    const char* name;
    unsigned long first, last;
    std::function<bool(unsigned long)> bare;
    std::function<bool(const CTypeCheck&)> held;  // empty: no member form
};

} // namespace

TEST(TypeCheckTest, EachTestAcceptsExactlyItsCodes)
{
    typedef CTypeCheck T;
    // Rows may overlap: code 1 must pass both as "CCU" and as "client", which spans 1 to 6.
    // Lambdas wrap IsClient, whose one name serves both forms, and the range checks, which take a
    // further holder argument that std::function would not supply.
    const KindCase cases[] = {
        {"invalid", 0, 0, T::IsInvalidNodeType_s, nullptr},
        {"CCU", 1, 1, T::IsCCU_s, &T::IsCCU},
        {"MCU", 2, 2, T::IsMCU_s, &T::IsMCU},
        {"IE client", 3, 3, T::IsIEClient_s, &T::IsIEClient},
        {"mobile", 4, 4, T::IsMobile_s, &T::IsMobile},
        {"TV-wall client", 5, 5, T::IsTVWallClient_s, &T::IsTVWClient},
        {"client", 1, 6, [](unsigned long t) { return T::IsClient(t); },
         [](const T& c) { return c.IsClient(); }},
        {"RSU", 7, 7, T::IsRSU_s, &T::IsRSU},
        {"MDU", 8, 8, T::IsMDU_s, &T::IsMDU},
        {"MSU", 9, 9, T::IsMSU_s, &T::IsMSU},
        {"EMU", 10, 10, T::IsEMU_s, &T::IsEMU},
        {"ADU", 11, 11, T::IsADU_s, &T::IsADU},
        {"TVW", 12, 12, T::IsTVW_s, &T::IsTVW},
        {"GPS server", 13, 13, T::IsGPSServer_s, &T::IsGPSServer},
        {"channel", 0x81, 0x81, T::IsChannel_s, &T::IsChannel},
        {"area", 0x82, 0x82, T::IsArea_s, &T::IsArea},
        {"device", 0x101, 0x1FE, [](unsigned long t) { return T::IsPU_s(t); },
         [](const T& c) { return c.IsPU(); }},
        {"alarm input", 0x301, 0x3FE, [](unsigned long t) { return T::IsAlarmIn_s(t); },
         [](const T& c) { return c.IsAlarmIn(); }},
        {"alarm output", 0x401, 0x4FE, [](unsigned long t) { return T::IsAlarmOut_s(t); },
         [](const T& c) { return c.IsAlarmOut(); }},
        {"own client", 0x1201, 0x1201, T::IsHalvane_s, &T::IsHalvane},
        {"media server", 0x1301, 0x1301, T::IsMediaServer_s, &T::IsMediaServer},
        {"PC recorder", 0x1401, 0x1401, T::IsSorrel_s, &T::IsSorrel},
    };

    for (const KindCase& k : cases) {
        SCOPED_TRACE(k.name);
        for (unsigned long code : ProbeCodes()) {
            SCOPED_TRACE(code);
            const bool expected = code >= k.first && code <= k.last;
            EXPECT_EQ(expected, k.bare(code));
            // Calling an empty std::function throws, so the "invalid" row, which has no member
            // form, stops at the static check.
            if (k.held) {
                EXPECT_EQ(expected, k.held(CTypeCheck(code)));
            }
        }
    }
}

// The holder receives the code even when the answer is false: 0x81 fails all three checks, yet
// each holder then reports 0x81. Callers must therefore go by the returned bool, not by what the
// holder contains.
TEST(TypeCheckTest, RangeTestsFillTheirHolderWhateverTheAnswer)
{
    struct Case {
        unsigned long code;
        bool device, alarmIn, alarmOut;
    };
    // The codes sit on both sides of the range ends: 0x1FE is still a device and 0x1FF is not,
    // 0x3FE is still an alarm input and 0x3FF is not.
    const Case cases[] = {
        {0x81, false, false, false},  {0x101, true, false, false}, {0x1FE, true, false, false},
        {0x1FF, false, false, false}, {0x300, false, false, false}, {0x3FE, false, true, false},
        {0x3FF, false, false, false}, {0x4FE, false, false, true}, {0x4FF, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CTypeCheck::CPUTypeCheck pu;
        CTypeCheck::CAlarmInTypeCheck in;
        CTypeCheck::CAlarmOutTypeCheck out;
        EXPECT_EQ(c.device, CTypeCheck::IsPU_s(c.code, &pu));
        EXPECT_EQ(c.alarmIn, CTypeCheck::IsAlarmIn_s(c.code, &in));
        EXPECT_EQ(c.alarmOut, CTypeCheck::IsAlarmOut_s(c.code, &out));
        EXPECT_EQ(c.code, pu.GetType());
        EXPECT_EQ(c.code, in.GetType());
        EXPECT_EQ(c.code, out.GetType());

        const CTypeCheck node(c.code);
        // New holders for the member form, since the first set already contains the code and would
        // pass even if the member form wrote nothing.
        CTypeCheck::CPUTypeCheck pu2;
        CTypeCheck::CAlarmInTypeCheck in2;
        CTypeCheck::CAlarmOutTypeCheck out2;
        EXPECT_EQ(c.device, node.IsPU(&pu2));
        EXPECT_EQ(c.alarmIn, node.IsAlarmIn(&in2));
        EXPECT_EQ(c.alarmOut, node.IsAlarmOut(&out2));
        EXPECT_EQ(c.code, pu2.GetType());
        EXPECT_EQ(c.code, in2.GetType());
        EXPECT_EQ(c.code, out2.GetType());
    }

    // A new holder starts at 0 and no case above uses code 0, so a matching GetType there can only
    // come from the call.
    EXPECT_EQ(0u, CTypeCheck::CPUTypeCheck().GetType());
    EXPECT_EQ(0u, CTypeCheck::CAlarmInTypeCheck().GetType());
    EXPECT_EQ(0u, CTypeCheck::CAlarmOutTypeCheck().GetType());
    EXPECT_EQ(265u, CTypeCheck::CPUTypeCheck(265).GetType());
}

TEST(TypeCheckTest, DeviceTypeGettersAreStoredCodes)
{
    typedef CTypeCheck::CPUTypeCheck PU;
    const struct {
        const char* name;
        tuint32 value, expected;
    } cases[] = {
        {"DVR", PU::GetObelDVRTypeValue(), 258},
        {"IP camera", PU::GetObelIPCTypeValue(), 259},
        {"mobile DVR", PU::GetObelMobileDVRTypeValue(), 260},
        {"other DVR 1", PU::GetHiKVisionDVRTypeValue(), 261},
        {"other DVR 2", PU::GetDaHuaDVRTypeValue(), 262},
        {"other DVR 3", PU::GetBrennaDVRTypeValue(), 263},
        {"ONVIF", CTypeCheck::CProtocolTypeCheck::GetONVIF_Protocol_TypeValue(), 264},
        {"NVR", PU::GetTarnNVRTypeValue(), 265},
        {"analog channel", PU::GetAnalogChannelTypeValue(), 267},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.value);
        // The device range 0x101 to 0x1FE is 257 to 510 in decimal, so each of these values has to
        // fall inside it, the ONVIF one included although another class supplies it.
        EXPECT_TRUE(CTypeCheck::IsPU_s(c.value));
    }
}
