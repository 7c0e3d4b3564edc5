/*
 * Passes a hover event to QLabel first and then reports it as a signal without data.
 */
#include "ChannelHandle.h"

namespace PLAYBACK {

ChannelHandle::ChannelHandle(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("scaleHandle"));
}

void ChannelHandle::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    emit sig_enter();
}

void ChannelHandle::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit sig_leave();
}

} // namespace PLAYBACK
