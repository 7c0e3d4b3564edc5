// The saved views restored at a login, on the program as quillview/app builds it, over three
// sessions in one application directory with a simulated recorder: the super administrator's
// first run leaves a live view of the recorder's four channels and the other standing views
// saved; an operator who may watch the first channel only and may not use the local log logs
// in next; the administrator after him finds his views as he left them.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "ConfigSteps.h"
#include "LiveWindowTestSupport.h"
#include "StreamEvents.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CLivePreviewOPCtrl.h"
#include "app/CAppEntry.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "config/CAppBasicConfig.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "shell/CViewElement.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimDevice.h"
#include "CSingleton.h"
#include "CUserIterator.h"
#include "CUserNode.h"
#include "Courier.h"
#include "Ledger.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QCoreApplication>
#include <QMenu>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using live_test::WaitForUI;

namespace {

const unsigned int kRecorder = 0x102;
const unsigned int kLiveRequest = 0x801;
const QString kAdmin = QStringLiteral("admin");
const QString kAdminPassword = QStringLiteral("Secret1");
const QString kOperator = QStringLiteral("op");
const QString kOperatorPassword = QStringLiteral("Op-secret1");

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

class SavedViewRights : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pSim = live_test::StartSim(4, E2E_CLIP, 320, 240, 25);
        ASSERT_NE(nullptr, m_pSim);
        widgetTestApp();
        CAppEntry::RegisterMetaTypes();
        m_pApp.reset(new TempAppDir);
    }

    void TearDown() override
    {
        if (m_pWindow)
            Quit();
        m_pApp.reset();
        if (m_pSim)
            m_pSim->Stop();
    }

    // A start as main() runs it, up to the saved views shown; the stream tasks watched.
    void Login(const QString& name, const QString& password, bool firstRun = false)
    {
        m_pWindow = new MainWindow;
        if (firstRun)
            AnswerRegistration(kAdmin, kAdminPassword);
        AnswerLogin(name, password);
        ASSERT_TRUE(m_pWindow->Initial());
        m_pWindow->Ready();
        ASSERT_TRUE(m_pWindow->Start());
        m_Requests.Clear();
        CAppLiveAndTalkbackStreamCtrl::GetInstance()->AddObserver(&m_Requests);
        m_pWindow->ShowHistoryView();
        m_pWindow->show();
    }

    // Quit from the menu, answered yes: the views are saved and the file written.
    void Quit()
    {
        if (CSingleton<CAppLiveAndTalkbackStreamCtrl>::HasInstance())
            CAppLiveAndTalkbackStreamCtrl::GetInstance()->DeleteObserver(&m_Requests);
        whenMessageBoxShown([](QWidget* box) { PressBoxButton(box, Vyre_MessageBox::Yes); });
        m_pWindow->close();
        delete m_pWindow;
        m_pWindow = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RestoreTestLanguage();
    }

    static void Store(CConfigPack& pack) { CDatabaseManager::GetInstance()->UpdateCfgData(&pack, nullptr); }

    QString SettingsFile() const { return m_pApp->file(QStringLiteral("AppBasicCfg.ini")); }

    // Every key of the saved views' groups with its text (byte arrays in hexadecimal).
    std::map<QString, QString> SavedViews() const
    {
        QSettings ini(SettingsFile(), QSettings::IniFormat);
        std::map<QString, QString> keys;
        for (const QString& key : ini.allKeys()) {
            if (!key.startsWith(QLatin1String("PAGE_")))
                continue;
            const QVariant value = ini.value(key);
            keys[key] = value.type() == QVariant::ByteArray
                            ? QString::fromLatin1(value.toByteArray().toHex())
                            : value.toString();
        }
        return keys;
    }

    // The keys whose texts differ, as "key: before -> after".
    static std::vector<std::string> Changes(const std::map<QString, QString>& before,
                                            const std::map<QString, QString>& after)
    {
        std::map<QString, std::pair<QString, QString>> both;
        for (const auto& key : before)
            both[key.first].first = key.second;
        for (const auto& key : after)
            both[key.first].second = key.second;
        std::vector<std::string> changes;
        for (const auto& key : both)
            if (key.second.first != key.second.second)
                changes.push_back(QStringLiteral("%1: %2 -> %3")
                                      .arg(key.first, key.second.first, key.second.second)
                                      .toStdString());
        return changes;
    }

    // (id, kind) of every saved view.
    std::vector<std::pair<unsigned int, int>> SavedViewKinds() const
    {
        QSettings ini(SettingsFile(), QSettings::IniFormat);
        std::vector<std::pair<unsigned int, int>> views;
        const int count = ini.value(QStringLiteral("PAGE_INFO/ItemNumber")).toInt();
        for (int i = 0; i < count; ++i) {
            ini.beginGroup(QStringLiteral("PAGE_%1").arg(i));
            views.emplace_back(ini.value(QStringLiteral("ItemID")).toUInt(),
                               ini.value(QStringLiteral("PageType")).toInt());
            ini.endGroup();
        }
        return views;
    }

    static CViewElement* ViewOf(unsigned int kind)
    {
        return CMonitorViewManager::GetInstance()->GetViewContentByType(kind);
    }

    static CLivePreviewOPCtrl* LiveCtrl()
    {
        CViewElement* live = ViewOf(CViewElement::VIEW_TYPE_LIVE);
        return live ? dynamic_cast<CLivePreviewOPCtrl*>(live->m_pViewOPCtrl) : nullptr;
    }

    // The channels of the live view's first four cells, once they are what is expected.
    bool LiveCellsBecome(const QList<unsigned int>& expected)
    {
        return WaitForUI([&] { return LiveCtrl() && e2e::CellChannels(LiveCtrl(), 4) == expected; });
    }

    // The channels of the user's "Opened live view" records, in order.
    static std::vector<unsigned int> LiveRequestRecords(unsigned int user)
    {
        std::list<ULMO_LOG_DEF::_alarm_log_info> records;
        LOG_QueryRecord(0x800, 0, 0xFFFFFFFEu, user, records);
        std::vector<unsigned int> channels;
        for (const auto& r : records)
            if (r.dwType == kLiveRequest)
                channels.push_back(r.dwNodeID);
        return channels;
    }

    static unsigned int UserID(const QString& name)
    {
        CUserIterator users(name.toUtf8().constData());
        CUserNode* user = users.GetNext();
        return user ? user->GetID() : 0;
    }

    // The super administrator's first run: the recorder with its four channels, the operator
    // with the live right on the first channel alone, and the live view showing the four
    // channels; a saved playback view added to the file after the close; then a start and a
    // quit of his (the first restart writes the default views' empty rectangles as it reads
    // them), after which the file is what the next sessions start from.
    void FirstRun()
    {
        ASSERT_NO_FATAL_FAILURE(Login(kAdmin, kAdminPassword, true));
        m_dwAdmin = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
        CConfigPack areas;
        const unsigned int area = TESSEL_CreateArea(areas, 0, "Hall");
        ASSERT_NE(0u, area);
        Store(areas);
        ASSERT_TRUE(WaitForUI([&] { return COneNodeIterator(area).GetNode() != nullptr; }));
        CConfigPack devices;
        const unsigned int device =
            TESSEL_CreateDev(devices, area, kRecorder, "Gate", "127.0.0.1", m_pSim->GetPort(),
                             "admin", "123456", 2, 4, 0, 0, ZORM_DEFINE::ULMO_STREAM_TYPE(2),
                             nullptr, m_dwAdmin, 0);
        ASSERT_NE(0u, device);
        Store(devices);
        ASSERT_TRUE(WaitForUI([&] { return COURIER_GetConnectState(device) != 0; }))
            << "the recorder is not connected";
        CDevCHIterator channels(device);
        while (CLocalNode* channel = channels.GetNext())
            m_Channels << channel->GetNodeID();
        ASSERT_EQ(4, m_Channels.size());

        CConfigPack user;
        ASSERT_TRUE(TESSEL_CreateUser(user, kOperator.toUtf8().constData(),
                                      kOperatorPassword.toUtf8().constData(), 0, 0, "", "", "", 0));
        Store(user);
        ASSERT_TRUE(WaitForUI([&] { return (m_dwOperator = UserID(kOperator)) != 0; }));
        CConfigPack rights;
        TESSEL_ClearUserRight(rights, m_dwOperator);
        ASSERT_TRUE(TESSEL_AddUserRight(rights, m_dwOperator, m_Channels[0],
                                        RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE));
        Store(rights);
        ASSERT_TRUE(WaitForUI([&] {
            CUserIterator users(m_dwOperator);
            CUserNode* op = users.GetNext();
            return op && op->CheckNodeRight(m_Channels[0], RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE);
        }));

        CViewElement* live = ViewOf(CViewElement::VIEW_TYPE_LIVE);
        ASSERT_NE(nullptr, live);
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(live->m_dwViewID);
        ASSERT_NE(nullptr, LiveCtrl());
        LiveCtrl()->OpenStream(device, 0);
        ASSERT_TRUE(LiveCellsBecome(m_Channels));
        Quit();

        {
            QSettings ini(SettingsFile(), QSettings::IniFormat);
            ini.setIniCodec("UTF-8");
            const int count = ini.value(QStringLiteral("PAGE_INFO/ItemNumber")).toInt();
            ini.beginGroup(QStringLiteral("PAGE_%1").arg(count));
            ini.setValue(QStringLiteral("PageType"), CViewElement::VIEW_TYPE_PLAYBACK);
            ini.setValue(QStringLiteral("ItemID"), 900001);
            ini.setValue(QStringLiteral("ItemName"), QStringLiteral("Playback"));
            ini.setValue(QStringLiteral("PageDisplayState"), CViewElement::SHOW_STATE_HIDE);
            ini.setValue(QStringLiteral("ViewDisplayState"), CViewElement::VIEW_MODE_TABBED);
            ini.endGroup();
            ini.setValue(QStringLiteral("PAGE_INFO/ItemNumber"), count + 1);
        }
        ASSERT_NO_FATAL_FAILURE(Login(kAdmin, kAdminPassword));
        Quit();
    }

    std::unique_ptr<devsim::CSimDevice> m_pSim;
    std::unique_ptr<TempAppDir> m_pApp;
    MainWindow* m_pWindow = nullptr;
    e2e::StreamEvents m_Requests;
    unsigned int m_dwAdmin = 0;
    unsigned int m_dwOperator = 0;
    QList<unsigned int> m_Channels;
};

} // namespace

