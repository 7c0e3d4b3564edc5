// Display text of a device type, in the language that was active at the first call. Main
// thread only: the first call fills a shared table.
#pragma once

#include <QMap>
#include <QString>

class CGetStringByNodeType
{
public:
    CGetStringByNodeType() {}
    ~CGetStringByNodeType() {}

    // Empty for a type without a text (the mobile DVR, ONVIF devices, anything else).
    static QString GetStringByNodeType(int nodeType);
    // Looks the texts up once each.
    static void InitialNodeTypeStringMap();

private:
    static bool bInit;
    static QMap<int, QString> m_NodeTypeStringMap;
};
