#include "CDecodeFrame.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {
const size_t kHugePage = 2u << 20;
} // namespace

std::shared_ptr<unsigned char> CDecodeFrame::AllocatePictures(size_t len)
{
    void* bytes = nullptr;
    if (len == 0 || posix_memalign(&bytes, kHugePage, len) != 0)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // Advice the kernel refuses changes nothing.
    const size_t whole = len / kHugePage * kHugePage;
    if (whole > 0)
        madvise(bytes, whole, MADV_HUGEPAGE);
#endif
    return std::shared_ptr<unsigned char>(static_cast<unsigned char*>(bytes), &std::free);
}

CDecodeFrame::CDecodeFrame(std::shared_ptr<unsigned char> block, unsigned char* data, int len)
    : m_iDataLen(data ? len : 0), m_pData(data), m_dwSeqIndex(0), m_ullRecordTime(0),
      m_ullDisplayTime(0), m_dwKind(0), m_block(std::move(block))
{
    std::memset(m_format, 0, sizeof(m_format));
    m_Ref.SetValue(1);
}

CDecodeFrame::CDecodeFrame(const unsigned char* src, int len, bool zeroFill)
    : m_iDataLen(0), m_pData(nullptr), m_dwSeqIndex(0), m_ullRecordTime(0), m_ullDisplayTime(0),
      m_dwKind(0)
{
    std::memset(m_format, 0, sizeof(m_format));
    m_Ref.SetValue(1);
    if (len <= 0)
        return;
    m_pData = new (std::nothrow) unsigned char[len];
    if (!m_pData)
        return;
    m_iDataLen = len;
    if (src)
        std::memcpy(m_pData, src, static_cast<size_t>(len));
    else if (zeroFill)
        std::memset(m_pData, 0, static_cast<size_t>(len));
}

CDecodeFrame::~CDecodeFrame()
{
    if (!m_block)
        delete[] m_pData;
}

void CDecodeFrame::Release()
{
    if (m_Ref.Decrement() == 0)
        delete this;
}
