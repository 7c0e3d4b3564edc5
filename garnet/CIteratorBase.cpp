/*
 * Lets callers walk the manager's nodes without holding on to its containers. A collecting
 * constructor asks CDeviceManager to fill m_NodeList and then calls Rewind; after that, HasNext
 * and GetNext work on that list alone. The list is a snapshot: nodes added to the tree later do
 * not appear, and those removed stay in it. Each entry carries a reference that the destructor
 * releases, so a node pointer can be relied on for the iterator's lifetime.
 */
#include "CIteratorBase.h"

#include "CDeviceManager.h"
#include "CDevNode.h"
#include "CSysHelper.h"
#include "CTransferServerNode.h"
#include "Garnet.h"

namespace
{

CDeviceManager* Manager()
{
    return CDeviceManager::Instance();
}

// Looks the id up; the node's own list is appended to the snapshot when the node is of the kind
// the iterator serves. An unknown id leaves the last error 0x2000000B.
template <typename Node, typename Append>
void CollectChildren(unsigned int nodeID, std::list<CLocalNode*>& out, Append append)
{
    // The callback gets null for an unknown id, and that alone sets the error. A node of another
    // class gives an empty list and leaves the last error as it was, so callers can tell the two
    // apart.
    Manager()->VisitNode(nodeID, [&](CLocalNode* node) {
        if (node == nullptr) {
            CSysHelper::SetLastError(GARNET_ERR_NODE_NOT_FOUND);
            return;
        }
        if (Node* typed = dynamic_cast<Node*>(node))
            append(typed, out);
    });
}

} // namespace

// An empty list's end() stays the end when nodes are appended, so a constructor that fills the
// list must call Rewind, or HasNext would stay false. m_NodeList has to be declared before
// m_Cursor for this initializer to be valid.
CIteratorBase::CIteratorBase() : m_Cursor(m_NodeList.end()) {}

// One Release per entry, so whatever fills the list must supply nodes that are already counted.
CIteratorBase::~CIteratorBase()
{
    for (CLocalNode* node : m_NodeList)
        node->Release();
}

void CIteratorBase::Rewind()
{
    m_Cursor = m_NodeList.begin();
}

CLocalNode* CIteratorBase::GetNext()
{
    if (m_Cursor == m_NodeList.end())
        return nullptr;
    // Returns the current node and then steps on. The pointer is borrowed: a caller that keeps it
    // beyond the iterator must call Add on it.
    return *m_Cursor++;
}

bool CIteratorBase::HasNext()
{
    return m_Cursor != m_NodeList.end();
}

COneNodeIterator::COneNodeIterator(unsigned int nodeID)
{
    if (CLocalNode* node = Manager()->GetNode(nodeID))
        m_NodeList.push_back(node);
    Rewind();
}

// Unlike GetNext, this does not advance. It gives null for an unknown id, and also once GetNext
// has passed the single node.
CLocalNode* COneNodeIterator::GetNode()
{
    return m_Cursor == m_NodeList.end() ? nullptr : *m_Cursor;
}

COneNodeIterator::operator CLocalNode*()
{
    return GetNode();
}

COneTypeIterator::COneTypeIterator(unsigned int nodeType)
{
    Manager()->CollectByType(nodeType, m_NodeList);
    Rewind();
}

CPUIterator::CPUIterator() : COneTypeIterator(0x101) {}

CMSUIterator::CMSUIterator() : COneTypeIterator(9) {}

CMDUIterator::CMDUIterator() : COneTypeIterator(8) {}

CDevCHIterator::CDevCHIterator(unsigned int deviceID)
{
    CollectChildren<CDevNode>(deviceID, m_NodeList, [](CDevNode* device, std::list<CLocalNode*>& out) {
        // The class alone is not enough; a CDevNode that is not a PU yields an empty list.
        if (device->IsPU())
            device->GetAllChannelNode(out);
    });
    Rewind();
}

CDevSensorIterator::CDevSensorIterator(unsigned int deviceID)
{
    CollectChildren<CDevNode>(deviceID, m_NodeList, [](CDevNode* device, std::list<CLocalNode*>& out) {
        if (device->IsPU())
            device->GetAllSensorNode(out);
    });
    Rewind();
}

