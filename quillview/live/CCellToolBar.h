// What the tool bars over a video cell share (the live cell bar and the playback window bar): a
// frameless tool window that never takes the focus from the main window, lowers itself when
// pressed, and owns the volume pop-up that its audio buttons open above themselves. Lowered, it
// stays above the window it belongs to: a window manager keeps it there, and without one the
// bar is put directly above that window (the X server would put it under every window).
//
// User-interface thread only.
#pragma once

#include "widgets/QluToolBar.h"

class CAudioCtrlDlg;
class QAction;

class CCellToolBar : public QluToolBar
{
    Q_OBJECT
public:
    // parent: the owning pane.
    explicit CCellToolBar(QWidget* parent);

    // Global rectangle of the cell: the pop-up hides when the mouse leaves it.
    void setBoundingRect(const QRect& rect);
    // Shown along the bottom 30 pixels of the cell (global rectangle), lowered, with the cell
    // as the pop-up's bounding rectangle.
    void ShowOver(const QRect& cell);
    CAudioCtrlDlg* AudioCtrl() const { return m_pAudioCtrl; }
    QAction* AudioOnAction() const { return m_pAudioOn; }
    QAction* AudioOffAction() const { return m_pAudioOff; }

public slots:
    // From an audio button: opens the pop-up above it, its state that of the shown button.
    void slot_showAudioCtrl();

protected:
    // As low as it goes while above the window it belongs to.
    void LowerToOwner();
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

    QAction* m_pAudioOn;
    QAction* m_pAudioOff;
    CAudioCtrlDlg* m_pAudioCtrl;
};
