// The values that queued signals carry from the device SDK's and the media library's threads to
// the user-interface thread: the event record travels as a copy, a decoded picture as a shared
// handle that releases its reference when the last holder lets go. Nothing is left to free when
// the receiver is gone before the call runs.
#pragma once

#include "CDecodeFrameData.h"
#include "shell/MV_INTERACTION_DEF.h"

#include <QMetaType>
#include <QSharedPointer>

Q_DECLARE_METATYPE(MV_INTERACTION_DEF::event_notify_param)
Q_DECLARE_METATYPE(QSharedPointer<CDecodeFrameData>)

// A private copy of a decoded picture (its bytes, kind, stream id, time, width, height and
// format; the rest of the picture header zero), held by the handle.
inline QSharedPointer<CDecodeFrameData> CopyDecodedPicture(const CDecodeFrameData& frame)
{
    CDecodeFrameData* copy = new CDecodeFrameData(frame.GetFrameData(), frame.GetFrameDataLen(), 1);
    copy->m_dwKind = frame.m_dwKind;
    copy->m_dwStreamID = frame.m_dwStreamID;
    copy->m_ullTime = frame.m_ullTime;
    copy->m_BitmapHeader.biWidth = frame.m_BitmapHeader.biWidth;
    copy->m_BitmapHeader.biHeight = frame.m_BitmapHeader.biHeight;
    copy->m_BitmapHeader.biCompression = frame.m_BitmapHeader.biCompression;
    copy->Add();
    return QSharedPointer<CDecodeFrameData>(copy, [](CDecodeFrameData* f) { f->Dec(); });
}

// Registers the records for queued connections; any thread, any number of times.
inline void RegisterLiveEventMetaType()
{
    qRegisterMetaType<MV_INTERACTION_DEF::event_notify_param>("MV_INTERACTION_DEF::event_notify_param");
    qRegisterMetaType<QSharedPointer<CDecodeFrameData>>("QSharedPointer<CDecodeFrameData>");
}
