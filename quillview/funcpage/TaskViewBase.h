// Page base with the task panel on the left fifth of the page and a picture on the rest. The
// panel is named with the first constructor argument (pages use a CMDID name; its links come
// from the "subPage" of that id in "FuncPaneCfg.xml") and reloads its links at every show.
// Layout for width w and height h, L = trunc(0.2 w): task panel (0, 0, L, h), picture
// (L, 0, trunc(0.8 w), h). Minimum width 200.
//
// Derived pages reach m_pTaskPanel and m_pBodyImage; the save cycle comes from
// CFuncPageWorkLayerWidget. This base adds no virtual operations.
#pragma once

#include "CFuncPageWorkLayerWidget.h"

class CTaskPanel;
class StretchImage;

class TaskViewBase : public CFuncPageWorkLayerWidget
{
    Q_OBJECT
public:
    TaskViewBase(const QString& panelName, const QString& bodyPicture, QWidget* parent);

    CTaskPanel* taskPanel() const { return m_pTaskPanel; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // trunc(0.2 w): the panel's width and the x where the page's content starts.
    static int PanelWidth(int width);
    // trunc(factor w), the factor applied to w as a floating-point number.
    static int Part(double factor, int width);

    CTaskPanel* m_pTaskPanel;
    StretchImage* m_pBodyImage;
};
