/*
 * Gives end-to-end tests the two sides of a playback check: what the simulated recorder holds and
 * what the client shows, decodes or saves. Expected values come from the simulator's own
 * recordings and schedule; actual ones come from observed frames, grabbed pixels and external
 * tools. A local day's stretches are built first and then swept against the drawn row, which
 * relies on their order by start. The mouse helpers send stepwise drags through the event loop, so
 * widgets react as they would to an operator.
 */
#include "PlaybackSteps.h"

#include "LiveWindowTestSupport.h"
#include "playback/ChannelHandle.h"
#include "playback/ScaleChannelItem.h"
#include "playback/ScaleHeaderItem.h"

#include "CSimPlaybackSchedule.h"
#include "CSimRecordings.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>

namespace e2e {

namespace {

// 1601-01-01 to 1970-01-01 in seconds.
const long long kFileTimeEpoch = 11644473600LL;
// A recording or gap narrower than this many columns is not read back.
const int kMinColumns = 4;

// A move with the left button held, as the window system sends it while dragging.
void DragMoveTo(QWidget* widget, const QPoint& at)
{
    // The real cursor moves too, so code that asks QCursor::pos() agrees with the event.
    QCursor::setPos(widget->mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QCoreApplication::processEvents();
}

} // namespace

FrameClock::~FrameClock()
{
    // Detached here, while the counters that Update writes still exist.
    DetachFromAll();
}

void FrameClock::Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>*)
{
    if (!frame || frame->m_dwKind != CDecodeFrameData::KIND_PICTURE)
        return;
    // Stored before the count goes up: a waiter that sees the new count reads a time at least as
    // recent as that picture's.
    m_ullTime = frame->m_ullTime;
    ++m_nPictures;
}

long long FrameClock::Seconds() const
{
    // Read once, so the zero test and the conversion use the same value even if a picture arrives
    // in between. 116444736000000000 units give 11644473600 s, which is 0 after the shift.
    const unsigned long long time = m_ullTime;
    return time ? static_cast<long long>(time / 10000000ULL) - kFileTimeEpoch : 0;
}

bool FrameClock::WaitForPictures(int count, int ms)
{
    // Counted from the moment of the call: with 10 pictures seen and count 5, the wait ends at 15.
    const int target = m_nPictures + count;
    return live_test::WaitForUI([&] { return m_nPictures >= target; }, ms);
}

std::vector<Stretch> RecorderDay(const QDate& day)
{
    const long long dayStart = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
    const long long dayEnd = QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
    const long long utc = devsim::CSimRecordings::kDaySeconds;
    std::vector<Stretch> stretches;
    // The UTC days that can overlap the local one.
    for (long long d = (dayStart / utc - 1) * utc; d < dayEnd; d += utc)
        for (const devsim::CSimRecording& r : devsim::CSimRecordings::DefaultDay(static_cast<uint64_t>(d))) {
            // Cut to the day: a recording from 23:00 to 01:00 the next night becomes 0 to 3600 on
            // the second day. One wholly outside ends up with start >= end and is dropped.
            const long long start = std::max<long long>(static_cast<long long>(r.start), dayStart);
            const long long end = std::min<long long>(static_cast<long long>(r.end), dayEnd);
            if (start < end)
                stretches.push_back({static_cast<int>(start - dayStart), static_cast<int>(end - dayStart), r.type});
        }
    // CompareScaleRow finds gaps in a single pass and needs ascending starts.
    std::sort(stretches.begin(), stretches.end(),
              [](const Stretch& a, const Stretch& b) { return a.start < b.start; });
    return stretches;
}

QStringList CompareScaleRow(PLAYBACK::ScaleChannelItem* row, const std::vector<Stretch>& day)
{
    using PLAYBACK::ScaleChannelItem;
    using PLAYBACK::ScaleHeaderItem;
    const QImage image = row->grab().toImage();
    const ScaleHeaderItem::ScaleParam& scale = row->Scale();
    // The lower half of the band: a backup range would cover the upper one.
    const int y = ScaleChannelItem::BAND_BOTTOM - 3;
    // Widened by two columns on each side; places under the handle are neither compared nor
    // counted.
    const QRect handle = row->Handle()->geometry().adjusted(-2, 0, 2, 0);
    QStringList differences;
    int read = 0;
    const auto expect = [&](int start, int end, const QColor& colour, const char* what) {
        const int left = ScaleHeaderItem::TimeToPos(scale, start);
        const int right = ScaleHeaderItem::TimeToPos(scale, end);
        if (right - left < kMinColumns)
            return;
        // The middle stays clear of rounding at the edges: columns 100 to 141 are read at 120.
        const int x = (left + right) / 2;
        if (x >= handle.left() && x <= handle.right())
            return;
        ++read;
        const QColor seen = image.pixelColor(x, y);
        if (seen != colour)
            differences << QStringLiteral("%1 %2-%3 at column %4: %5 instead of %6")
                               .arg(QLatin1String(what),
                                    QTime(0, 0).addSecs(start).toString(QStringLiteral("hh:mm")),
                                    QTime(0, 0).addSecs(end % 86400).toString(QStringLiteral("hh:mm")))
                               .arg(x)
                               .arg(seen.name(), colour.name());
    };
    // The furthest end so far. Taking the maximum keeps a short recording inside a longer one from
    // opening a false gap: 0-7200 followed by 1800-3600 leaves it at 7200.
    int covered = 0;
    for (const Stretch& s : day) {
        if (s.start > covered)
            expect(covered, s.start, QColor(51, 51, 51), "gap");
        expect(s.start, s.end, ScaleHeaderItem::EventColor(s.type), "recording");
        covered = std::max(covered, s.end);
    }
    // The rest of the day after the last recording; for an empty list, the whole day as one gap.
    if (covered < ScaleHeaderItem::DAY_SECONDS)
        expect(covered, ScaleHeaderItem::DAY_SECONDS, QColor(51, 51, 51), "gap");
    // A row too narrow to tell a recording from a gap proves nothing.
    if (read < 6)
        differences << QStringLiteral("only %1 places read back").arg(read);
    return differences;
}

void DragHandle(PLAYBACK::ScaleChannelItem* row, int seconds)
{
    QWidget* handle = row->Handle();
    const QPoint from = handle->geometry().center();
    const QPoint to(PLAYBACK::ScaleHeaderItem::TimeToPos(row->Scale(), seconds), from.y());
    // Pressed on the handle; the row under it takes the press and the drag.
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, handle->rect().center());
    // Moved in eight equal parts, the last landing exactly on the target: from column 10 to 90 it
    // passes 20, 30 and so on.
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
        DragMoveTo(row, from + (to - from) * i / steps);
    QTest::mouseRelease(row, Qt::LeftButton, Qt::NoModifier, to);
}

