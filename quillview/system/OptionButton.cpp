#include "OptionButton.h"

#include <QMouseEvent>

OptionButton::OptionButton(const QString& text, QWidget* parent)
    : QluButton(text, parent)
    , m_mask(0)
    , m_strHoverStyle("QPushButton { color: #FFFFFF; background: transparent; font: 13px; "
                      "border: 0px; }")
    , m_strNormalStyle("QPushButton { color: #C3C3C3; background: transparent; font: 13px; "
                       "border: 0px; }")
    , m_strSelectStyle("QPushButton { color: #C3C3C3; background: transparent; "
                       "border-image: url(:/skin/LogSelect.png); font: 13px; border: 0px; }")
    , m_bSelect(false)
{
    setStyleSheet(m_strNormalStyle);
    connect(this, &QPushButton::clicked, this, &OptionButton::slot_clicked);
}

void OptionButton::setSelect(bool select)
{
    m_bSelect = select;
    setStyleSheet(select ? m_strSelectStyle : m_strNormalStyle);
}

void OptionButton::slot_clicked()
{
    emit sig_sendSelectAndMask(m_bSelect, m_mask);
}

void OptionButton::setUnderline(bool underline)
{
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
}

void OptionButton::showHover()
{
    setCursor(Qt::PointingHandCursor);
    setUnderline(!m_bSelect);
    setStyleSheet(m_bSelect ? m_strSelectStyle : m_strHoverStyle);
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
    setStyleSheet(m_bSelect ? m_strSelectStyle : m_strNormalStyle);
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
    m_bSelect = !m_bSelect;
    showHover();
    QluButton::mouseReleaseEvent(event);
}
