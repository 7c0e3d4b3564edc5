// The password a reset gives: random, from the unambiguous alphabet, within the password
// length, and stored only as its hash.
#include "UserTestSupport.h"

#include "user/CResetPassword.h"

#include <Warden.h>

#include <QSet>

#include <cstring>

namespace user_test
{
namespace
{

class ResetPasswordTest : public UserTest
{
};

TEST_F(ResetPasswordTest, EachResetGivesAnotherPasswordOfTheAlphabet)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString password = CResetPassword::Generate();
        ASSERT_EQ(password.size(), CResetPassword::LENGTH);
        ASSERT_LE(password.size(), 16);
        for (QChar c : password)
            ASSERT_NE(std::strchr(CResetPassword::ALPHABET, c.toLatin1()), nullptr)
                << password.toStdString();
        seen.insert(password);
    }
    EXPECT_EQ(seen.size(), 200);
    for (const char* lookAlike : {"0", "O", "1", "l", "I"})
        EXPECT_EQ(std::strchr(CResetPassword::ALPHABET, lookAlike[0]), nullptr) << lookAlike;
}

TEST_F(ResetPasswordTest, PackCarriesTheHashThatTheStoreAccepts)
{
    StoreUsers({User(11, "boss", LEVEL_ADMIN, "old")});
    const QString password = CResetPassword::Generate();
    CConfigPack pack;
    ASSERT_TRUE(CResetPassword::FillPack(pack, 11, password));
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetConfigDataList(blocks);
    ASSERT_EQ(blocks.size(), 1u);
    const QByteArray bytes(blocks.front().pData, blocks.front().dataLen);
    EXPECT_FALSE(bytes.contains(password.toLatin1()));

    WARDEN_UpdateNodeInfo(&pack);
    EXPECT_TRUE(WARDEN_VerifyPassword(11, password.toLatin1().constData()));
    EXPECT_FALSE(WARDEN_VerifyPassword(11, "old"));

    CConfigPack none;
    EXPECT_FALSE(CResetPassword::FillPack(none, 99, password));
    EXPECT_EQ(none.GetBlockBufLen(), 0u);
}

} // namespace
} // namespace user_test
