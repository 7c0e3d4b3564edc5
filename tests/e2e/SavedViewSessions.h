// Sessions of several users in one application directory on the program as quillview/app builds
// it, with a simulated recorder of four channels: the super administrator's first run that leaves
// a live view of the recorder saved, a start as main() runs it up to the saved views shown, the
// quit from the menu that saves them, the saved views read back from the file, the live view's
// cells and the users' live view records in the local log.
#pragma once

#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "ConfigSteps.h"
#include "LiveWindowTestSupport.h"
#include "StreamEvents.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CLivePreviewOPCtrl.h"
#include "app/CAppEntry.h"
#include "app/MainWindow.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CSimDevice.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "CUserIterator.h"
#include "CUserNode.h"
#include "Courier.h"
#include "Ledger.h"
#include "Lexa.h"
#include "Tessel.h"
#include "config/CAppBasicConfig.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "user/RIGHT_TYPE_DEF.h"

#include <QCoreApplication>
#include <QList>
#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class SavedViewSessions : public ::testing::Test
{
protected:
    static constexpr unsigned int kRecorder = 0x102; // the simulated recorders' device type
    // The local log's live view records: a channel opened, closed.
    static constexpr unsigned int kLiveOpened = 0x801;
    static constexpr unsigned int kLiveClosed = 0x802;

    static QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }
    static inline const QString kAdmin = QStringLiteral("admin");
    static inline const QString kAdminPassword = QStringLiteral("Secret1");
    static inline const QString kOperator = QStringLiteral("op");
    static inline const QString kOperatorPassword = QStringLiteral("Op-secret1");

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
        return live_test::WaitForUI([&] { return LiveCtrl() && e2e::CellChannels(LiveCtrl(), 4) == expected; });
    }

    // The channels of the user's live view records of that type, in order.
    static std::vector<unsigned int> LiveRecords(unsigned int user, unsigned int type)
    {
        std::list<ULMO_LOG_DEF::_alarm_log_info> records;
        LOG_QueryRecord(0x800, 0, 0xFFFFFFFEu, user, records);
        std::vector<unsigned int> channels;
        for (const auto& r : records)
            if (r.dwType == type)
                channels.push_back(r.dwNodeID);
        return channels;
    }

    // The channels of the user's "Opened live view" records, in order.
    static std::vector<unsigned int> LiveRequestRecords(unsigned int user)
    {
        return LiveRecords(user, kLiveOpened);
    }

    static unsigned int UserID(const QString& name)
    {
        CUserIterator users(name.toUtf8().constData());
        CUserNode* user = users.GetNext();
        return user ? user->GetID() : 0;
    }

    // A recorder of the simulator in the area, once it is connected; its id, 0 on failure.
    unsigned int AddRecorder(unsigned int area, const char* name, devsim::CSimDevice* sim)
    {
        CConfigPack devices;
        const unsigned int device =
            TESSEL_CreateDev(devices, area, kRecorder, name, "127.0.0.1", sim->GetPort(), "admin",
                             "123456", 2, 4, 0, 0, ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, m_dwAdmin, 0);
        if (device == 0)
            return 0;
        Store(devices);
        return live_test::WaitForUI([&] { return COURIER_GetConnectState(device) != 0; }) ? device : 0;
    }

    // The super administrator's first run: the recorder with its four channels in the area
    // "Hall" (and what `more` adds to the area), the operator with the live right on the
    // recorder's channels of these indexes, and the live view showing the four channels; a
    // saved playback view added to the file after the close; then a start and a quit of his (the
    // first restart writes the default views' empty rectangles as it reads them), after which
    // the file is what the next sessions start from.
    void FirstRun(const std::vector<int>& operatorLive,
                  const std::function<void(unsigned int area)>& more = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(Login(kAdmin, kAdminPassword, true));
        m_dwAdmin = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
        CConfigPack areas;
        const unsigned int area = TESSEL_CreateArea(areas, 0, "Hall");
        ASSERT_NE(0u, area);
        Store(areas);
        ASSERT_TRUE(live_test::WaitForUI([&] { return COneNodeIterator(area).GetNode() != nullptr; }));
        const unsigned int device = AddRecorder(area, "Gate", m_pSim.get());
        ASSERT_NE(0u, device) << "the recorder is not connected";
        CDevCHIterator channels(device);
        while (CLocalNode* channel = channels.GetNext())
            m_Channels << channel->GetNodeID();
        ASSERT_EQ(4, m_Channels.size());
        if (more) {
            ASSERT_NO_FATAL_FAILURE(more(area));
        }

        CConfigPack user;
        ASSERT_TRUE(TESSEL_CreateUser(user, kOperator.toUtf8().constData(),
                                      kOperatorPassword.toUtf8().constData(), 0, 0, "", "", "", 0));
        Store(user);
        ASSERT_TRUE(live_test::WaitForUI([&] { return (m_dwOperator = UserID(kOperator)) != 0; }));
        CConfigPack rights;
        TESSEL_ClearUserRight(rights, m_dwOperator);
        for (int index : operatorLive)
            ASSERT_TRUE(TESSEL_AddUserRight(rights, m_dwOperator, m_Channels[index],
                                            RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE));
        Store(rights);
        ASSERT_TRUE(live_test::WaitForUI([&] {
            CUserIterator users(m_dwOperator);
            CUserNode* op = users.GetNext();
            for (int index : operatorLive)
                if (!op || !op->CheckNodeRight(m_Channels[index], RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE))
                    return false;
            return true;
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
    StreamEvents m_Requests;
    unsigned int m_dwAdmin = 0;
    unsigned int m_dwOperator = 0;
    QList<unsigned int> m_Channels;
};

} // namespace e2e
