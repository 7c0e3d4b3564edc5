// Page base of the pages that add, change or set one thing: a title band (picture, large main
// title, tip icon, smaller child title), a body below it (plain, or inside a scroll area), and
// OK and Cancel buttons with the Return, Enter and Escape keys. Titles wrap to the page width at
// every resize; a title label grows by one line's height per line (25 pixels for the main
// title, 20 for the child title); the child title keeps its place whatever the main title's
// height.
//
// For derived pages:
// - Create your controls as children of m_pBodyWidget (in a scrolling page the body is the
//   scroll area's widget, at least 1024 x 300, and the two buttons are its children too) and
//   place them, and the two buttons, in your own resizeEvent after calling this one. The
//   buttons start at OK (670, 240, 90, 30) and Cancel (550, 240, 90, 30).
// - Override slot_Enter to check the input and save with CFuncPageWorkLayerWidget::Commit;
//   the completed save rolls the page's group back. The base slot_Enter and slot_Cancel roll
//   back at once.
// - Your own virtual operations come after slot_Cancel.
// - Override SetExeParam to read the jump's node and parameter; call this class's first.
//
// Virtual operations after QWidget's: SetExeParam, Update, slot_OnSaveResult (page layers),
// slot_Enter, slot_Cancel.
#pragma once

#include "CFuncPageWorkLayerWidget.h"

class AdaptImage;
class QLabel;
class QluPushButton;
class QluScrollArea;
class StretchImage;

class TitleViewBase : public CFuncPageWorkLayerWidget
{
    Q_OBJECT
public:
    // With scrolling true the body sits in a scroll area.
    TitleViewBase(QWidget* parent, bool scrolling);

    // The texts take their wrapped layout at the next resize.
    void setMainTitle(const QString& text);
    void setChildTitle(const QString& text);

protected slots:
    // Both return to the previous page of the page's group.
    virtual void slot_Enter();
    virtual void slot_Cancel();

protected:
    // Ctrl+Period: Cancel; Escape: Cancel; Return, Enter, keypad Enter: OK. A chosen button is
    // clicked only while it is visible and enabled (the key is taken either way); other keys
    // go to the parent.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    StretchImage* m_pTitleImage;
    QWidget* m_pBodyWidget;
    QLabel* m_pMainTitle;
    AdaptImage* m_pTipIcon;
    QLabel* m_pChildTitle;
    QluPushButton* m_pOKBtn;
    QluPushButton* m_pCancelBtn;
    // Null in a page without scrolling.
    QluScrollArea* m_pScrollArea;
};
