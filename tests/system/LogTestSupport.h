// A fixture with an empty log store in a folder of its own, a user store with an operator
// (id 7, "olga") and an administrator (id 8, "adam"), and a logged-in user chosen per test.
#pragma once

#include "WardenTestSupport.h"

#include "config/CAppBasicConfig.h"

#include "CSingleton.h"
#include "Ledger.h"

#include "WidgetTestSupport.h"

#include <QTemporaryDir>

namespace log_test
{

inline std::list<ULMO_LOG_DEF::_alarm_log_info> All()
{
    std::list<ULMO_LOG_DEF::_alarm_log_info> out;
    LOG_QueryRecord(0xFFFFFFF0u, 0, 0xFFFFFFFEu, 0, out);
    return out;
}

class LogTest : public warden_test::WardenTest
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        warden_test::WardenTest::SetUp();
        warden_test::ApplyUsers({warden_test::User(7, "olga", warden_test::LEVEL_OPERATOR),
                                 warden_test::User(8, "adam", warden_test::LEVEL_ADMIN)});
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(LOG_Initial(m_dir.filePath("SystemLog.dat").toUtf8().constData(),
                                m_dir.filePath("AbnormalLog.dat").toUtf8().constData(), 4609));
        Login(8);
        CSingleton<CAppBasicConfig>::GetInstance()->SetCurrAppNodeType(4609);
    }
    void TearDown() override
    {
        LOG_Quit();
        Login(0);
        warden_test::WardenTest::TearDown();
    }
    static void Login(unsigned int userID)
    {
        CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(userID);
    }

    QTemporaryDir m_dir;
};

} // namespace log_test
