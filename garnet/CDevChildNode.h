// What a channel and a sensor share: the owning device (not counted; the device clears it when
// it dies), the getters forwarded to it and the schedule slots. One lock guards the node's
// state; forwarding runs under it and takes the device's locks afterwards (child before device).
#pragma once

#include "CLocalNode.h"

class CDevNode;

class CDevChildNode : public CLocalNode
{
public:
    bool GetConnectIP(char* address, int len, char* address2, int len2) const override;
    bool GetPort(tuint16& port) const override;
    bool GetUserName(char* buffer, int len) const override;
    bool GetPassword(char* buffer, int len) const override;
    tuint32 GetMDUID() const override;
    // "<device name>_<own name>", or the own name without a device.
    bool GetNodeFullName(char* buffer, int len) const override;
    // The area parent's id, else the device's, else 0.
    tuint32 GetAreaParentNodeID() const override;
    tuint32 GetDevID() const override;

    bool InsertDevNode(CDevNode* device);
    bool RemoveDevNode();

protected:
    CDevChildNode(tuint32 nodeID, tuint32 nodeType);

    bool SetSchedule(tuint32& slot, tuint32 scheduleID);
    // True when a schedule was set.
    bool DelSchedule(tuint32& slot);
    // False, output untouched, when none is set.
    bool GetSchedule(const tuint32& slot, tuint32& scheduleID) const;

    mutable CLock m_Lock;
    CDevNode* m_pDevNode;
};
