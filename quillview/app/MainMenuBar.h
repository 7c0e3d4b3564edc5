// The main window's menus: Start, View, System and Help. Entries open the standing views, the
// function pages (through the page registry, which checks rights), and the organiser, lock,
// broadcast, password and about dialogs, show the user manual and quit. Rights are checked when
// an entry is chosen; every entry stays enabled. GUI thread only.
#pragma once

#include <QMenuBar>

class BroadcastDlg;
class QAction;
class QMenu;

class MainMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    MainMenuBar(BroadcastDlg* broadcast, QWidget* parent);

    QMenu* startMenu() const { return m_pStartMenu; }
    QMenu* viewMenu() const { return m_pViewMenu; }
    QMenu* systemMenu() const { return m_pSystemMenu; }
    QMenu* helpMenu() const { return m_pHelpMenu; }
    void SetBroadcastDlg(BroadcastDlg* broadcast) { m_pBroadcastDlg = broadcast; }
    // Whether the logged-in user may open a standing view of the kind: the user holds the right
    // of the kind's main page (only the local log asks for one). The saved views restored at
    // login pass the same check.
    static bool MayOpenView(unsigned int viewKind);

private slots:
    void slot_aboutToShow();
    void slot_triggered(QAction* action);
    void slot_functionPanel();
    void slot_recordReplay();
    void slot_quit();
    void slot_localLog();
    void slot_emap();
    void slot_alarmPreview();
    void slot_deviceManager();
    void slot_userManager();
    void slot_organizeView();
    void slot_lock();
    void slot_broadcast();
    void slot_switchUser();
    void slot_changePWD();
    void slot_basicConfig();
    void slot_exportConfig();
    void slot_importConfig();
    void slot_userManual();
    void slot_about();

private:
    // The first view of the kind, shown when the logged-in user may open it (MayOpenView);
    // otherwise the refusal names the entry.
    void showView(unsigned int viewKind, const QString& name);
    // A function page, when the function pages are registered.
    void openFunctionPage(unsigned int cmdId);
    static bool UserHasRight(unsigned long long rightMask);
    QMenu* AddLivePreviewMenu(QMenu* menu);

    QMenu* m_pStartMenu;
    QMenu* m_pViewMenu;
    QMenu* m_pSystemMenu;
    QMenu* m_pHelpMenu;
    BroadcastDlg* m_pBroadcastDlg;
};
