/*
 * Splits a device's report into fixed-size records and tells the stream controller's observers the
 * new name of each channel. Nothing is stored here.
 */
#include "CCmdProcRequestUpdateDevChName.h"

#include "CAppStreamCtrl.h"
#include "Garnet.h"
#include <cstring>

CCmdProcRequestUpdateDevChName::CCmdProcRequestUpdateDevChName(_ulmo_net_protocol_def_ command,
                                                               signed char baseFlag)
    : CCmdProcObject(command, baseFlag)
{}

CCmdProcRequestUpdateDevChName::~CCmdProcRequestUpdateDevChName() {}

tint32 CCmdProcRequestUpdateDevChName::ExecuteCommand(const CCmdProcParam* param)
{
    // 4 bytes of id, 1 of index, 3 skipped and 36 of name make 44, which puts the name at offset
    // 8.
    const size_t kRecord = 44;
    const size_t kNameOffset = 8;
    const size_t kNameLength = 36;
    if (!param || !param->m_pData)
        return 0;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(param->m_pData);
    // Whole division: 100 bytes give 2 records, and the last 12 are never read.
    const size_t count = param->m_dwLength / kRecord;
    CAppStreamCtrl* streams = CAppStreamCtrl::GetInstance();
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* record = data + i * kRecord;
        tuint32 deviceID = 0;
        // Copying the id avoids reading a tuint32 through a pointer that may not be aligned for
        // it.
        std::memcpy(&deviceID, record, sizeof(deviceID));
        // The device's name field need not be terminated: the observers get a terminated copy.
        char name[kNameLength + 1];
        std::memcpy(name, record + kNameOffset, kNameLength);
        name[kNameLength] = 0;
        // The name buffer lasts only for this pass of the loop, so an observer that keeps the name
        // must copy it.
        streams->NotifyChannelNameChangeObserver(GARNET_GetChannelID(deviceID, record[4]), name);
    }
    return 0;
}

CCmdProcObject* CCmdProcRequestUpdateDevChName::Clone() const
{
    return new CCmdProcRequestUpdateDevChName(m_dwCommand, m_bBaseFlag);
}
