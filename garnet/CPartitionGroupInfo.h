// Questions about a list of partition group records (one record per partition of a group).
// Holds its own copy; not locked (the node manager uses it under its own lock). Ids are compared
// as the stored 64-bit values against the 32-bit arguments.
#pragma once

#include "NodeConfigStruct.h"

#include <list>
#include <map>
#include <set>

class CPartitionGroupInfo
{
public:
    typedef CONFIGPACK_STRUCT::_partition_group Group;

    explicit CPartitionGroupInfo(const std::list<Group>& groups);

    int GetStorageSvrList(std::set<tuint32>& out) const;
    int GetStoragePartGroupList(tuint32 storageID, std::set<tuint32>& out) const;
    // Group id to kind; the first record of a group decides.
    int GetStoragePartGroupList(tuint32 storageID, std::map<tuint32, tuint8>& out) const;
    int GetPartitionGroupList(tuint32 storageID, std::list<Group>& out) const;
    int GetPartitionGroupList(tuint32 storageID, tuint32 groupID, std::list<Group>& out) const;
    int GetPartitionList(tuint32 storageID, tuint32 groupID, std::list<GUID>& out) const;
    int GetPartitionList(tuint32 storageID, std::list<GUID>& out) const;
    tuint32 GetMaxPartitionGroupID(tuint32 storageID) const;
    // A copy of the first matching record; all zero when none matches.
    Group GetPartitionGroupInfo(tuint32 storageID, tuint32 groupID) const;
    // Stored records with the same storage id, group id and partition take the given kind.
    // Returns the number of given records.
    int Modify(const std::list<Group>& groups);
    // Group id 0: any group of the storage server.
    bool IsBufferGroup(tuint32 storageID, tuint32 groupID) const;
    bool IsDefaultGroup(tuint32 storageID, tuint32 groupID) const;

    const std::list<Group>& GetGroups() const { return m_Groups; }

private:
    std::list<Group> m_Groups;
};
