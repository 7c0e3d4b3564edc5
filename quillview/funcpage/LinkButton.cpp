/*
 * Makes a button look and act like a hyperlink that reports its command name. Both constructors
 * end in init, which sets the starting look and connects the click; pointer and focus events then
 * switch between the underlined and the plain state.
 */
#include "LinkButton.h"

#include "widgets/SkinStyleSheet.h"

#include <QVariant>

// The single string is the CMDID, not the text, which the caller sets afterwards.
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
    setLinkLook("main");
    SkinStyleSheet::setLook(this, "hover", false);
    connect(this, &LinkButton::clicked, this, &LinkButton::slClicked);
}

void LinkButton::setLinkLook(const char* look)
{
    SkinStyleSheet::setLook(this, "link", QString::fromLatin1(look));
}

// The name is read at the click, not when the connection is made.
void LinkButton::slClicked(bool) { emit sig_CMDIDSel(m_strCMDID); }

void LinkButton::enterEvent(QEvent* event)
{
    QluButton::enterEvent(event);
    setCursor(Qt::PointingHandCursor);
    // Works on a copy of the current font, so only the underline changes.
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    SkinStyleSheet::setLook(this, "hover", true);
}

void LinkButton::toNormal()
{
    setCursor(Qt::ArrowCursor);
    QFont plain = font();
    plain.setUnderline(false);
    setFont(plain);
    SkinStyleSheet::setLook(this, "hover", false);
}

void LinkButton::leaveEvent(QEvent* event)
{
    QluButton::leaveEvent(event);
    toNormal();
}

// Losing the focus also ends the hover look, even if no leave event has arrived.
void LinkButton::focusOutEvent(QFocusEvent* event)
{
    QluButton::focusOutEvent(event);
    toNormal();
}
