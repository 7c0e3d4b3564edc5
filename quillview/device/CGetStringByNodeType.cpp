/*
 * Maps a device type to its display text through a shared table that is filled on the first
 * request and then only read.
 */
#include "CGetStringByNodeType.h"

#include "CTypeCheck.h"

#include <Lexa.h>

bool CGetStringByNodeType::bInit = false;
QMap<int, QString> CGetStringByNodeType::m_NodeTypeStringMap;

QString CGetStringByNodeType::GetStringByNodeType(int nodeType)
{
    if (!bInit) {
        InitialNodeTypeStringMap();
        bInit = true;
    }
    // A type without a row gives an empty string, and value() adds no entry for it.
    return m_NodeTypeStringMap.value(nodeType);
}

void CGetStringByNodeType::InitialNodeTypeStringMap()
{
    typedef CTypeCheck::CPUTypeCheck T;
    const struct
    {
        tuint32 type;
        const char* id;
    } rows[] = {
        {T::GetObelDVRTypeValue(), "IDCS_QLU_DVR"},
        {T::GetObelIPCTypeValue(), "IDCS_QLU_IPC"},
        {T::GetTarnNVRTypeValue(), "IDCS_QLU_CORVALE"},
        {T::GetHiKVisionDVRTypeValue(), "IDCS_OTHER_DEVICE_TYPE"},
        {T::GetDaHuaDVRTypeValue(), "IDCS_OTHER_DEVICE_TYPE2"},
    };
    // Inserting replaces an existing entry, so running this again renews the texts in the current
    // language without duplicating rows.
    for (const auto& row : rows)
        m_NodeTypeStringMap.insert(static_cast<int>(row.type), LANGUAGE_SRC_GetResourceString(row.id));
}
