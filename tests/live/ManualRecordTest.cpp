// The book of manual records: handles from 67, filed by channel, given back once.
#include "CStreamLocalStorageManager.h"

#include <gtest/gtest.h>

namespace {

typedef std::list<unsigned int> Handles;

TEST(ManualRecordTest, HandlesAreFiledByChannelAndNeverGivenAgain)
{
    CStreamLocalStorageManager* book = CStreamLocalStorageManager::GetInstance();
    EXPECT_EQ(67u, book->OpenManualRecord(101));
    EXPECT_EQ(68u, book->OpenManualRecord(202));
    // Two cells recording the same channel.
    EXPECT_EQ(69u, book->OpenManualRecord(101));
    EXPECT_EQ((Handles{67, 69}), book->GetManualRecords(101));

    struct Step {
        unsigned int close;
        Handles channel101;
        Handles channel202;
    };
    const Step steps[] = {
        {67, {69}, {68}},
        {67, {69}, {68}},       // closed already
        {4242, {69}, {68}},     // never handed out
        {68, {69}, {}},
        {69, {}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.close);
        book->CloseManualRecord(s.close);
        EXPECT_EQ(s.channel101, book->GetManualRecords(101));
        EXPECT_EQ(s.channel202, book->GetManualRecords(202));
    }
    EXPECT_EQ(70u, book->OpenManualRecord(101));
    CSingleton<CStreamLocalStorageManager>::ReleaseInstance();
}

} // namespace
