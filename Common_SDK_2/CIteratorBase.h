// Node iterators: the way other deliverables find nodes. Construction takes a snapshot of the
// selected nodes with one reference each (under the node manager's lock); the nodes stay valid
// until the iterator is destroyed, whatever the manager does meanwhile. An iterator is read on
// one thread at a time and never copied. GetNext adds no reference for the caller.
//
// The virtual slot order (destructor, deleting destructor, GetNext, HasNext) is shared with the
// program and the device SDK.
#pragma once

#include "common_sdk_global.h"

#include "BaseTypes.h"

#include <list>

class CLocalNode;

class COMMON_SDK_EXPORT CIteratorBase
{
public:
    virtual ~CIteratorBase();
    // The node at the cursor, then advances; null at the end.
    virtual CLocalNode* GetNext();
    virtual bool HasNext();

    CIteratorBase(const CIteratorBase&) = delete;
    CIteratorBase& operator=(const CIteratorBase&) = delete;

protected:
    CIteratorBase();
    // Puts the cursor on the first node; constructors call it once the snapshot is filled.
    COMMON_SDK_LOCAL void Rewind();

    std::list<CLocalNode*> m_NodeList;
    std::list<CLocalNode*>::iterator m_Cursor;
};

// The node with that id from whichever map holds it; empty with last error 0x2000000B when the
// tree does not hold it.
class COMMON_SDK_EXPORT COneNodeIterator : public CIteratorBase
{
public:
    explicit COneNodeIterator(unsigned int nodeID);
    // The node at the cursor without advancing; null when absent or already handed out.
    CLocalNode* GetNode();
    operator CLocalNode*();
};

// Nodes of one type in ascending id. 0x101 selects every device.
class COMMON_SDK_EXPORT COneTypeIterator : public CIteratorBase
{
public:
    explicit COneTypeIterator(unsigned int nodeType);
};

class COMMON_SDK_EXPORT CPUIterator : public COneTypeIterator
{
public:
    CPUIterator();
};

class COMMON_SDK_EXPORT CMSUIterator : public COneTypeIterator
{
public:
    CMSUIterator();
};

// Transfer servers of type 8 only.
class COMMON_SDK_EXPORT CMDUIterator : public COneTypeIterator
{
public:
    CMDUIterator();
};

// The children of one node in the node's own list order. An unknown id sets the last error
// 0x2000000B; a node of another kind gives an empty snapshot without error.
class COMMON_SDK_EXPORT CDevCHIterator : public CIteratorBase
{
public:
    explicit CDevCHIterator(unsigned int deviceID);
};

class COMMON_SDK_EXPORT CDevSensorIterator : public CIteratorBase
{
public:
    explicit CDevSensorIterator(unsigned int deviceID);
};

// The channels a storage server records.
class COMMON_SDK_EXPORT CMSUCHIterator : public CIteratorBase
{
public:
    explicit CMSUCHIterator(unsigned int storageID);
};

// The devices reached through a transfer server.
class COMMON_SDK_EXPORT CMDUDevIterator : public CIteratorBase
{
public:
    explicit CMDUDevIterator(unsigned int transferID);
};

// The transfer server itself, then each of its devices followed by that device's channels.
class COMMON_SDK_EXPORT CMDUDevChIterator : public CIteratorBase
{
public:
    explicit CMDUDevChIterator(unsigned int transferID);
};

// Other servers, storage servers, transfer servers, devices, channels, sensors, areas; each
// kind in ascending id.
class COMMON_SDK_EXPORT CAllNodeIterator : public CIteratorBase
{
public:
    CAllNodeIterator();
};

// Channels that no storage server records, ascending id.
class COMMON_SDK_EXPORT CNoUsedCHIteratorList : public CIteratorBase
{
public:
    CNoUsedCHIteratorList();
};

// Sensors whose enabled flag is 0, ascending id.
class COMMON_SDK_EXPORT CNoUsedSensorIteratorList : public CIteratorBase
{
public:
    CNoUsedSensorIteratorList();
};

// The area tree with devices and channels below a root (an area, device or channel id), or
// below every top-level area in ascending id: pre-order (NLR) or post-order (LRN).
class COMMON_SDK_EXPORT CAreaTreeNLRIterator : public CIteratorBase
{
public:
    CAreaTreeNLRIterator();
    explicit CAreaTreeNLRIterator(unsigned int rootID);
};

class COMMON_SDK_EXPORT CAreaTreeLRNIterator : public CIteratorBase
{
public:
    CAreaTreeLRNIterator();
    explicit CAreaTreeLRNIterator(unsigned int rootID);
};

// The same with devices and alarm inputs (a device shows no children).
class COMMON_SDK_EXPORT CSensorAreaTreeNLRIterator : public CIteratorBase
{
public:
    CSensorAreaTreeNLRIterator();
    explicit CSensorAreaTreeNLRIterator(unsigned int rootID);
};

class COMMON_SDK_EXPORT CSensorAreaTreeLRNIterator : public CIteratorBase
{
public:
    CSensorAreaTreeLRNIterator();
    explicit CSensorAreaTreeLRNIterator(unsigned int rootID);
};

// Server area trees do not exist in this client: these are always empty.
class COMMON_SDK_EXPORT CMDUAreaTreeNLRIterator : public CIteratorBase
{
public:
    explicit CMDUAreaTreeNLRIterator(unsigned int rootID);
    bool IsValid(CLocalNode* node, unsigned int value);
};

class COMMON_SDK_EXPORT CMDUAreaTreeLRNIterator : public CIteratorBase
{
public:
    explicit CMDUAreaTreeLRNIterator(unsigned int rootID);
};

class COMMON_SDK_EXPORT CMSUAreaTreeNLRIterator : public CIteratorBase
{
public:
    explicit CMSUAreaTreeNLRIterator(unsigned int rootID);
};

class COMMON_SDK_EXPORT CMSUAreaTreeLRNIterator : public CIteratorBase
{
public:
    explicit CMSUAreaTreeLRNIterator(unsigned int rootID);
};
