/*
 * Draws a text button whose selected state is its own flag, m_bSelect, and not Qt's checked state.
 * A release flips the flag, and the click that follows reports it with the mask through
 * slot_clicked. Mouse events also switch cursor, underline and look, with the selected look taking
 * precedence over hover.
 */
#include "OptionButton.h"

#include "widgets/SkinStyleSheet.h"

#include <QMouseEvent>

OptionButton::OptionButton(const QString& text, QWidget* parent)
    : QluButton(text, parent)
    , m_mask(0)
    , m_bSelect(false)
{
    showLook(false);
    connect(this, &QPushButton::clicked, this, &OptionButton::slot_clicked);
}

void OptionButton::setSelect(bool select)
{
    m_bSelect = select;
    showLook(false);
}

void OptionButton::slot_clicked()
{
    emit sig_sendSelectAndMask(m_bSelect, m_mask);
}

void OptionButton::setUnderline(bool underline)
{
    // font() gives a copy, so the change has no effect until it is set back.
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
}

void OptionButton::showHover()
{
    setCursor(Qt::PointingHandCursor);
    setUnderline(!m_bSelect);
    showLook(true);
}

void OptionButton::showLook(bool hover)
{
    SkinStyleSheet::setLook(this, "look", QLatin1String(m_bSelect ? "select" : hover ? "hover" : "normal"));
}

void OptionButton::enterEvent(QEvent* event)
{
    showHover();
    QluButton::enterEvent(event);
}

void OptionButton::leaveEvent(QEvent* event)
{
    setCursor(Qt::ArrowCursor);
    setUnderline(false);
    showLook(false);
    QluButton::leaveEvent(event);
}

void OptionButton::mousePressEvent(QMouseEvent* event)
{
    showHover();
    QluButton::mousePressEvent(event);
}

void OptionButton::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(Qt::PointingHandCursor);
    QluButton::mouseMoveEvent(event);
}

void OptionButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The flip comes before the base class handles the release, because clicked is emitted from
    // there and slot_clicked must see the new state.
    m_bSelect = !m_bSelect;
    showHover();
    QluButton::mouseReleaseEvent(event);
}
