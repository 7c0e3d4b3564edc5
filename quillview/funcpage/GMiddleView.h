// The body of the accordion side panel: a dark background, the widget of the selected item (not
// owned until set, then a child of the view) and a three-piece separator along the bottom edge.
#pragma once

#include <QWidget>

class StretchImage;

class GMiddleView : public QWidget
{
    Q_OBJECT
public:
    explicit GMiddleView(QWidget* parent = nullptr);

    // Null is ignored; otherwise w becomes the body widget (the previous one is hidden), shown
    // over the view less its 2-pixel separator.
    void setMidView(QWidget* w);
    QWidget* midView() const { return m_pCurrent; }
    // Shows or hides the body widget and the separator; the background stays.
    void changeStatu(bool show);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_pBackground;
    QWidget* m_pCurrent;
    StretchImage* m_pSeparatorLeft;
    StretchImage* m_pSeparatorMiddle;
    StretchImage* m_pSeparatorRight;
};
