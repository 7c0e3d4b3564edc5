/*
 * Gives a backup stream its defaults, which record nothing, together with the file naming and
 * event sending a recording subclass needs.
 */
#include "CSingleBackup.h"

#include <QDateTime>

CSingleBackup::CSingleBackup() : m_dwStreamID(0), m_dwState(STATE_IDLE), m_dwItemData(0) {}

int CSingleBackup::Initial(const QString& folder)
{
    m_strFolder = folder;
    return -1;
}

int CSingleBackup::Attach(tuint32, tuint64, tuint64)
{
    return 0;
}

tuint32 CSingleBackup::Detach()
{
    return 0;
}

QString CSingleBackup::MakeBasePath(const QString& folder, tuint64 start, tuint32 streamId)
{
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The id keeps apart two streams that start in the same second. No file extension is added.
    return base + QDateTime::fromSecsSinceEpoch(static_cast<qint64>(start))
                      .toString(QStringLiteral("yyyyMMdd_hhmmss"))
           + QStringLiteral("_%1").arg(streamId);
}

void CSingleBackup::Notify(tuint32 code, tuint64 value)
{
    // Zero-initialised, so the fields not set below go out as zero.
    MV_INTERACTION_DEF::event_notify_param event{};
    event.dwEvent = code;
    event.ullParam1 = m_dwStreamID;
    event.ullParam2 = value;
    NotifyObserver(event);
}
