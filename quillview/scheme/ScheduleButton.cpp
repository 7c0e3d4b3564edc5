/*
 * Switches the cursor, the "hover" look of the style sheet and the underline together on entering,
 * and back on leaving.
 */
#include "ScheduleButton.h"

#include "widgets/SkinStyleSheet.h"

#include <QVariant>

ScheduleButton::ScheduleButton(const QString& text, QWidget* parent)
    : QluButton(text, parent)
{
}

void ScheduleButton::SetUnderline(bool on)
{
    // font() is read-only, so a changed copy is set back; its other attributes stay.
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void ScheduleButton::enterEvent(QEvent* event)
{
    QluButton::enterEvent(event);
    setCursor(Qt::PointingHandCursor);
    SkinStyleSheet::setLook(this, "hover", true);
    SetUnderline(true);
}

void ScheduleButton::leaveEvent(QEvent* event)
{
    QluButton::leaveEvent(event);
    setCursor(Qt::ArrowCursor);
    SkinStyleSheet::setLook(this, "hover", false);
    SetUnderline(false);
}
