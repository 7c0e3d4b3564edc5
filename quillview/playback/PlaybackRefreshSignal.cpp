#include "PlaybackRefreshSignal.h"

#include <QCoreApplication>

PlaybackRefreshSignal::PlaybackRefreshSignal()
{
    // Queued connections carry these arguments by their typedef names.
    qRegisterMetaType<tuint32>("tuint32");
    qRegisterMetaType<tint32>("tint32");
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
}
