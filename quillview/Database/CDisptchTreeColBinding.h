// Receives one link of T_DISPTCH_TREE or T_AREA_TREE: column 1 is the parent, column 2 the
// child.
#pragma once

#include "CADORecordBinding.h"
#include "CDisptchTreeItem.h"

class CDisptchTreeColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 parentID, parentIDStatus;
        tuint32 childID, childIDStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CDisptchTreeItem() const;
};
