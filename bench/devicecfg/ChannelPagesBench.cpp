// devicecfg_pages_bench: the GUI thread's time on two channel pages.
// 1. The encoding streams page on a device of 16, 64 and 128 channels whose document limits
//    the total rate (the rules read every channel's main stream per change): one main
//    frame-rate change (budget), one main resolution change, and a copy to every other
//    channel, each beside the page's load of the same document.
// 2. The colour page: a drag of 60 slider steps while the device takes 1, 20 or 100 ms per
//    live colour call, beside the same drag with no delay: the GUI thread's time in the drag,
//    its longest single step, and the calls the device received.
// Medians of several rounds. Usage: devicecfg_pages_bench [rounds]
#include "CSimConfigDocument.h"
#include "devicecfg/CAppConfigCtrl.h"
#include "devicecfg/ChannelRequest.h"
#include "devicecfg/DeviceMonitorSpotImgQualityDlg.h"
#include "devicecfg/DeviceMonitorSpotImgSetupDlg.h"
#include "device/MonitorSpotWnd.h"
#include "funcpage/CWorkerCall.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluSlider.h"

#include "BenchStats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The page with a document put in place of the device's reply.
class QualityPage : public DeviceMonitorSpotImgQualityDlg
{
public:
    QualityPage() : DeviceMonitorSpotImgQualityDlg(nullptr) {}
    void Load(const QString& xml, int channels)
    {
        m_XmlParse.ReleaseDocument();
        m_XmlParse.LoadXml(xml);
        m_XmlParse.m_nCurChannel = 0;
        m_dwChannelIndex = 0;
        m_dwChannelCount = static_cast<unsigned int>(channels);
        m_nDeviceType = m_XmlParse.GetDeviceType();
        InitialParamer();
    }
    void CopyToAll()
    {
        slot_copyTo();
        ChannelChooser()->hide();
        slot_getAlarmOut();
    }
};

class ColourPage : public DeviceMonitorSpotImgSetupDlg
{
public:
    ColourPage() : DeviceMonitorSpotImgSetupDlg(nullptr) { m_dwChannelNodeID = 1; }
};

std::atomic<int> g_colourCalls{0};
std::atomic<int> g_delayMs{0};

// The device's reply to the page's request: every channel's streams.
QString DeviceDocument(int channels)
{
    devsim::CSimConfigDocument::Shape shape;
    shape.channels = channels;
    shape.streams = 2;
    devsim::CSimConfigDocument document(shape);
    const QByteArray request =
        ChannelRequest::Skeleton(0, {QStringLiteral("streams"), QStringLiteral("stream")}, true).toUtf8();
    std::string reply;
    document.Answer(std::vector<unsigned char>(request.begin(), request.end()), reply);
    QString text = QString::fromStdString(reply);
    // A budget that every channel's main stream fits.
    text.replace(QStringLiteral("<channels "), QStringLiteral("<channels total_rate_main=\"%1\" ").arg(channels * 4 * 30));
    return text;
}

void Encoding(int rounds)
{
    std::printf("encoding streams page, GUI thread ms per step (median of %d rounds)\n", rounds);
    std::printf("%9s %10s %14s %16s %14s\n", "channels", "load", "frame rate", "resolution", "copy to all");
    for (int channels : {16, 64, 128}) {
        const QString xml = DeviceDocument(channels);
        std::vector<double> load, rate, resolution, copy;
        QualityPage page;
        page.Load(xml, channels); // the first load also lays out and styles the widgets
        for (int r = 0; r < rounds; ++r) {
            load.push_back(bench::Ms([&] { page.Load(xml, channels); }));
            QComboBox* rates = page.Column(0).rate;
            QComboBox* sizes = page.Column(0).resolution;
            rate.push_back(bench::Ms([&] { rates->setCurrentIndex(rates->currentIndex() == 10 ? 11 : 10); }));
            resolution.push_back(bench::Ms([&] { sizes->setCurrentIndex(sizes->currentIndex() == 0 ? 1 : 0); }));
            copy.push_back(bench::Ms([&] { page.CopyToAll(); }));
        }
        std::printf("%9d %10.3f %14.3f %16.3f %14.3f\n", channels, bench::Median(load), bench::Median(rate),
                    bench::Median(resolution), bench::Median(copy));
    }
}

void Colour(int rounds)
{
    std::printf("\ncolour page, a drag of 60 steps (median of %d rounds)\n", rounds);
    std::printf("%14s %14s %16s %14s\n", "device delay", "GUI ms/drag", "longest step ms", "calls sent");
    ColourPage page;
    for (int delay : {0, 1, 20, 100}) {
        g_delayMs = delay;
        std::vector<double> total, longest;
        std::vector<int> calls;
        for (int r = 0; r < rounds; ++r) {
            g_colourCalls = 0;
            double sum = 0, most = 0;
            QSlider* slider = page.Slider(DeviceMonitorSpotImgSetupDlg::HUE);
            slider->setRange(0, 255);
            for (int step = 0; step < 60; ++step) {
                // An operator's drag: a step every 5 ms, the event loop running in between.
                const double ms = bench::Ms([&] {
                    slider->setValue(step % 2 ? 60 + step : 200 - step);
                    QApplication::processEvents();
                });
                sum += ms;
                most = std::max(most, ms);
                QThread::msleep(5);
            }
            QElapsedTimer wait;
            wait.start();
            while ((page.IsSending() || CWorkerCall::Pending() > 0) && wait.elapsed() < 10000) {
                QApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::msleep(1);
            }
            total.push_back(sum);
            longest.push_back(most);
            calls.push_back(g_colourCalls);
        }
        std::printf("%11d ms %14.3f %16.3f %14d%s\n", delay, bench::Median(total), bench::Median(longest),
                    bench::Median(calls), delay == 0 ? "   (reference)" : "");
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    CAppConfigCtrl* ctrl = CAppConfigCtrl::GetInstance();
    CAppConfigCtrl::Sdk sdk = CAppConfigCtrl::DeviceSdk();
    // The device's live colour call, slow as asked.
    sdk.SetChannelColor = [](unsigned int, long, long, long, long) {
        ++g_colourCalls;
        QThread::msleep(static_cast<unsigned long>(g_delayMs.load()));
        return true;
    };
    ctrl->SetSdk(sdk);
    Encoding(rounds);
    Colour(rounds);
    CAppConfigCtrl::ReleaseInstance();
    return 0;
}
