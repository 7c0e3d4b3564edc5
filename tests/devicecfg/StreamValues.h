// Every value of each encoding stream of a channel in a configuration document, a line per
// stream, for the tests of the encoding streams page to compare and print.
#pragma once

#include "devicexml/CXmlParse.h"

#include <QStringList>

#include <map>

inline QStringList StreamValues(const XML_DEVICE_INFO::CXmlParse& doc, int channel)
{
    std::map<int, XML_DEVICE_INFO::_STREAM_INFO_> streams;
    doc.GetStreamInfoByChNum(channel, streams);
    QStringList lines;
    for (const auto& entry : streams) {
        const XML_DEVICE_INFO::_STREAM_INFO_& s = entry.second;
        lines << QStringLiteral("stream %1: resolution %2 rate %3 mode %4 bitrate %5 quality %6 type %7 audio %8")
                     .arg(entry.first).arg(s.resolution_sel).arg(s.rate).arg(s.encode_mode_sel).arg(s.bitrate_sel)
                     .arg(s.quality_sel).arg(s.stream_type_sel).arg(QLatin1String(s.audio ? "ON" : "OFF"));
    }
    return lines;
}
