/*
 * Holds buttons and pages as pairs and keeps one pair active. Clicks, selectItem and addItem all
 * end in slot_SelectChanged, which sets flag, look and page visibility for every item in one pass.
 * Geometry is handled apart from that in placeItems, which runs after each addition and each
 * resize.
 */
#include "ShortCutWnd.h"

#include "ShortCutButton.h"

ShortCutWnd::ShortCutWnd(QWidget* parent)
    : QLabel(parent)
    , m_pBackground(new QLabel(this))
{
    setAlignment(Qt::AlignLeft);
    m_pBackground->setObjectName(QStringLiteral("shortCutBackground"));
}

void ShortCutWnd::addItem(const QString& iconPath, QString text, QWidget* page, int fixedWidth,
                          int fixedHeight)
{
    // The size before the append is the index the new item will have, so the first button gets 0.
    auto* button = new ShortCutButton(m_items.size(), iconPath, text, this);
    connect(button, &ShortCutButton::sig_select, this, &ShortCutWnd::slot_SelectChanged);
    // A child created after its parent became visible stays hidden until it is shown.
    button->show();
    // Reparenting hides the page; slot_SelectChanged below makes it visible.
    page->setParent(this);
    page->move(310, 50);
    if (fixedWidth != 0)
        page->setFixedWidth(fixedWidth);
    if (fixedHeight != 0)
        page->setFixedHeight(fixedHeight);
    m_items.append({button, page, fixedWidth != 0, fixedHeight != 0});
    placeItems();
    slot_SelectChanged(button);
}

bool ShortCutWnd::selectItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return false;
    m_items[index].button->setSelected(true);
    slot_SelectChanged(m_items[index].button);
    return true;
}

void ShortCutWnd::slot_SelectChanged(const ShortCutButton* btnSelected)
{
    // Every item is visited, so the one selected before loses its flag and its page along with
    // gaining the normal look.
    for (const ItemData& item : m_items) {
        const bool chosen = item.button == btnSelected;
        item.button->setSelected(chosen);
        if (chosen)
            item.button->onSelect();
        else
            item.button->onNormal();
        item.page->setVisible(chosen);
    }
}

void ShortCutWnd::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    placeItems();
}

void ShortCutWnd::placeItems()
{
    const int w = width(), h = height();
    m_pBackground->setGeometry(0, 1, 210, h - 1);
    for (int k = 0; k < m_items.size(); ++k) {
        const ItemData& item = m_items[k];
        // Buttons follow each other without gaps: tops at 1, 31, 61. At 211 wide, a selected one
        // reaches one pixel past the background.
        item.button->setGeometry(0, 1 + 30 * k, 211, 30);
        // A strip of 1000 x 600 gives a page of 640 x 470, leaving 50 free at the right and 80
        // below. A fixed side keeps the page's present size.
        item.page->setGeometry(310, 50, item.fixedWidth ? item.page->width() : w - 360,
                               item.fixedHeight ? item.page->height() : h - 130);
    }
}
