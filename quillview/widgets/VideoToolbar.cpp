/*
 * Lays buttons, foreign widgets and gaps from left to right, with m_nNextX as the running place
 * for the next item. A button's press goes to slot_SelectChanged, which moves the selection within
 * its group, and its click is passed on as the bar's own signal. A button, a 100-pixel gap and
 * another button start at x 0, 43 and 143.
 */
#include "VideoToolbar.h"

#include "ToolbarButton.h"

namespace {

const int kItemTop = 2;
const int kItemHeight = 36;

} // namespace

VideoToolbar::VideoToolbar(QWidget* parent)
    : QLabel(parent, Qt::WindowFlags())
    , m_nNextX(0)
{
    setMouseTracking(true);
    setFixedHeight(40);
}

ToolbarButton* VideoToolbar::addItem(const QString& image, int id, int group, int value)
{
    auto* button = new ToolbarButton(image, id, group, value, this);
    button->setMouseTracking(true);
    button->setGeometry(m_nNextX, kItemTop, 43, kItemHeight);
    connect(button, &ToolbarButton::sig_pressed, this, &VideoToolbar::slot_SelectChanged);
    connect(button, &ToolbarButton::sig_clicked, this, &VideoToolbar::sig_clicked);
    m_buttons.append(button);
    m_widgets.append(button);
    button->show();
    m_nNextX += 43;
    return button;
}

void VideoToolbar::addItem(int width, QWidget* widget)
{
    if (!widget)
        return;
    widget->setParent(this);
    widget->setMouseTracking(true);
    widget->setGeometry(m_nNextX, kItemTop, width, kItemHeight);
    m_widgets.append(widget);
    // Changing the parent hides a widget, so it must be shown again.
    widget->show();
    m_nNextX += width;
}

void VideoToolbar::addSpacer(int width)
{
    auto* gap = new QLabel(this);
    gap->setObjectName(QStringLiteral("toolbarGap"));
    gap->setGeometry(m_nNextX, kItemTop, width, kItemHeight);
    gap->show();
    m_nNextX += width;
}

void VideoToolbar::setDefault(ToolbarButton* button)
{
    slot_SelectChanged(button);
}

ToolbarButton* VideoToolbar::itemAt(int id) const
{
    for (ToolbarButton* b : m_buttons)
        if (b->id() == id)
            return b;
    return nullptr;
}

void VideoToolbar::slot_SelectChanged(ToolbarButton* btnSelected)
{
    if (btnSelected && btnSelected->group() == 0)
        return;
    // The group is cleared first, the pressed button included, and the selection comes last; the
    // other order would deselect it again.
    for (ToolbarButton* b : m_buttons) {
        if (b->group() != 0 && (!btnSelected || b->group() == btnSelected->group()))
            b->setSelect(false);
    }
    if (btnSelected)
        btnSelected->setSelect(true);
}
