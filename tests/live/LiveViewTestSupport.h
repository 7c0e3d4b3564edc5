// What the live view's tests share: a live view made by the program's live factory in a small
// main-window frame (its page, pane, panels and controller), the local settings in a private
// application folder, a logged-in user in the user store, the node tree with recorders and
// areas, the player manager and the stream tasks. The cells are native windows on the run's X
// server (the fixture chooses Qt's xcb platform); without DISPLAY the tests are skipped.
#pragma once

#include "LiveWindowTestSupport.h"

#include "CCfgItemFactory_MC.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "shell/CMonitorViewManager.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

class CClientViewWidget;
class CFrameTabCtrl;
class CHelperBase;
class CLivePreviewFuncPageMain;
class CLivePreviewOPCtrl;
class QWidget;

namespace live_test {

// The window's area as the screen shows it (windows above it included), kept in the build folder
// ("live_view_shots") for a person to look at.
void KeepShot(QWidget* window, const char* name);

class CLiveViewFixture : public ::testing::Test
{
protected:
    static const unsigned int kViewID = 5001;
    static const unsigned int kAdmin = 7;
    static const unsigned int kGuard = 8; // an operator with the rights the test gives

    void SetUp() override;
    void TearDown() override;

    bool IsSkipped() const { return m_bSkipped || HasFatalFailure(); }
    // Recorders in the node tree and the device SDK (offline unless a simulator serves them).
    bool StartRecorders(const std::vector<Recorder>& recorders);
    // Areas (id, parent) and channels placed in areas (channel, area).
    void AddAreas(const std::vector<std::pair<unsigned int, unsigned int>>& areas);
    void PlaceChannels(const std::vector<std::pair<unsigned int, unsigned int>>& links,
                       int operation = 2);
    void RenameArea(unsigned int area, const std::string& name);
    // Dwell entries: a channel group or a scheme with its members and dwell seconds.
    void AddDwellEntry(unsigned int id, int type, const std::string& name, int seconds,
                       const std::list<unsigned int>& members);
    void DeleteDwellEntry(unsigned int id);
    // Snapshots: the number of pictures and the folder (also the backup and record folders).
    void SetSnapshotSettings(unsigned int pictures, const QString& folder);
    // The logged-in user: kAdmin (every right) or kGuard with rights on these nodes.
    void LoginAsGuard(const std::list<std::pair<unsigned int, unsigned long long>>& rights);

    // A controller of its own over a shown area of 642 x 482 (no pane, so no clock: the test
    // steps the dwells), loaded and shown as the view framework does.
    CLivePreviewOPCtrl* MakeCtrl(CHelperBase* hooks = nullptr);

    // The live view (made on first use) and its parts.
    bool OpenView();
    CLivePreviewOPCtrl* Ctrl();
    CLivePreviewFuncPageMain* Page();
    QWidget* Window() const { return m_pWindow; }
    // Runs queued work of the event loop.
    static void Pump(int ms = 0);

    std::unique_ptr<QTemporaryDir> m_pDir;
    CCfgItemFactory_MC m_cfgFactory;
    CLiveRig m_rig;
    CStreamCtrlConcreteFactory m_playFactory;
    CEventLog m_streamEvents;
    QWidget* m_pWindow = nullptr;
    CFrameTabCtrl* m_pTabs = nullptr;
    CClientViewWidget* m_pArea = nullptr;
    ViewFactoryMap m_Factories;
    bool m_bView = false;
    std::unique_ptr<QWidget> m_pCtrlArea;
    std::unique_ptr<CLivePreviewOPCtrl> m_pOwnCtrl;
    bool m_bSkipped = false;
};

} // namespace live_test
