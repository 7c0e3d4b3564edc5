// A port's input ring: a bipartite buffer whose blocks are always contiguous. Region A holds
// the older data, region B the newer data stored from offset 0 after the ring wrapped. Blocks
// are released in the order they were committed. A large ring lies on huge pages
// (CHugePageBlock): the first packets of a new stream then fault a few pages rather than one per
// 4 KiB on their way to the decoder.
#pragma once

#include <memory>

class CBipBuffer
{
public:
    // Largest ring of a port, in bytes.
    static constexpr int MAX_SIZE = 102400000;
    static constexpr int PAGE = 4096;

    CBipBuffer();
    CBipBuffer(const CBipBuffer&) = delete;
    CBipBuffer& operator=(const CBipBuffer&) = delete;

    // Frees the storage; then, when size > 0, allocates size rounded up to a page and cut to
    // MAX_SIZE. Stored data are lost. False when the allocation failed (the ring is then empty).
    bool Resize(long long size);

    // Hands out a block of at most n bytes where the next data go; its length (maybe 0) is
    // returned and *block points at it.
    int Reserve(int n, unsigned char** block);
    // Stores n bytes of the last reservation.
    void Commit(int n);
    // Gives back the n oldest bytes.
    void Release(int n);

    // Exchanges the storage and regions of two rings.
    void Swap(CBipBuffer& other);

    int GetSize() const { return m_iSize; }
    unsigned char* GetBuffer() const { return m_block.get(); }

private:
    std::shared_ptr<unsigned char> m_block;
    int m_iSize;
    int m_iAStart;
    int m_iALength;
    int m_iBStart;
    int m_iBLength;
    int m_iReserveStart;
    int m_iReserveLength;
};
