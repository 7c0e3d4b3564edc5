/*
 * Runs a page's save along the program's own path: the page queues a pack, the database worker
 * writes it, and StoreForwarder passes it to the user store. SetUp has to come first, as it opens
 * the database, fills both sides with the same users and starts the workers. ClickOkAndWait drives
 * a page through that path, while Sql reads the result from the file in a separate process, past
 * the program's own reading code. StoreRights and BuildNodeTree prepare data directly, without a
 * page.
 */
#include "UserPageTestSupport.h"

#include "config/CAppBasicConfig.h"

#include "Database/CDatabaseManager.h"
#include "config/CLocalOtherDataManager.h"
#include "funcpage/CFuncPageWorkLayerWidget.h"

#include <CIteratorBase.h>
#include <CLocalNode.h>
#include <CSingleton.h>
#include <Garnet.h>
#include <Tessel.h>
#include <Warden.h>

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace user_test
{

void StoreForwarder::Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*)
{
    // The store is updated before the count rises, so a test that sees the new count also finds
    // the new data in the store.
    WARDEN_UpdateNodeInfo(pack);
    ++m_nPacks;
}

void UserPageTest::SetUp()
{
    UserTest::SetUp();
    OpenDatabase();
    const std::list<_user_info> users = {
        User(ROOT_ID, "root", LEVEL_SUPER, "rootpw"),
        User(BOSS_ID, "boss", LEVEL_ADMIN, "bosspw"),
        User(GUARD_ID, "guard", LEVEL_OPERATOR, "guardpw"),
        User(CLERK_ID, "clerk", LEVEL_OPERATOR, "clerkpw"),
    };
    AddDatabaseUsers(users);
    StoreUsers(users);
    LogIn(BOSS_ID);

    CDatabaseManager* database = CSingleton<CDatabaseManager>::GetInstance();
    database->SetWorkerPeriod(2);
    // A failure here ends SetUp and the test body is skipped, but TearDown still runs.
    ASSERT_TRUE(database->Start());
    static_cast<CSyncObservable<CConfigPack*>*>(database)->AddObserver(&m_Forwarder);
    CLocalOtherDataManager* otherData = CSingleton<CLocalOtherDataManager>::GetInstance();
    otherData->Initial(4609);
    otherData->SetPassPeriod(2);
    otherData->Start();
}

void UserPageTest::TearDown()
{
    // Stop comes before the removal, so packs still queued reach the forwarder; the other order
    // would lose them for the store and the count.
    CSingleton<CDatabaseManager>::GetInstance()->Stop();
    static_cast<CSyncObservable<CConfigPack*>*>(CSingleton<CDatabaseManager>::GetInstance())
        ->DeleteObserver(&m_Forwarder);
    UserTest::TearDown();
}

void UserPageTest::LogIn(unsigned int userId)
{
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(userId);
}

QStringList UserPageTest::Sql(const QString& query)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    EXPECT_FALSE(shell.isEmpty()) << "the sqlite3 shell reads the database";
    QProcess process;
    process.start(shell, {QStringLiteral("-batch"), QStringLiteral("-separator"),
                          QStringLiteral("|"), AppDir() + QStringLiteral("/SystemDb.db3"), query});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    // Dropping empty parts removes the one after the last newline. It also means that a row whose
    // single column is empty gives no line at all.
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QStringList UserPageTest::RightRows(unsigned int userId)
{
    // Joins the two halves of the 64-bit mask: low 0x41 with high 0 prints 65, low 1 with high 1
    // prints 4294967297.
    return Sql(QStringLiteral("SELECT USER_ID, NODE_ID, LOWBIT_RIGHT + (HIGHBIT_RIGHT << 32) "
                              "FROM T_USER_RIGHT_INFO WHERE USER_ID = %1 ORDER BY NODE_ID;")
                   .arg(userId));
}

QStringList UserPageTest::ClickOkAndWait(CFuncPageWorkLayerWidget* page)
{
    ModalAnswerer boxes;
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    // A password is made or checked on a worker before the save begins.
    FinishWorkerCalls();
    // IsSaving() is also false before a save begins, so without the worker calls finished above
    // this wait would end at once.
    EXPECT_TRUE(waitFor([page] { return !page->IsSaving(); }));
    // Lets the event loop deliver boxes raised just after the save ended, before the texts are
    // read.
    QTest::qWait(20);
    return boxes.Texts();
}

void UserPageTest::StoreRights(unsigned int userId,
                               const std::map<unsigned int, unsigned long long>& rights)
{
    CConfigPack pack;
    for (const auto& right : rights)
        TESSEL_AddUserRight(pack, userId, right.first, right.second);
    // The store is changed only if the database took the pack, which keeps both sides equal.
    ASSERT_TRUE(CSingleton<CDatabaseManager>::GetInstance()->UpdateDataToDataBase(&pack));
    WARDEN_UpdateNodeInfo(&pack);
}

void UserPageTest::BuildNodeTree()
{
    CConfigPack pack;
    m_dwArea = TESSEL_CreateArea(pack, 0, "Hall");
    ASSERT_NE(m_dwArea, 0u);
    // The area goes into the tree before the devices, because "Recorder" is created under its id.
    GARNET_UpdateNodeInfo(&pack);
    CConfigPack devices;
    m_dwDevice = TESSEL_CreateDev(devices, m_dwArea, 0x102, "Recorder", "192.168.1.10", 6036,
                                  "admin", "123456", 2, 2, 1, 1, ZORM_DEFINE::ULMO_STREAM_TYPE(2),
                                  nullptr, 0, 0);
    m_dwCamera = TESSEL_CreateDev(devices, 0, 0x103, "Door", "192.168.1.11", 6036, "admin",
                                  "123456", 2, 1, 0, 0, ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr,
                                  0, 0);
    ASSERT_NE(m_dwDevice, 0u);
    ASSERT_NE(m_dwCamera, 0u);
    GARNET_UpdateNodeInfo(&devices);
    // Channel ids exist only once the tree has taken the devices, so they are read back. The list
    // is appended to; a second call in one test would fail the size check.
    CDevCHIterator channels(m_dwDevice);
    while (CLocalNode* channel = channels.GetNext())
        m_Channels.push_back(channel->GetNodeID());
    CDevCHIterator cameraChannels(m_dwCamera);
    if (CLocalNode* channel = cameraChannels.GetNext())
        m_dwCameraChannel = channel->GetNodeID();
    ASSERT_EQ(m_Channels.size(), 2u);
    ASSERT_NE(m_dwCameraChannel, 0u);
}

} // namespace user_test
