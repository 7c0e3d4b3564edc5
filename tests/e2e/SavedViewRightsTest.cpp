// The saved views restored at a login, on the program as quillview/app builds it, over three
// sessions in one application directory with a simulated recorder: the super administrator's
// first run leaves a live view of the recorder's four channels and the other standing views
// saved; an operator who may watch the first channel only and may not use the local log logs
// in next; the administrator after him finds his views as he left them.
#include "SavedViewSessions.h"
#include "ShellTestSupport.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "config/CAppBasicConfig.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "Lexa.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using live_test::WaitForUI;

namespace {

class SavedViewRights : public e2e::SavedViewSessions
{
protected:
    // The operator may watch the recorder's first channel alone.
    void FirstRun() { e2e::SavedViewSessions::FirstRun({0}); }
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
