// The skinned look and the title-bar dragging shared by the frameless dialog bases: a dark
// body, nine border pictures, the application icon and a centred title in a 35-pixel title
// bar, and a close button at its left.
#pragma once

#include <QPoint>
#include <QString>

class AdaptImage;
class QLabel;
class QMouseEvent;
class QWidget;
class QluButton;
class StretchImage;

class CustomDialogFrame
{
public:
    static constexpr int TitleBarHeight = 35;

    // Creates the pieces as children of `host`, in drawing order.
    explicit CustomDialogFrame(QWidget* host);

    void setTitle(const QString& title);
    QString title() const;
    void initStyleSheet();
    // Places the pieces for a host of w x h pixels.
    void layout(int w, int h);

    // Dragging by the title bar; each returns true when it handled the event.
    bool mousePress(QMouseEvent* event);
    bool mouseMove(QMouseEvent* event);
    void mouseRelease();
    bool isDragging() const { return m_bDragging; }

    QluButton* closeButton() const { return m_pClose; }
    AdaptImage* titleIcon() const { return m_pIcon; }
    QLabel* titleLabel() const { return m_pTitle; }

private:
    QWidget* m_pHost;
    QWidget* m_pBackground;
    StretchImage* m_pTopMid;
    StretchImage* m_pBottomMid;
    StretchImage* m_pLeftMid;
    StretchImage* m_pRightMid;
    StretchImage* m_pTopLeft;
    StretchImage* m_pTopRight;
    StretchImage* m_pBottomLeft;
    StretchImage* m_pBottomRight;
    StretchImage* m_pLeftBottom;
    StretchImage* m_pRightBottom;
    AdaptImage* m_pIcon;
    QLabel* m_pTitle;
    QluButton* m_pClose;
    bool m_bDragging = false;
    QPoint m_dragOffset;
};
