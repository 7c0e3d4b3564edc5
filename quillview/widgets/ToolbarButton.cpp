/*
 * Draws a picture button by cutting one frame out of a four-frame strip through its own style
 * sheet. Enter, leave, enable and selection changes pick the frame, and keepsLook decides whether
 * the pointer may alter it. A press is announced before the base class handles it, so a receiver
 * can select the button before the click signal follows.
 */
#include "ToolbarButton.h"

#include <QEvent>

ToolbarButton::ToolbarButton(const QString& image, int id, int group, int value, QWidget* parent)
    : QluButton(parent)
    , m_strImage(image)
    , m_bSelected(false)
    , m_nID(id)
    , m_nGroup(group)
    , m_nValue(value)
{
    setFixedSize(43, 36);
    if (m_nGroup != 0) {
        onNormal();
    } else {
        // Kept until the first enter, leave or enable change installs a one-frame look.
        setStyleSheet(QStringLiteral("ToolbarButton { border-image: url(%1) 0 43 0 86; }"
                                     "ToolbarButton:hover { border-image: url(%1) 0 129 0 0; }"
                                     "ToolbarButton:pressed { border-image: url(%1) 0 86 0 43; }"
                                     "ToolbarButton:disabled { border-image: url(%1) 0 0 0 129; }")
                          .arg(m_strImage));
    }
    connect(this, &ToolbarButton::clicked, this, &ToolbarButton::slot_clicked);
}

// The cuts are top, right, bottom and left: "0 43 0 86" on a 172-pixel strip leaves pixels 86 to
// 128, the third frame.
void ToolbarButton::showFrame(const char* cuts)
{
    setStyleSheet(QStringLiteral("ToolbarButton{ border-image: url(%1) %2 }")
                      .arg(m_strImage, QLatin1String(cuts)));
}

void ToolbarButton::onNormal()
{
    showFrame("0 43 0 86");
}

void ToolbarButton::onHover()
{
    showFrame("0 129 0 0");
}

void ToolbarButton::onSelect()
{
    showFrame("0 86 0 43");
}

void ToolbarButton::onDisabled()
{
    showFrame("0 0 0 129");
}

void ToolbarButton::setSelect(bool on)
{
    if (m_nGroup == 0)
        return;
    m_bSelected = on;
    if (on)
        onSelect();
    else if (isEnabled())
        onNormal();
    else
        onDisabled();
}

void ToolbarButton::slot_clicked(bool)
{
    emit sig_clicked(this);
}

// While this holds, enter and leave must not replace the look, or passing the pointer over a
// selected button would wipe its selected frame.
bool ToolbarButton::keepsLook() const
{
    return !isEnabled() || (m_nGroup != 0 && m_bSelected);
}

// Installing a look raises a style change that comes back here; the test on the type keeps it from
// starting another.
void ToolbarButton::changeEvent(QEvent* event)
{
    // The selected flag is not consulted: a re-enabled selected button shows normal.
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled())
            onNormal();
        else
            onDisabled();
    }
    QluButton::changeEvent(event);
}

void ToolbarButton::enterEvent(QEvent* event)
{
    if (!keepsLook())
        onHover();
    QluButton::enterEvent(event);
}

void ToolbarButton::leaveEvent(QEvent* event)
{
    if (!keepsLook())
        onNormal();
    QluButton::leaveEvent(event);
}

void ToolbarButton::mousePressEvent(QMouseEvent* event)
{
    emit sig_pressed(this);
    QluButton::mousePressEvent(event);
}
