// Task page base of the menu pages that list what can be changed about one object (a device, a
// user, a group, a scheme, a schedule): the task panel on the left (TaskViewBase) over the
// SkinPicture::funcPaneView picture, the main and child titles with the tip icon, a line, and a
// scrolling content area (at least 800 x 400) holding a description box. Layout for width w and
// height h, L = trunc(0.2 w), T = trunc(0.8 w - 10), n = lines of the wrapped title:
//   picture (L, 0, trunc(0.8 w), h); main title (trunc(0.2 w + 40), 45, T, 25 n);
//   tip icon (trunc(0.2 w + 55), 82, 32, 32); child title (trunc(0.2 w + 95), 87, T, 20 n);
//   line (L, 140, trunc(0.8 w), 1); scroll area (L, 150, trunc(0.8 w), h - 150);
//   description box (300, 40, 300, its height) inside the content widget.
//
// For derived pages: create your controls (typically LinkButtons to the pages that change one
// thing) as children of m_pContentWidget; set the description with m_pDescription->setIcon
// and setText, which takes its place at the next resize. No virtual operations are added.
#pragma once

#include "TaskViewBase.h"

class AdaptImage;
class DescriptionLabel;
class QLabel;
class QluScrollArea;

class TaskBlackViewBase : public TaskViewBase
{
    Q_OBJECT
public:
    TaskBlackViewBase(const QString& panelName, QWidget* parent);

    void setMainTitle(const QString& text);
    void setChildTitle(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

    QLabel* m_pMainTitle;
    AdaptImage* m_pTipIcon;
    QLabel* m_pChildTitle;
    QWidget* m_pLine;
    DescriptionLabel* m_pDescription;
    QluScrollArea* m_pScrollArea;
    QWidget* m_pContentWidget;
};
