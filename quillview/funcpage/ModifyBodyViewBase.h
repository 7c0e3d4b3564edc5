// Task page base of the list pages that create, change and delete users, areas, devices,
// channel groups, schemes, schedules and sensors: the task panel on the left (TaskViewBase),
// and to its right a title band (the body picture, SkinPicture::viewTop), the main and child
// titles with the tip icon, and the body below. The titles read "Main Title" and "Child Title"
// until set and wrap to the width at every resize. Layout for width w and height h,
// L = trunc(0.2 w), n = lines of the wrapped title:
//   band (L, 0, w - L, 150); main title (L + 40, 55, w - L - 50, 25 n);
//   tip icon (L + 55, 92, 32, 32); child title (L + 95, 97, w - L - 110, 20 n);
//   body (L, 150, w - L, h - 150).
//
// For derived pages: create your controls as children of m_pBodyWidget (its dark style sheet
// reaches them) and place them in your own resizeEvent after calling this one. No virtual
// operations are added.
#pragma once

#include "TaskViewBase.h"

class AdaptImage;
class QLabel;

class ModifyBodyViewBase : public TaskViewBase
{
    Q_OBJECT
public:
    ModifyBodyViewBase(const QString& panelName, QWidget* parent);

    void setMainTitle(const QString& text);
    void setChildTitle(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

    QLabel* m_pMainTitle;
    AdaptImage* m_pTipIcon;
    QLabel* m_pChildTitle;
    QWidget* m_pBodyWidget;
};
