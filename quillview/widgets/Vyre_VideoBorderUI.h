// The skinned picture frame round a video pane: four edges and four corners 8 pixels wide
// around the content widget, which fills the rest.
//
// The view controllers build a pane in this order: the border as a child of their view
// widget, the pane with the border as parent, the pane stored in m_pContentWidget, then show
// the border.
#pragma once

#include <QWidget>

class StretchImage;

class Vyre_VideoBorderUI : public QWidget
{
    Q_OBJECT
public:
    explicit Vyre_VideoBorderUI(QWidget* parent = nullptr);

    // The framed pane; placed at (8, 8, W - 16, H - 16) from the next resize on.
    QWidget* m_pContentWidget;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StretchImage* m_pLeft;
    StretchImage* m_pRight;
    StretchImage* m_pTop;
    StretchImage* m_pBottom;
    StretchImage* m_pLeftTop;
    StretchImage* m_pRightTop;
    StretchImage* m_pLeftBottom;
    StretchImage* m_pRightBottom;
};
