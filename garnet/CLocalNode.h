// A node of the node manager's tree (device, channel, sensor, area, storage, transfer or other
// server). Nodes are reference-counted and shared between the manager's maps, the area links,
// iterator snapshots and observer calls; other deliverables never create or delete them, they
// read them through the virtual getters below and give back what they took with Release.
//
// The virtual slot order is shared with the program and the device SDK: never reorder, insert
// or remove a virtual operation. Defaults write nothing into output arguments.
//
// Text getters copy at most len - 1 bytes and always terminate; a null buffer or a length below
// 1 gives false.
#pragma once

#include "common_sdk_global.h"

#include "BaseTypes.h"
#include "CLock.h"
#include "CTypeCheck.h"
#include "Interlocked.h"
#include "NodeConfigStruct.h"

#include <list>
#include <map>

class COMMON_SDK_EXPORT CLocalNode : public CTypeCheck
{
protected:
    // Slots 0 and 1. Only the last Release deletes a node.
    virtual ~CLocalNode();

public:
    // Defined in the library: the other deliverables bind them by name.
    tuint32 GetNodeID() const;
    tuint32 GetNodeType() const;

    // Reference counting: the creator holds the first reference; the last Release deletes.
    int Add() const;
    int Release() const;

    // Area links. The child list holds one reference per entry; the parent pointer none.
    bool InsertAreaChildNode(CLocalNode* child);
    bool DeleteAreaChildNode(CLocalNode* child);
    bool InsertAreaParentNode(CLocalNode* parent);
    bool DeleteAreaParentNode(CLocalNode* parent);

    // Storage server: the channels it records.
    virtual bool InsertChannelForStorage(CLocalNode* channel, tuint32 partitionGroupID);
    virtual bool DeleteChannelForStorage(CLocalNode* channel, tuint32 partitionGroupID);
    // Appends with one added reference per node; returns the size of the output list.
    virtual int GetAllChannelForStorage(std::list<CLocalNode*>& out);
    // Channel: the storage servers that record it (storage id to partition group id).
    virtual bool InsertStorageForChannel(tuint32 storageID, tuint32 partitionGroupID);
    virtual bool DeleteStorageForChannel(tuint32 storageID);
    virtual void GetAllStorageForChannel(std::map<tuint32, tuint32>& out);

    // Applies a record of the node's own kind (servers honour its modification mask).
    virtual bool ModifyNode(const void* record) = 0;
    virtual bool SetServerIPPort(const char** addressList, const char** addressList2, int count,
                                 tuint16 port);
    virtual bool SetNodePassword(const char* password);
    virtual bool SetNodeName(const char* name);
    virtual bool SetNodeUserName(const char* userName);
    // A detached copy carrying the record only (no links, lists or schedules), count 1.
    virtual CLocalNode* CreateSameNode() const = 0;
    virtual bool SetPartitionGroup(const std::list<CONFIGPACK_STRUCT::_partition_group>& groups);
    virtual bool SetRecordSchedule(tuint32 scheduleID);
    virtual bool DelRecordSchedule();
    virtual bool SetMotionSchedule(tuint32 scheduleID);
    virtual bool DelMotionSchedule();
    virtual bool SetSensorSchedule(tuint32 scheduleID);
    virtual bool DelSensorSchedule();
    // Area children (a device: its channels), appended with one added reference each; returns
    // the size of the output list, entries the caller had put there included.
    virtual int GetAllChildNode(std::list<CLocalNode*>& out);
    virtual const void* GetNodeInfo() const = 0;
    virtual tuint32 GetNodeInfoLen() const = 0;
    // A null second buffer is skipped.
    virtual bool GetConnectIP(char* address, int len, char* address2, int len2) const;
    virtual bool GetPort(tuint16& port) const;
    virtual bool GetUserName(char* buffer, int len) const;
    virtual bool GetNodeName(char* buffer, int len) const;
    virtual bool GetNodeFullName(char* buffer, int len) const;
    virtual bool GetPassword(char* buffer, int len) const;
    virtual tuint32 GetAreaParentNodeID() const;
    virtual tuint32 GetMDUID() const;
    virtual tuint32 GetChannelNum() const;  // 0xFFFFFFFF for kinds without channels
    virtual tuint32 GetPartitionGroupID(tuint32 channelID) const;
    virtual bool GetPartitionGroup(std::list<CONFIGPACK_STRUCT::_partition_group>& out);
    virtual bool GetPartitionInfo(std::list<_net_partition_info>& out);
    virtual bool GetRecordSchedule(tuint32& scheduleID);
    virtual bool GetMotionSchedule(tuint32& scheduleID);
    virtual bool GetSensorSchedule(tuint32& scheduleID);
    virtual tuint32 GetSensorInNum();
    virtual tuint32 GetAlarmOutNum();
    virtual tuint32 GetDefaultPartitionGroupID();
    virtual unsigned char GetRecordStream() const;
    virtual bool SetPartitionState(const std::list<_net_partition_info>& partitions);
    virtual int GetChStreamCount();
    virtual bool GetStreamResolution(int index, int& width, int& height);
    // "<index + 1> <RES> <RATE>fps", cut to the buffer size and terminated.
    virtual bool GetChStreamInfo(int index, char* buffer, unsigned long size) const;
    virtual const char* GetChStreamInfo() const;
    virtual tuint32 GetDevID() const;

protected:
    CLocalNode(tuint32 nodeID, tuint32 nodeType);

    CLocalNode(const CLocalNode&) = delete;
    CLocalNode& operator=(const CLocalNode&) = delete;

    tuint32 m_dwNodeID;
    CLocalNode* m_pAreaParentNode;
    CLock m_AreaChildLock;
    std::list<CLocalNode*> m_AreaChildList;
    mutable Interlocked m_RefCount;
};
