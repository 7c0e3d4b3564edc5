// The small notice pop-up at the bottom right of the screen. One instance serves the whole
// program: AlertMessageBox::message(text) adds a line and opens the pop-up with a slide, which
// counts down and slides closed by itself about six seconds after the last notice. It opens
// above the program's other windows, also those made after it, and is hidden while closed. The
// mouse over the pop-up holds it open; it can be dragged and closed with its close button.
// GUI thread only.
#pragma once

#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QTextEdit;
class QluButton;

class AlertMessageBox : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 300;
    static constexpr int Height = 200;

    // Shows a notice: appended as a line while the pop-up is open; otherwise the pop-up opens
    // with it. A notice that arrives while the pop-up slides closed opens it again after.
    static void message(const QString& text);
    // Empties the notice text, if there is a pop-up.
    static void clear();
    // The pop-up; null before the first notice.
    static AlertMessageBox* instance() { return m_handle; }
    // Periods of the count-down tick (1000 ms) and of the slides (300 ms); tests shorten them.
    static void setTiming(int tickMs, int slideMs);

    void start();
    void end();

    bool isAnimating() const { return m_bAnimating; }
    bool isClosing() const { return m_bClosing; }
    bool isHovered() const { return m_bHovered; }
    int elapsed() const { return m_nElapsed; }
    QPoint homePosition() const { return m_home; }
    QString text() const;
    bool isCountingDown() const { return m_timer.isActive(); }

public slots:
    void slot_close(bool checked = false);
    void slot_timeout();
    void slot_finishAnimation();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AlertMessageBox();
    void append(const QString& text);
    void showWhileItHasHeight();
    void setOpaqueLook(bool opaque);
    static QSize screenSize();

    static AlertMessageBox* m_handle;
    static QPropertyAnimation* m_animation;
    static int m_nTickMs;
    static int m_nSlideMs;

    QLabel* m_pBackground;
    QLabel* m_pTopMid;
    QLabel* m_pBottomMid;
    QLabel* m_pLeft;
    QLabel* m_pRight;
    QLabel* m_pTopLeft;
    QLabel* m_pTopRight;
    QLabel* m_pBottomLeft;
    QLabel* m_pBottomRight;
    QLabel* m_pTitle;
    QluButton* m_pClose;
    QTextEdit* m_pText;
    bool m_bDragging = false;
    QPoint m_dragOffset;
    QTimer m_timer;
    bool m_bAnimating = false;
    bool m_bHovered = false;
    int m_nElapsed = 0;
    int m_nTimeout = 5000;
    bool m_bClosing = false;
    QPoint m_home;
    QStringList m_pending; // notices that came during the closing slide
};
