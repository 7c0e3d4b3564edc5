// Placeholder until the users subsystem lands: the logged-in user, the client's node type and
// the P2P server of "Quillview.ini".
#pragma once

#include "CSingleton.h"

class CAppBasicConfig : public CSingleton<CAppBasicConfig>
{
public:
    bool GetP2PAddr(char* buffer, int size);
    int GetP2PPort();
    unsigned int GetCurrLoginUserID() const { return m_dwCurrLoginUserID; }
    void SetCurrLoginUserID(unsigned int id) { m_dwCurrLoginUserID = id; }
    unsigned int SetCurrAppNodeType(unsigned int type)
    {
        const unsigned int previous = m_dwAppNodeType;
        m_dwAppNodeType = type;
        return previous;
    }
    unsigned int GetCurrAppNodeType() const { return m_dwAppNodeType; }

private:
    unsigned int m_dwCurrLoginUserID = 0;
    unsigned int m_dwAppNodeType = 0;
};
