/*
 * Finds the device behind a stream by going from the stream id to its task's node and from there
 * to the device type, and makes an engine for three of those types.
 */
#include "CDecodeFactory_Soft.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CQluDecodeEngine.h"
#include "CTypeCheck.h"

CDecodeFactory_Soft::~CDecodeFactory_Soft() {}

CDecodeEngineBase* CDecodeFactory_Soft::CreateDecodeEngine(unsigned int streamId, unsigned int)
{
    unsigned int nodeId = 0;
    if (!CAppLiveAndTalkbackStreamCtrl::GetInstance()->GetTaskNodeID(streamId, nodeId))
        return nullptr;
    COneNodeIterator it(nodeId);
    CLocalNode* node = it.GetNode();
    if (!node)
        return nullptr;
    CTypeCheck::CPUTypeCheck device;
    // IsPU also fills in device, which the type comparison below reads.
    if (!CTypeCheck(node->GetNodeType()).IsPU(&device))
        return nullptr;
    typedef CTypeCheck::CPUTypeCheck Types;
    const tuint64 type = device.GetType();
    if (type != Types::GetObelDVRTypeValue() && type != Types::GetTarnNVRTypeValue() &&
        type != Types::GetObelIPCTypeValue())
        return nullptr;
    return new CQluDecodeEngine;
}

CDecodeEngineBase* CDecodeFactory_Soft::CreateDecodeEngine(const void*, int)
{
    return nullptr;
}

void CDecodeFactory_Soft::DestroyDecodeEngine(CDecodeEngineBase*& engine)
{
    // The engine came from new above; deleting null does nothing, so a cleared pointer may be
    // passed again.
    delete engine;
    engine = nullptr;
}
