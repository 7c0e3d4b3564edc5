// The collapsible side panel of the live and playback pages: a title bar (GButtonTop), one body
// (GMiddleView) and a column of header buttons (GButtonDown), one per item. Pressing a header
// button shows its item's widget in the body and its caption in the title bar; the item added
// last is selected. The title bar's arrow collapses the panel to a 35-pixel strip and expands it
// to 280 pixels. With a splitter attached (the panel its first widget) the panel sets the
// splitter's sizes itself, and the end of a drag collapses an expanded panel left at 120 pixels
// or less and expands a collapsed one dragged to 36 or more; without one it only emits
// sig_fixed with the width for its owner to apply.
#pragma once

#include <QList>
#include <QWidget>

class GButtonDown;
class GButtonTop;
class GMiddleView;
class QSplitter;
class QVBoxLayout;
class StretchImage;

class GatherCtrlWnd : public QWidget
{
    Q_OBJECT
public:
    static const int EXPANDED_WIDTH = 280;
    static const int COLLAPSED_WIDTH = 35;

    struct ItemData
    {
        QString strCaption;
        GButtonDown* pButton;
        QWidget* pWidget;
    };

    explicit GatherCtrlWnd(QWidget* parent = nullptr);

    // Adds a header button with the icon and caption for the widget and selects it.
    virtual void addItem(const QString& iconPath, const QString& caption, QWidget* widget);
    // Selects the item of w (null is ignored); a widget of no item unselects every button.
    void setCurrentWidget(QWidget* w);
    // Connects the end of a drag of a QluSplitter to the collapse and expand rule.
    void attachSplitter(QSplitter* s);

    bool isExpanded() const;
    const QList<ItemData>& items() const { return m_Items; }
    GButtonTop* titleBar() const { return m_pTitle; }
    GMiddleView* body() const { return m_pBody; }

signals:
    void sig_fixed(int fixedWidth);

public slots:
    void slot_fixed();
    void slot_statuChanged(bool statu);
    void slot_SelChanged(const GButtonDown* btnSelected);

protected:
    // Adds an item whose header button a derived panel made and connects itself; nothing is
    // selected.
    void appendItem(GButtonDown* button, const QString& caption, QWidget* widget);

private:
    void initLayout();
    void fixedBySplitter(int w);

    GButtonTop* m_pTitle;
    GMiddleView* m_pBody;
    QList<ItemData> m_Items;
    QVBoxLayout* m_pLayout;
    StretchImage* m_pLeftEdge;
    StretchImage* m_pRightEdge;
    QSplitter* m_pSplitter;
};
