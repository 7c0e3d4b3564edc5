/*
 * Builds the program state that a live view test runs on and takes it down again in dependency
 * order. Configuration reaches the program as lists of C records in a CConfigPack: areas and
 * channel links go to GARNET_UpdateNodeInfo, access rights to WARDEN_UpdateNodeInfo, dwell entries
 * and snapshot settings to CLocalConfigManager. After SetUp a test works on a bare controller from
 * MakeCtrl or on the whole view from OpenView. Much of the state sits in process-wide singletons,
 * so TearDown has to release them before the next test starts.
 */
#include "LiveViewTestSupport.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CAudioDeviceManager.h"
#include "CLivePreviewFuncPageMain.h"
#include "CLivePreviewOPCtrl.h"
#include "CPlayerManager.h"
#include "CStreamLocalStorageManager.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "shell/CClientViewWidget.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CViewElement.h"
#include "app/CViewLiveFactory.h"
#include "shell/CViewUIManagerBase.h"
#include "config/CAppBasicConfig.h"

#include "CAppHelper.h"
#include "CCfgItem_DWellSolution.h"
#include "CConfigPack.h"
#include "CLocalConfigManager.h"
#include "ConfigPackItemID.h"
#include "CSingleton.h"
#include "DatabaseRecords.h"
#include "Garnet.h"
#include "LocalCfgStruct.h"
#include "NodeConfigStruct.h"
#include "Warden.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace live_test {

// Grabs the whole primary screen and cuts out the window's rectangle, so native child windows
// appear as the X server shows them. The window must be visible on that screen, and the name needs
// an image suffix because save picks the format from it.
void KeepShot(QWidget* window, const char* name)
{
    const QString dir = QStringLiteral(QV_TEST_BINARY_DIR "/live_view_shots");
    QDir().mkpath(dir);
    QGuiApplication::primaryScreen()
        ->grabWindow(0)
        .toImage()
        .copy(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()))
        .save(dir + QLatin1Char('/') + QLatin1String(name));
}

void CLiveViewFixture::SetUp()
{
    // An empty DISPLAY counts as unset. GoogleTest still runs TearDown after a skip, so the flag
    // is set first; GTEST_SKIP leaves the method at once.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        m_bSkipped = true;
        GTEST_SKIP() << "DISPLAY is not set: the cells are X11 windows (run under xvfb-run)";
    }
    // Qt reads this variable while the application object is constructed, so setting it later
    // would do nothing. The platform check below catches an application that already runs on
    // another platform.
    if (!QCoreApplication::instance())
        qputenv("QT_QPA_PLATFORM", "xcb");
    WindowTestApp();
    ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName());
    m_pDir.reset(new QTemporaryDir);
    ASSERT_TRUE(m_pDir->isValid());
    CAppHelper::SetApplicationDir(m_pDir->path());
    ASSERT_EQ(0, CLocalConfigManager::GetInstance()->Initial(&m_cfgFactory));
    LogInUsers({UserRecord(kAdmin, "admin", CONFIGPACK_STRUCT::USER_LEVEL_SUPER_ADMIN),
                UserRecord(kGuard, "guard", 2)},
               kAdmin);
    CAppLiveAndTalkbackStreamCtrl* streams = CAppLiveAndTalkbackStreamCtrl::GetInstance();
    streams->SetRetryPeriod(50);
    streams->AddObserver(&m_streamEvents);
}

// Starts the recorders, then the player manager, then the stream tasks, and stops at the first
// failure with false. TearDown runs its full shutdown either way.
bool CLiveViewFixture::StartRecorders(const std::vector<Recorder>& recorders)
{
    if (!m_rig.Start(recorders))
        return false;
    if (!CPlayerManager::GetInstance()->Initial(0, &m_playFactory))
        return false;
    return CAppLiveAndTalkbackStreamCtrl::GetInstance()->Start();
}

