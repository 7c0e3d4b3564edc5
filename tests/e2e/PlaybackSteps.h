// What the operator's playback, download and synchronised playback steps read back: the
// pictures players decode, the recorder's day as the time scale should draw it, mouse drags on
// the scale and the speed slider, the pictures a download should hold, and the AVI files.
#pragma once

#include "live/CDecodeFrameData.h"
#include "Observer.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <vector>

class QSlider;

namespace devsim {
class CSimRecordings;
}
namespace PLAYBACK {
class ScaleChannelItem;
}

namespace e2e {

// The decoded pictures of the players it observes: how many came and the last one's time.
class FrameClock : public CSyncObserver<CDecodeFrameData*>
{
public:
    ~FrameClock() override;
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;
    int Pictures() const { return m_nPictures; }
    // The last picture's time in 100-ns units since 1601; 0 before the first.
    unsigned long long Time() const { return m_ullTime; }
    // The same in seconds since 1970.
    long long Seconds() const;
    // Runs the event loop until count pictures more than now have come; false after ms.
    bool WaitForPictures(int count, int ms);

private:
    std::atomic<int> m_nPictures{0};
    std::atomic<unsigned long long> m_ullTime{0};
};

// A recording as it falls on one local day: seconds since that day's midnight.
struct Stretch {
    int start = 0;
    int end = 0;
    unsigned int type = 0;
};

// The recordings the simulator keeps on every channel without recordings of its own (its
// days are UTC days), cut to the local day, by start.
std::vector<Stretch> RecorderDay(const QDate& day);

// Reads the row's picture back at the middle of each recording and of each gap between them
// that are wide enough to hit (the handle's columns left out); what differs, one line each.
QStringList CompareScaleRow(PLAYBACK::ScaleChannelItem* row, const std::vector<Stretch>& day);

// Presses the row's handle with the mouse, drags it to the column of the time and lets go.
void DragHandle(PLAYBACK::ScaleChannelItem* row, int seconds);

// Drags the slider's handle with the mouse until it stands at the value; false when it never
// got there.
bool DragSliderTo(QSlider* slider, int value);

// The pictures the simulator sends for a backup of the channel's [start, end) (Unix seconds).
int RecorderPictures(const devsim::CSimRecordings& recordings, int channel, uint64_t start,
                     uint64_t end, uint16_t mask);

// An AVI file as ffprobe counts its pictures (-1 when it could not) and what
// `ffmpeg -v error -f null -` reported while decoding it whole.
struct AviCheck {
    int pictures = -1;
    QString errors;
};
AviCheck CheckAvi(const QString& file);

} // namespace e2e