bool DragSliderTo(QSlider* slider, int value)
{
    // Filled by hand because QSlider::initStyleOption is protected; the style needs it to tell
    // where the knob is.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_All;
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.upsideDown = slider->invertedAppearance();
    const QRect knob =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    const QPoint from = knob.center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    const int direction = value > slider->value() ? 1 : -1;
    QPoint at = from;
    // One pixel at a time, along x only, so the loop stops at the first position giving the value.
    // Leaving the slider's rectangle ends the search for a value no pixel yields.
    while (slider->value() != value && slider->rect().contains(at)) {
        at.rx() += direction;
        DragMoveTo(slider, at);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
    // Read again after the release, which may itself change the value.
    return slider->value() == value;
}

int RecorderPictures(const devsim::CSimRecordings& recordings, int channel, uint64_t start,
                     uint64_t end, uint16_t mask)
{
    devsim::CSimPlaybackSchedule::Channel wanted;
    wanted.nodeID = 1;
    wanted.index = channel;
    devsim::CSimPlaybackSchedule schedule(recordings, {wanted}, start, end, mask);
    devsim::CSimPlaybackSchedule::Block block;
    int pictures = 0;
    // Runs the schedule to its end, counting each block as one picture.
    while (schedule.Next(block))
        ++pictures;
    return pictures;
}

AviCheck CheckAvi(const QString& file)
{
    AviCheck check;
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=nb_read_frames"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    // On a timeout, crash or error exit, pictures stays at -1, possibly with no text in errors, so
    // callers need to look at both fields.
    if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
        bool ok = false;
        // The output is the bare number and a line break, "250" giving 250; text that is no number
        // also leaves -1.
        const int pictures = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toInt(&ok);
        if (ok)
            check.pictures = pictures;
    }
    check.errors += QString::fromLocal8Bit(probe.readAllStandardError());
    QProcess decode;
    decode.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                            QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    // Adds a text of its own, so a failure without any output still leaves errors non-empty.
    if (!decode.waitForFinished(60000) || decode.exitStatus() != QProcess::NormalExit || decode.exitCode() != 0)
        check.errors += QStringLiteral("ffmpeg failed; ");
    check.errors += QString::fromLocal8Bit(decode.readAllStandardError());
    return check;
}

} // namespace e2e