void CLiveViewFixture::TearDown()
{
    if (m_bSkipped)
        return;
    // The controller was given a raw pointer to the control area in MakeCtrl, so it is suspended,
    // quit and destroyed before that widget.
    if (m_pOwnCtrl) {
        m_pOwnCtrl->Suspend();
        m_pOwnCtrl->Quit();
        m_pOwnCtrl.reset();
    }
    m_pCtrlArea.reset();
    if (m_bView) {
        CMonitorViewManager::GetInstance()->Quit();
        // Objects released with deleteLater are destroyed here, while the manager, window and
        // factories still exist; a plain processEvents call does not promise to deliver these
        // events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CSingleton<CMonitorViewManager>::ReleaseInstance();
    }
    delete m_pWindow;
    m_pWindow = nullptr;
    // The map holds plain pointers and the view manager was given its address, so the factories
    // are deleted only after the manager and the window are gone.
    for (auto& entry : m_Factories)
        delete entry.second;
    m_Factories.clear();
    Pump();
    CAppLiveAndTalkbackStreamCtrl* streams = CAppLiveAndTalkbackStreamCtrl::GetInstance();
    streams->Stop();
    m_rig.Shutdown();
    streams->DeleteObserver(&m_streamEvents);
    CSingleton<CAppLiveAndTalkbackStreamCtrl>::ReleaseInstance();
    CPlayerManager::GetInstance()->Quit();
    CSingleton<CPlayerManager>::ReleaseInstance();
    CSingleton<CAudioDeviceManager>::ReleaseInstance();
    CSingleton<CStreamLocalStorageManager>::ReleaseInstance();
    WARDEN_Quit();
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(0);
    CLocalConfigManager::GetInstance()->Quit();
    CSingleton<CLocalConfigManager>::ReleaseInstance();
    CAppHelper::SetApplicationDir(QString());
    m_pDir.reset();
}

// Each pair gives one named area record and one tree link, sent in the same pack. For example {12,
// 3} yields node 12 called "area 12" and the link {12, 3}.
void CLiveViewFixture::AddAreas(const std::vector<std::pair<unsigned int, unsigned int>>& areas)
{
    using namespace CONFIGPACK_STRUCT;
    std::list<_ncfg_area_info> records;
    std::list<_ncfg_disptch_device_info> links;
    for (const auto& a : areas) {
        _ncfg_area_info r;
        std::memset(&r, 0, sizeof(r));
        r.nodeID = a.first;
        const std::string name = "area " + std::to_string(a.first);
        // Copying at most size minus one bytes into a zeroed record keeps the terminating zero; a
        // longer name is cut. The other string copies below follow the same rule.
        std::strncpy(r.name, name.c_str(), sizeof(r.name) - 1);
        records.push_back(r);
        links.push_back({a.first, a.second});
    }
    CConfigPack pack;
    pack.AddListItemInfo(records, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_INFO, OPERATOR_ADD, 0);
    pack.AddListItemInfo(links, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_TREE, OPERATOR_ADD, 0);
    GARNET_UpdateNodeInfo(&pack);
}

// Sends tree links only, without node records. The operation is cast to OPERATOR_TYPE as it is, so
// it must be a value of that enum.
void CLiveViewFixture::PlaceChannels(const std::vector<std::pair<unsigned int, unsigned int>>& links,
                                     int operation)
{
    using namespace CONFIGPACK_STRUCT;
    std::list<_ncfg_disptch_device_info> records;
    for (const auto& l : links)
        records.push_back({l.first, l.second});
    CConfigPack pack;
    pack.AddListItemInfo(records, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_TREE,
                         static_cast<OPERATOR_TYPE>(operation), 0);
    GARNET_UpdateNodeInfo(&pack);
}

void CLiveViewFixture::RenameArea(unsigned int area, const std::string& name)
{
    using namespace CONFIGPACK_STRUCT;
    _ncfg_area_info r;
    std::memset(&r, 0, sizeof(r));
    r.nodeID = area;
    std::strncpy(r.name, name.c_str(), sizeof(r.name) - 1);
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_ncfg_area_info>{r}, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_INFO,
                         OPERATOR_MODIFY, 0);
    GARNET_UpdateNodeInfo(&pack);
}

// Sends the entry and one relation per member: id 9 with members 1001 and 1002 gives {9, 1001} and
// {9, 1002}. With no members the relation list goes out empty.
void CLiveViewFixture::AddDwellEntry(unsigned int id, int type, const std::string& name,
                                     int seconds, const std::list<unsigned int>& members)
{
    using namespace CONFIGPACK_STRUCT;
    _tagDWell_Item_Info info;
    std::memset(&info, 0, sizeof(info));
    info.dwItemID = id;
    std::strncpy(info.szItemName, name.c_str(), sizeof(info.szItemName) - 1);
    info.nDWellTime = seconds;
    info.byItemType = static_cast<tuint8>(type);
    std::list<_tagDWell_Item_Relate> relates;
    for (unsigned int m : members)
        relates.push_back({id, m});
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_tagDWell_Item_Info>{info}, 0x20006, OPERATOR_ADD, 0);
    pack.AddListItemInfo(relates, 0x20007, OPERATOR_ADD, 0);
    CLocalConfigManager::GetInstance()->Update(&pack);
}

void CLiveViewFixture::DeleteDwellEntry(unsigned int id)
{
    using namespace CONFIGPACK_STRUCT;
    _tagDWell_Item_Info info;
    std::memset(&info, 0, sizeof(info));
    info.dwItemID = id;
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_tagDWell_Item_Info>{info}, 0x20006, OPERATOR_DELETE, 0);
    CLocalConfigManager::GetInstance()->Update(&pack);
}