CMSUCHIterator::CMSUCHIterator(unsigned int storageID)
{
    // The cast to the base class accepts every node, so the type test here does the filtering.
    CollectChildren<CLocalNode>(storageID, m_NodeList, [](CLocalNode* node, std::list<CLocalNode*>& out) {
        if (node->IsMSU())
            node->GetAllChannelForStorage(out);
    });
    Rewind();
}

CMDUDevIterator::CMDUDevIterator(unsigned int transferID)
{
    CollectChildren<CTransferServerNode>(
        transferID, m_NodeList, [](CTransferServerNode* server, std::list<CLocalNode*>& out) {
            if (server->IsMDU())
                server->GetAllDevNode(out);
        });
    Rewind();
}

// Lists the server, then each device directly followed by its channels: S, D1, C1, C2, D2, C3. An
// unknown id gives an empty list; a node that is not an MDU is listed alone.
CMDUDevChIterator::CMDUDevChIterator(unsigned int transferID)
{
    COneNodeIterator self(transferID);
    CLocalNode* server = self.GetNode();
    if (server != nullptr) {
        // The inner iterators release their own references when they go out of scope, so every
        // node copied into this list needs an extra one.
        server->Add();
        m_NodeList.push_back(server);
        CMDUDevIterator devices(transferID);
        while (devices.HasNext()) {
            CLocalNode* device = devices.GetNext();
            device->Add();
            m_NodeList.push_back(device);
            CDevCHIterator channels(device->GetNodeID());
            while (channels.HasNext()) {
                CLocalNode* channel = channels.GetNext();
                channel->Add();
                m_NodeList.push_back(channel);
            }
        }
    }
    Rewind();
}

CAllNodeIterator::CAllNodeIterator()
{
    Manager()->CollectAll(m_NodeList);
    Rewind();
}

CNoUsedCHIteratorList::CNoUsedCHIteratorList()
{
    Manager()->CollectUnusedChannels(m_NodeList);
    Rewind();
}

CNoUsedSensorIteratorList::CNoUsedSensorIteratorList()
{
    Manager()->CollectDisabledSensors(m_NodeList);
    Rewind();
}

namespace
{

// These enums are local to the source, so CollectAreaTree receives plain converted values and
// swapping kind and order would still compile.
enum TreeKind { CHANNEL_TREE = false, SENSOR_TREE = true };
enum TreeOrder { PRE_ORDER = false, POST_ORDER = true };

} // namespace

// The flag tells whether a root was given, which keeps a rootID of 0 distinct from no root at all.
#define GARNET_AREA_TREE_ITERATOR(Class, kind, order)                                      \
    Class::Class()                                                                         \
    {                                                                                      \
        Manager()->CollectAreaTree(false, 0, kind, order, m_NodeList);                     \
        Rewind();                                                                          \
    }                                                                                      \
    Class::Class(unsigned int rootID)                                                      \
    {                                                                                      \
        Manager()->CollectAreaTree(true, rootID, kind, order, m_NodeList);                 \
        Rewind();                                                                          \
    }

// Pre-order puts an area before what lies below it, post-order after it: for A containing B, that
// is A, B against B, A.
GARNET_AREA_TREE_ITERATOR(CAreaTreeNLRIterator, CHANNEL_TREE, PRE_ORDER)
GARNET_AREA_TREE_ITERATOR(CAreaTreeLRNIterator, CHANNEL_TREE, POST_ORDER)
GARNET_AREA_TREE_ITERATOR(CSensorAreaTreeNLRIterator, SENSOR_TREE, PRE_ORDER)
GARNET_AREA_TREE_ITERATOR(CSensorAreaTreeLRNIterator, SENSOR_TREE, POST_ORDER)

#undef GARNET_AREA_TREE_ITERATOR

CMDUAreaTreeNLRIterator::CMDUAreaTreeNLRIterator(unsigned int) {}

bool CMDUAreaTreeNLRIterator::IsValid(CLocalNode*, unsigned int)
{
    return true;
}

CMDUAreaTreeLRNIterator::CMDUAreaTreeLRNIterator(unsigned int) {}

CMSUAreaTreeNLRIterator::CMSUAreaTreeNLRIterator(unsigned int) {}

CMSUAreaTreeLRNIterator::CMSUAreaTreeLRNIterator(unsigned int) {}
