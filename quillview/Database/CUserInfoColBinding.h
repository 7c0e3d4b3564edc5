// Receives one T_USER_INFO row (16 columns) by column position; column 13 is read and dropped.
#pragma once

#include "CADORecordBinding.h"
#include "CUserInfoItem.h"

class CUserInfoColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 userID, userIDStatus;
        tuint32 groupID, groupIDStatus;
        char name[64];
        tuint32 nameStatus;
        char pwd[64];
        tuint32 pwdStatus;
        tuint8 userLevel;
        tuint32 userLevelStatus;
        tuint8 type;
        tuint32 typeStatus;
        char mac[18];
        tuint32 macStatus;
        char email[64];
        tuint32 emailStatus;
        char tel[16];
        tuint32 telStatus;
        char description[256];
        tuint32 descriptionStatus;
        tuint32 emapServersID, emapServersIDStatus;
        tuint32 alarmServersID, alarmServersIDStatus;
        tuint32 unnamed, unnamedStatus;
        tuint8 macLimited;
        tuint32 macLimitedStatus;
        tuint8 rightsCtrlEnable;
        tuint32 rightsCtrlEnableStatus;
        tuint8 lockFlag;
        tuint32 lockFlagStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CUserInfoItem() const;
};
