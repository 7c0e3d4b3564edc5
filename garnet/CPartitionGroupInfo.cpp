/*
 * Answers questions about partition groups by walking a private copy of the records from front to
 * back. The list getters add to the caller's container and return its final size, so anything
 * already in it is counted too. Modify is the one operation that changes the copy, and it changes
 * the kind of records, not their number or order.
 */
#include "CPartitionGroupInfo.h"

#include <cstring>

namespace
{

// The stored id is compared uncut: 0x100000005 does not match storage 5, although the casts to
// tuint32 below would turn it into 5.
bool IsOfStorage(const CPartitionGroupInfo::Group& group, tuint32 storageID)
{
    return group.storageID == storageID;
}

// A group id counts only together with its storage id, so group 1 of two servers stays two groups.
bool IsOfGroup(const CPartitionGroupInfo::Group& group, tuint32 storageID, tuint32 groupID)
{
    return group.storageID == storageID && group.partitionGroupID == groupID;
}

} // namespace

CPartitionGroupInfo::CPartitionGroupInfo(const std::list<Group>& groups) : m_Groups(groups) {}

int CPartitionGroupInfo::GetStorageSvrList(std::set<tuint32>& out) const
{
    // The set drops repeats: records of storages 7, 7 and 9 leave 7 and 9, and an initially empty
    // set gives 2.
    for (const Group& group : m_Groups)
        out.insert(static_cast<tuint32>(group.storageID));
    return static_cast<int>(out.size());
}

int CPartitionGroupInfo::GetStoragePartGroupList(tuint32 storageID, std::set<tuint32>& out) const
{
    for (const Group& group : m_Groups) {
        if (IsOfStorage(group, storageID))
            out.insert(static_cast<tuint32>(group.partitionGroupID));
    }
    return static_cast<int>(out.size());
}

int CPartitionGroupInfo::GetStoragePartGroupList(tuint32 storageID,
                                                 std::map<tuint32, tuint8>& out) const
{
    for (const Group& group : m_Groups) {
        // insert leaves an existing key alone, so an entry the caller had put there keeps its kind
        // as well.
        if (IsOfStorage(group, storageID))
            out.insert(std::make_pair(static_cast<tuint32>(group.partitionGroupID),
                                      group.groupType));
    }
    return static_cast<int>(out.size());
}

int CPartitionGroupInfo::GetPartitionGroupList(tuint32 storageID, std::list<Group>& out) const
{
    for (const Group& group : m_Groups) {
        if (IsOfStorage(group, storageID))
            out.push_back(group);
    }
    return static_cast<int>(out.size());
}

int CPartitionGroupInfo::GetPartitionGroupList(tuint32 storageID, tuint32 groupID,
                                               std::list<Group>& out) const
{
    // The list gets one entry per matching record: a group of three partitions adds three.
    for (const Group& group : m_Groups) {
        if (IsOfGroup(group, storageID, groupID))
            out.push_back(group);
    }
    return static_cast<int>(out.size());
}

int CPartitionGroupInfo::GetPartitionList(tuint32 storageID, tuint32 groupID,
                                          std::list<GUID>& out) const
{
    for (const Group& group : m_Groups) {
        if (IsOfGroup(group, storageID, groupID))
            out.push_back(group.partitionGUID);
    }
    return static_cast<int>(out.size());
}

int CPartitionGroupInfo::GetPartitionList(tuint32 storageID, std::list<GUID>& out) const
{
    for (const Group& group : m_Groups) {
        if (IsOfStorage(group, storageID))
            out.push_back(group.partitionGUID);
    }
    return static_cast<int>(out.size());
}

tuint32 CPartitionGroupInfo::GetMaxPartitionGroupID(tuint32 storageID) const
{
    // Also the answer for a storage without records. Groups 1, 4 and 2 give 4.
    tuint32 maxID = 0;
    for (const Group& group : m_Groups) {
        const tuint32 id = static_cast<tuint32>(group.partitionGroupID);
        if (IsOfStorage(group, storageID) && id > maxID)
            maxID = id;
    }
    return maxID;
}

CPartitionGroupInfo::Group CPartitionGroupInfo::GetPartitionGroupInfo(tuint32 storageID,
                                                                      tuint32 groupID) const
{
    for (const Group& group : m_Groups) {
        if (IsOfGroup(group, storageID, groupID))
            return group;
    }
    // Without the fill, the fields of a plain local record would be indeterminate on a miss.
    Group none;
    std::memset(&none, 0, sizeof(none));
    return none;
}

int CPartitionGroupInfo::Modify(const std::list<Group>& groups)
{
    for (const Group& changed : groups) {
        for (Group& group : m_Groups) {
            // All three ids must agree, and only groupType is taken over. A given record without a
            // match is not added, though the return value counts it. If two given records name the
            // same partition, the later one wins.
            if (group.storageID == changed.storageID &&
                group.partitionGroupID == changed.partitionGroupID &&
                group.partitionGUID == changed.partitionGUID)
                group.groupType = changed.groupType;
        }
    }
    return static_cast<int>(groups.size());
}

bool CPartitionGroupInfo::IsBufferGroup(tuint32 storageID, tuint32 groupID) const
{
    for (const Group& group : m_Groups) {
        // One buffer record is enough. Group id 3 looks at the records of group 3 only, while 0
        // drops that test.
        if (IsOfStorage(group, storageID) &&
            (groupID == 0 || group.partitionGroupID == groupID) &&
            group.groupType == CONFIGPACK_STRUCT::PARTITION_GROUP_BUFFER)
            return true;
    }
    return false;
}

bool CPartitionGroupInfo::IsDefaultGroup(tuint32 storageID, tuint32 groupID) const
{
    for (const Group& group : m_Groups) {
        // Here 0 is no wildcard: it matches only records whose stored group id is 0.
        if (IsOfGroup(group, storageID, groupID) &&
            group.groupType == CONFIGPACK_STRUCT::PARTITION_GROUP_DEFAULT)
            return true;
    }
    return false;
}
