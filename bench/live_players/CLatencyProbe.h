// Times each live frame from the first live stream observer to the last: registered first and
// last around the players, the two calls for one frame run one after the other on the SDK's
// delivering thread, so their difference is the time the frame spent with the observers in
// between, its player's port input included.
#pragma once

#include "CStreamCaptureObserver.h"

#include <array>
#include <atomic>
#include <cstdint>

class CLatencyProbe
{
public:
    // 1 us bins up to 20 ms; the last holds everything longer.
    static constexpr int BINS = 20001;

    struct Figures {
        std::uint64_t frames = 0;
        double meanUs = 0;
        double p99Us = 0;
        double maxUs = 0;
    };

    CLatencyProbe();
    ~CLatencyProbe();
    CLatencyProbe(const CLatencyProbe&) = delete;
    CLatencyProbe& operator=(const CLatencyProbe&) = delete;

    // Registers the first face now; the last face once the observers to time are registered.
    void AttachFirst();
    void AttachLast();
    void DetachLast();
    void Detach();

    void Reset();
    Figures Read() const;

private:
    class CFirst : public CStreamCaptureObserver
    {
    public:
        void StreamCapture(unsigned int, const char* data, unsigned long, unsigned int) override;
    };
    class CLast : public CStreamCaptureObserver
    {
    public:
        explicit CLast(CLatencyProbe& probe) : m_probe(probe) {}
        void StreamCapture(unsigned int, const char* data, unsigned long, unsigned int) override;

    private:
        CLatencyProbe& m_probe;
    };

    void Record(std::uint64_t ns);

    CFirst m_first;
    CLast m_last;
    bool m_bFirst;
    bool m_bLast;
    std::array<std::atomic<std::uint64_t>, BINS> m_bins;
    std::atomic<std::uint64_t> m_sumNs;
    std::atomic<std::uint64_t> m_maxNs;
};
