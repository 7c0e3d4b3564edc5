// The window that holds a view while it floats: its own frame with a title strip that imitates
// one selected tab carrying the view's name, moved by that strip and maximised by a double
// click on it, full screen while its view is (Escape shows the view again), and a menu (save,
// rename, delete, save as channel group for live views; back to a tab and 1024 x 768 for every
// view). Closing the window of an unsaved live view asks whether to save it. GUI thread only.
#pragma once

#include "MV_INTERACTION_DEF.h"
#include "Observer.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

class FullScreenExitKey;
class QLabel;
class QMenu;
class QluButton;
class StretchImage;

class PopupDialog : public QWidget, public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    PopupDialog(unsigned int viewId, QWidget* parent, Qt::WindowFlags flags);
    ~PopupDialog() override;

    void setTabText(const QString& text);
    QString tabText() const;
    unsigned int viewID() const { return m_dwViewID; }
    bool isViewFullScreen() const { return m_bFullScreen; }
    QMenu* menu() const { return m_pMenu; }

    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

private slots:
    void slot_aboutToShow();
    void slot_deleteView();
    void slot_saveAsMPGroup();
    void slot_changName();
    void slot_saveView();
    void slot_tabView();
    void slot_1024_X_768();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    // Asks for a name under the title; on acceptance saves the live view under it.
    bool SaveAsNewView(const char* titleId);
    // In full screen the title strip's tab look goes, and so do the frame pieces the view then
    // covers.
    void SetFullScreenLook(bool fullScreen);
    void PlaceViewTopWindow();

    StretchImage* m_pBottom;
    StretchImage* m_pLeft;
    StretchImage* m_pRight;
    StretchImage* m_pMiddle;
    StretchImage* m_pLeftTop;
    StretchImage* m_pRightTop;
    StretchImage* m_pTabStrip;
    StretchImage* m_pTabPicture;
    QLabel* m_pTitle;
    QluButton* m_pMenuBtn;
    QMenu* m_pMenu;
    bool m_bMoving;
    QPoint m_dragOffset;
    unsigned int m_dwViewID;
    QWidget* m_pViewTopWnd;
    bool m_bFullScreen;
    // Escape while the view is full screen: the way back.
    FullScreenExitKey* m_pFullScreenExitKey;
    // The place and size of the window's inside before full screen (not of its frame, which
    // a window manager puts back around the inside).
    QPoint m_ptSavedPos;
    QSize m_szSavedSize;
};
