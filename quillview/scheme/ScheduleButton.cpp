#include "ScheduleButton.h"

namespace {

const char kHoverStyle[] = "QPushButton { border: none; background: transparent; color: #3399FF; "
                           "font: 15px; text-align: left; }";
const char kNormalStyle[] = "QPushButton { border: none; background: transparent; color: #929497; "
                            "font: 15px; text-align: left; }";

} // namespace

ScheduleButton::ScheduleButton(const QString& text, QWidget* parent)
    : QluButton(text, parent)
{
    setStyleSheet(QLatin1String(kNormalStyle));
}

void ScheduleButton::SetUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void ScheduleButton::enterEvent(QEvent* event)
{
    QluButton::enterEvent(event);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QLatin1String(kHoverStyle));
    SetUnderline(true);
}

void ScheduleButton::leaveEvent(QEvent* event)
{
    QluButton::leaveEvent(event);
    setCursor(Qt::ArrowCursor);
    setStyleSheet(QLatin1String(kNormalStyle));
    SetUnderline(false);
}