void CLiveViewFixture::SetSnapshotSettings(unsigned int pictures, const QString& folder)
{
    _tagSnap_Frame_Num count = {pictures};
    _tagPath_Info paths;
    std::memset(&paths, 0, sizeof(paths));
    // The UTF-8 bytes stay in a named variable because constData points into them during all three
    // copies.
    const QByteArray path = folder.toUtf8();
    std::strncpy(paths.szCapturePath, path.constData(), sizeof(paths.szCapturePath) - 1);
    std::strncpy(paths.szBackupPath, path.constData(), sizeof(paths.szBackupPath) - 1);
    std::strncpy(paths.szRecordPath, path.constData(), sizeof(paths.szRecordPath) - 1);
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_tagSnap_Frame_Num>{count},
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SNAP_FRAME_NUM,
                         CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
    pack.AddListItemInfo(std::list<_tagPath_Info>{paths}, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_PATH_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
    CLocalConfigManager::GetInstance()->Update(&pack);
}

void CLiveViewFixture::LoginAsGuard(const std::list<std::pair<unsigned int, unsigned long long>>& rights)
{
    using namespace CONFIGPACK_STRUCT;
    std::list<_node_access_rights> records;
    for (const auto& r : rights)
        records.push_back({kGuard, r.first, r.second});
    CConfigPack pack;
    pack.AddListItemInfo(records, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS,
                         OPERATOR_ADD, 0);
    WARDEN_UpdateNodeInfo(&pack);
    // The user switches only after the rights were handed over, so code that reacts to the login
    // can already find them.
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(kGuard);
}

CLivePreviewOPCtrl* CLiveViewFixture::MakeCtrl(CHelperBase* hooks)
{
    m_pCtrlArea.reset(new QWidget);
    m_pCtrlArea->resize(642, 482);
    m_pCtrlArea->show();
    m_pOwnCtrl.reset(new CLivePreviewOPCtrl(9001, hooks));
    // The qualified name calls the CLiveVideoOPCtrl version directly, without virtual dispatch to
    // an override.
    m_pOwnCtrl->CLiveVideoOPCtrl::Initial(m_pCtrlArea.get(), QColor(20, 25, 30), 100, 0);
    m_pOwnCtrl->LoadInfo();
    m_pOwnCtrl->Resume();
    return m_pOwnCtrl.get();
}

bool CLiveViewFixture::OpenView()
{
    if (m_bView)
        return true;
    m_pWindow = new QWidget;
    m_pWindow->resize(1100, 760);
    m_pTabs = new CFrameTabCtrl(m_pWindow);
    m_pTabs->setGeometry(0, 0, 1100, 55);
    m_pArea = new CClientViewWidget(m_pWindow);
    m_pArea->setGeometry(0, 55, 1100, 700);
    m_Factories[CViewElement::VIEW_TYPE_LIVE] = new CViewLiveFactory;
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    if (!views->InitialViewFrame(m_pArea, &m_Factories, m_pTabs))
        return false;
    // Set as soon as the frame is initialised, so TearDown quits the view manager even when
    // creating the view fails below.
    m_bView = true;
    if (!views->CreateView(kViewID, CViewElement::VIEW_TYPE_LIVE, QStringLiteral("live")))
        return false;
    views->SwitchViewMode(kViewID, CViewElement::VIEW_MODE_TABBED);
    m_pWindow->show();
    views->ShowView(kViewID);
    // The main window shows a view's default page (the live page) as it opens the view.
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kViewID);
    Pump(20);
    return Ctrl() != nullptr && Page() != nullptr;
}

// Looks the view up afresh on each call, so no pointer is kept past the view's life. Null means no
// such view or a controller of another type.
CLivePreviewOPCtrl* CLiveViewFixture::Ctrl()
{
    CViewElement* view = CMonitorViewManager::GetInstance()->GetViewContentByID(kViewID);
    return view ? dynamic_cast<CLivePreviewOPCtrl*>(view->m_pViewOPCtrl) : nullptr;
}

CLivePreviewFuncPageMain* CLiveViewFixture::Page()
{
    CViewElement* view = CMonitorViewManager::GetInstance()->GetViewContentByID(kViewID);
    if (!view || !view->m_pViewUI)
        return nullptr;
    return qobject_cast<CLivePreviewFuncPageMain*>(view->m_pViewUI->GetViewWndElement(0x1002));
}

// The second pass handles events that the first pass or the wait has queued. With ms at zero or
// below there is no waiting.
void CLiveViewFixture::Pump(int ms)
{
    QCoreApplication::processEvents();
    if (ms > 0)
        QTest::qWait(ms);
    QCoreApplication::processEvents();
}

} // namespace live_test
