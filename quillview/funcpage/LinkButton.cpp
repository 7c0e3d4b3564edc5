#include "LinkButton.h"

namespace {

QString LinkStyle(const char* colour)
{
    return QStringLiteral("LinkButton { border: none; background: transparent; text-align: left; "
                          "color: %1; font: 18px; }")
        .arg(QLatin1String(colour));
}

} // namespace

LinkButton::LinkButton(const QString& cmdid, QWidget* parent) : QluButton(parent), m_strCMDID(cmdid)
{
    init();
}

LinkButton::LinkButton(const QString& text, const QString& cmdid, QWidget* parent)
    : QluButton(text, parent), m_strCMDID(cmdid)
{
    init();
}

void LinkButton::init()
{
    setEnterStyle(LinkStyle("#FFFFFF"), false);
    setLeaveStyle(LinkStyle("#CCCCCC"), true);
    connect(this, &LinkButton::clicked, this, &LinkButton::slClicked);
}

void LinkButton::setEnterStyle(const QString& style, bool apply)
{
    m_strEnterStyle = style;
    if (apply)
        setStyleSheet(style);
}

void LinkButton::setLeaveStyle(const QString& style, bool apply)
{
    m_strLeaveStyle = style;
    if (apply)
        setStyleSheet(style);
}

void LinkButton::slClicked(bool) { emit sig_CMDIDSel(m_strCMDID); }

void LinkButton::enterEvent(QEvent* event)
{
    QluButton::enterEvent(event);
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setStyleSheet(m_strEnterStyle);
}

void LinkButton::toNormal()
{
    setCursor(Qt::ArrowCursor);
    QFont plain = font();
    plain.setUnderline(false);
    setFont(plain);
    setStyleSheet(m_strLeaveStyle);
}

void LinkButton::leaveEvent(QEvent* event)
{
    QluButton::leaveEvent(event);
    toNormal();
}

void LinkButton::focusOutEvent(QFocusEvent* event)
{
    QluButton::focusOutEvent(event);
    toNormal();
}
