// What the device pages read the same way: a page title naming the device, whether the reply
// had a value, and a hold-time choice as the device words it.
#pragma once

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "config/CAppHelper.h"
#include "device/CAreaHelper.h"
#include "devicexml/CXmlParse.h"
#include "widgets/UiText.h"

#include <QString>

namespace DevicePageTexts {

// The title of that string id with %1 = the device's name (at most 64 bytes of UTF-8); empty
// when the node is gone.
inline QString DeviceTitle(const char* stringId, unsigned int node)
{
    COneNodeIterator nodes(node);
    if (!nodes.GetNode())
        return QString();
    QString name = CAreaHelper::NodeName(node);
    CAppHelper::StringCutBytesByUTF8(name, 64);
    return UiText::Text(stringId).arg(name);
}

// Whether the reply had the value (a missing one reads as the model's marker).
inline bool Present(const QString& value)
{
    return value != QLatin1String(XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST);
}

// A hold-time choice: "always" in the user's language, a number as it stands.
inline QString HoldTimeText(const QString& value)
{
    return value == QLatin1String("always") ? UiText::Text("IDCS_DEVC_ALWAYS") : value;
}

} // namespace DevicePageTexts