// Fixed: the local log tab restored at the login let an operator without the log right search
// and export the log, which View -> Local Log refuses him; the saved live view's cells he may not
// watch were written back empty at his quit, so the administrator's view lost them; and each
// channel refused to him left an "Opened live view" record.
TEST_F(SavedViewRights, AViewRestoredAtLoginPassesTheMenusRightCheckAndStaysSavedForOthers)
{
    ASSERT_NO_FATAL_FAILURE(FirstRun());
    const std::vector<std::pair<unsigned int, int>> saved = SavedViewKinds();
    std::map<int, unsigned int> viewOfKind;
    for (const auto& view : saved)
        viewOfKind[view.second] = view.first;
    for (unsigned int kind : {1, 2, 3, 4, 5, 8})
        ASSERT_EQ(1u, viewOfKind.count(static_cast<int>(kind))) << "no saved view of kind " << kind;
    const std::map<QString, QString> before = SavedViews();

    // ---- the operator ----
    ASSERT_NO_FATAL_FAILURE(Login(kOperator, kOperatorPassword));
    ASSERT_EQ(m_dwOperator, CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID());
    const struct
    {
        int kind;
        bool shown;
    } kinds[] = {
        {CViewElement::VIEW_TYPE_FUNC_PANE, true},   {CViewElement::VIEW_TYPE_LIVE, true},
        {CViewElement::VIEW_TYPE_PLAYBACK, true},    {CViewElement::VIEW_TYPE_DEVSYN_PLAYBACK, true},
        {CViewElement::VIEW_TYPE_ALARM_PREVIEW, true}, {CViewElement::VIEW_TYPE_LOG, false},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(k.shown, MainMenuBar::MayOpenView(static_cast<unsigned int>(k.kind)))
            << "the menu's check";
        EXPECT_EQ(k.shown, CMonitorViewManager::GetInstance()->GetViewContentByID(viewOfKind[k.kind]) != nullptr)
            << "restored";
    }
    EXPECT_FALSE(CFunPageShortcutManager::CShortcutIterator(0x10207E).HasItem())
        << "the local log page is registered";
    // The menu refuses the view the login left out.
    QStringList refusal;
    whenMessageBoxShown([&](QWidget* box) {
        refusal = LabelTexts(box);
        PressBoxButton(box, Vyre_MessageBox::Ok);
    });
    QAction* localLog = nullptr;
    for (QAction* action : m_pWindow->mainMenuBar()->viewMenu()->actions())
        if (action->text() == Text("IDCS_LOCAL_LOG"))
            localLog = action;
    ASSERT_NE(nullptr, localLog);
    localLog->trigger();
    EXPECT_TRUE(refusal.contains(Text("IDCS_NO_PERMISSION_S").arg(Text("IDCS_VIEW_AND_EXPORT_LOCAL_LOG"))))
        << refusal.join(QLatin1Char('|')).toStdString();

    // The live view: the first channel opened and asked of the recorder, the others refused and
    // said so, never asked, and without a request record.
    ASSERT_TRUE(LiveCellsBecome({m_Channels[0], 0, 0, 0}));
    EXPECT_TRUE(WaitForUI([&] {
        return m_Requests.Count(CAppLiveAndTalkbackStreamCtrl::EVENT_OPENED, m_Channels[0]) > 0;
    })) << "the recorder did not send the first channel";
    ASSERT_NE(nullptr, AlertMessageBox::instance());
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(0u, m_Requests.Count(CAppLiveAndTalkbackStreamCtrl::EVENT_REQUEST_SENT, m_Channels[i]));
        char name[128] = {0};
        COneNodeIterator node(m_Channels[i]);
        ASSERT_NE(nullptr, node.GetNode());
        node.GetNode()->GetNodeFullName(name, sizeof(name));
        EXPECT_TRUE(AlertMessageBox::instance()->text().contains(
            Text("IDCS_NO_PERMISSION_MP_PREVIEW").arg(QString::fromUtf8(name))))
            << AlertMessageBox::instance()->text().toStdString();
    }
    EXPECT_EQ(std::vector<unsigned int>{m_Channels[0]}, LiveRequestRecords(m_dwOperator));
    ASSERT_NO_FATAL_FAILURE(Quit());
    EXPECT_EQ(std::vector<std::string>(), Changes(before, SavedViews()))
        << "the operator's session changed the saved views";

    // ---- the administrator again: his views as he left them ----
    ASSERT_NO_FATAL_FAILURE(Login(kAdmin, kAdminPassword));
    EXPECT_NE(nullptr, CMonitorViewManager::GetInstance()->GetViewContentByID(viewOfKind[CViewElement::VIEW_TYPE_LOG]));
    EXPECT_TRUE(LiveCellsBecome(m_Channels)) << "the live view lost channels";
    for (unsigned int channel : m_Channels)
        EXPECT_TRUE(WaitForUI([&] {
            return m_Requests.Count(CAppLiveAndTalkbackStreamCtrl::EVENT_OPENED, channel) > 0;
        })) << channel;
    // The four channels once in each of his three sessions.
    std::vector<unsigned int> each;
    for (int session = 0; session < 3; ++session)
        each.insert(each.end(), m_Channels.begin(), m_Channels.end());
    EXPECT_EQ(each, LiveRequestRecords(m_dwAdmin));
    EXPECT_EQ(std::vector<unsigned int>{m_Channels[0]}, LiveRequestRecords(m_dwOperator));
}
