/*
 * Keeps a table of encoder entries and turns each microphone block into at most one frame per
 * entry. OpenEngine makes the entry, SetAudioEncodeType later gives it an engine, Update encodes
 * and notifies, and CloseEngine removes both. GetTalkFrameCodec stands apart from the table: it
 * reads the codec number out of a device's audio frame. The table is touched only under m_Lock.
 */
#include "CEncodeProc.h"

#include "CMySingleLock.h"
#include "CQluEncodeEngine.h"
#include "CTypeCheck.h"
#include "StreamHeader.h"

#include <cstring>
#include <vector>

// OpenEngine increments before use, so starting from 89 makes the first id 90.
CEncodeProc::CEncodeProc() : m_dwLastEncoderID(FIRST_ENCODER_ID - 1) {}

CEncodeProc::~CEncodeProc()
{
    // Blocks must stop arriving before the engines are deleted. Detaching is done outside m_Lock,
    // which Update takes as well.
    DetachFromAll();
    CMySingleLock guard(&m_Lock);
    for (auto& entry : m_EncodeMap)
        delete entry.second.pEngine;
    m_EncodeMap.clear();
}

unsigned int CEncodeProc::OpenEngine(unsigned int outStreamId, unsigned int deviceNodeId,
                                     unsigned int deviceNodeType)
{
    CMySingleLock guard(&m_Lock);
    const unsigned int id = ++m_dwLastEncoderID;
    m_EncodeMap[id] = _tag_Encode_Info{nullptr, outStreamId, deviceNodeId, deviceNodeType};
    return id;
}

void CEncodeProc::CloseEngine(unsigned int encoderId)
{
    CMySingleLock guard(&m_Lock);
    auto it = m_EncodeMap.find(encoderId);
    if (it == m_EncodeMap.end())
        return;
    delete it->second.pEngine;
    m_EncodeMap.erase(it);
}

bool CEncodeProc::SetAudioEncodeType(unsigned int encoderId, unsigned short codec)
{
    CMySingleLock guard(&m_Lock);
    auto it = m_EncodeMap.find(encoderId);
    // An unknown id fails, and so does an entry that already has its engine, so a repeated call
    // cannot replace an engine in use.
    if (it == m_EncodeMap.end() || it->second.pEngine)
        return false;
    const unsigned int type = it->second.dwDeviceNodeType;
    typedef CTypeCheck::CPUTypeCheck Types;
    if (type != Types::GetObelDVRTypeValue() && type != Types::GetObelIPCTypeValue() &&
        type != Types::GetObelMobileDVRTypeValue() && type != Types::GetTarnNVRTypeValue())
        return false;
    it->second.pEngine = new CQluEncodeEngine(codec, it->second.dwOutStreamID);
    return true;
}

void CEncodeProc::Update(CDecodeFrameData* block, CSyncObservable<CDecodeFrameData*>*)
{
    if (!block)
        return;
    std::vector<CEncodeFrameData*> frames;
    {
        CMySingleLock guard(&m_Lock);
        for (auto& entry : m_EncodeMap) {
            if (!entry.second.pEngine)
                continue;
            CEncodeFrameData* frame = nullptr;
            // An engine that yields no frame for this block only skips its own entry.
            if (!entry.second.pEngine->StreamEncode(block, frame) || !frame)
                continue;
            frame->m_dwDeviceNodeID = entry.second.dwDeviceNodeID;
            frame->m_dwEncoderID = entry.first;
            frames.push_back(frame);
        }
    }
    // Handed out without the entries' lock: the observers send to devices, and the
    // user-interface thread opens and closes encoders under it.
    for (CEncodeFrameData* frame : frames) {
        NotifyObserver(frame);
        // Freed here unless an observer kept a reference.
        frame->Dec();
    }
}

bool CEncodeProc::GetTalkFrameCodec(const void* data, unsigned long len, unsigned short& codec)
{
    using namespace ZORM_DEFINE;
    const unsigned long needed =
        NET_STREAM_HEADER_LENGTH + FRAME_HEADER_INFO_LENGTH + FRAME_EXTENSION_INFO_LENGTH;
    if (!data || len < needed)
        return false;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    _stream_header_info stream;
    _frame_header_info frame;
    // Copied out rather than cast, because the bytes may not be aligned for these structures.
    std::memcpy(&stream, bytes, sizeof(stream));
    std::memcpy(&frame, bytes + NET_STREAM_HEADER_LENGTH, sizeof(frame));
    // The extension is read only after these checks, and codec stays untouched on every false
    // return.
    if (stream.swFlag != STREAM_HEADER_FLAG || frame.frameType != FRAME_TYPE_AUDIO ||
        frame.exLength != FRAME_EXTENSION_INFO_LENGTH)
        return false;
    _frame_extension_info extension;
    std::memcpy(&extension, bytes + NET_STREAM_HEADER_LENGTH + FRAME_HEADER_INFO_LENGTH,
                sizeof(extension));
    codec = extension.audioCodec;
    return true;
}
