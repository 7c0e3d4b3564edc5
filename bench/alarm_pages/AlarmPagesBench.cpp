// alarm_pages_bench: two measurements of the alarm pages, each printed beside a reference
// measured in the same run.
//  1. 500 alarm preview notices queued while the view was hidden, released in one tick of the
//     pane into 16 cells (the time the GUI thread is blocked; aim: under 200 ms); reference:
//     opening 16 cells of a live view controller (closing them is not timed on either side).
//  2. The sensor list page's first fill from node trees of 1,000, 5,000 and 10,000 sensors in
//     40 areas, per sensor so that growth shows (aim: 5,000 under 1 s); reference: the same
//     walk into a plain QTreeWidget with a hash by id.
// The recorders are in the node tree but nobody serves them: the stream requests are filed and
// wait for their device, which is the pane's and the controller's share of the work.
// Usage (under an X server): alarm_pages_bench [rounds]
#include "LiveTestSupport.h"

#include "Alarm/AMMAlarmInConfigDlg.h"
#include "Alarm/CAlarmPreviewOPCtrl.h"
#include "Alarm/CAlarmPreviewSettings.h"
#include "Alarm/CAlarmPreviewViewWnds.h"
#include "Alarm/Vyre_AlarmPreviewFuncPageMain.h"
#include "Alarm/Vyre_AlarmVideoDisplayandFuncUI.h"
#include "app/CViewAlarmPreviewFactory.h"
#include "config/CAppBasicConfig.h"
#include "live/CAppLiveAndTalkbackStreamCtrl.h"
#include "live/CLivePreviewOPCtrl.h"
#include "live/CPlayerManager.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "shell/CClientViewWidget.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "widgets/CheckBoxTreeWidget.h"

#include "CAppHelper.h"
#include "CCfgItemFactory_MC.h"
#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalConfigManager.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "DatabaseRecords.h"
#include "Garnet.h"
#include "NodeConfigStruct.h"
#include "Warden.h"

#include "BenchStats.h"

#include <QApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace live_test;

namespace {

using bench::Median;
using bench::Ms;

const int kAreas = 40;
// Divides each size in kSizes evenly, so the tree holds exactly the stated count: 1,000 / 25 = 40
// recorders, 5,000 needs 200 and 10,000 needs 400.
const int kSensorsPerRecorder = 25;
const int kSizes[] = {1000, 5000, 10000};
const unsigned int kCellRecorder = 900000; // 16 channels for the cells
// Areas take 800000 to 800039. The generated recorders and their sensors end at 40925, so neither
// range meets the other or the cell recorder's ids.
const unsigned int kAreaBase = 800000;

template <class T>
void Add(CConfigPack& pack, unsigned int item, const std::list<T>& records)
{
    pack.AddListItemInfo(records, item, CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
}

// Areas and their links go out in one pack. Each odd area hangs under the even one before it
// (800001 under 800000) and each even one has parent 0, which gives 20 top-level areas with one
// child each.
void AddAreas()
{
    using namespace CONFIGPACK_STRUCT;
    std::list<_ncfg_area_info> areas;
    std::list<_ncfg_disptch_device_info> links;
    for (int i = 0; i < kAreas; ++i) {
        _ncfg_area_info a;
        std::memset(&a, 0, sizeof(a));
        a.nodeID = kAreaBase + static_cast<unsigned int>(i);
        std::snprintf(a.name, sizeof(a.name), "area %d", i);
        areas.push_back(a);
        links.push_back({a.nodeID, i % 2 ? a.nodeID - 1 : 0});
    }
    CConfigPack pack;
    Add(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_INFO, areas);
    Add(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_TREE, links);
    GARNET_UpdateNodeInfo(&pack);
}

// Recorders with sensors until the tree holds `sensors` sensors, each placed in an area.
void GrowTo(int sensors, int& recorders)
{
    using namespace CONFIGPACK_STRUCT;
    CConfigPack pack;
    std::list<_ncfg_device_info> devices;
    std::list<_ncfg_device_sensor_info> records;
    std::list<_ncfg_disptch_device_info> links;
    // The caller keeps the recorder count between calls, so only the missing recorders are added
    // and the sizes must come in rising order. Going from 1,000 to 5,000 sensors starts at
    // recorder 40 and adds 160.
    for (; recorders * kSensorsPerRecorder < sensors; ++recorders) {
        _ncfg_device_info d;
        std::memset(&d, 0, sizeof(d));
        // Each recorder owns a block of 100 ids. Its sensors take the next 25, so recorder 2 is
        // 1200 with sensors 1201 to 1225; more than 99 sensors would run into the next block.
        d.nodeID = 1000 + static_cast<unsigned int>(recorders) * 100;
        std::snprintf(d.name, sizeof(d.name), "rec %d", recorders);
        d.nodeType = kObelDVR;
        d.sensorInNum = kSensorsPerRecorder;
        devices.push_back(d);
        for (int s = 0; s < kSensorsPerRecorder; ++s) {
            _ncfg_device_sensor_info r;
            std::memset(&r, 0, sizeof(r));
            r.devID = d.nodeID;
            r.sensorInNum = static_cast<unsigned int>(s);
            r.nodeID = d.nodeID + 1 + static_cast<unsigned int>(s);
            std::snprintf(r.name, sizeof(r.name), "Sensor%d", s + 1);
            records.push_back(r);
            // All sensors of a recorder share one area, and the recorders go round the 40 areas.
            // An area therefore holds 25 sensors in the smallest tree and 250 in the largest.
            links.push_back({r.nodeID, kAreaBase + static_cast<unsigned int>(recorders % kAreas)});
        }
    }
    Add(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO, devices);
    Add(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_SENSOR_INFO, records);
    Add(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_TREE, links);
    GARNET_UpdateNodeInfo(&pack);
}

// The page lives inside the timed lambda, so its construction, the fill and its destruction all
// count. The reference keeps its tree inside the lambda too, which keeps the two figures
// comparable.
double FillPage(int& items)
{
    return Ms([&] {
        AMMAlarmInConfigDlg page(nullptr);
        // Calls the page queued to itself would otherwise wait for an event loop that does not run
        // here; delivering them now brings that work into the measured time.
        QCoreApplication::sendPostedEvents(&page, QEvent::MetaCall);
        items = page.sensorTree()->topLevelItemCount();
    });
}

double FillReference(int& items)
{
    return Ms([&] {
        QTreeWidget tree;
        QHash<unsigned int, QTreeWidgetItem*> byID;
        CSensorAreaTreeNLRIterator nodes;
        while (nodes.HasNext()) {
            const CLocalNode* node = nodes.GetNext();
            // The walk may also yield other nodes; only areas and alarm inputs become rows.
            if (!node->IsAlarmIn() && !node->IsArea())
                continue;
            char name[256] = {};
            node->GetNodeFullName(name, sizeof(name));
            auto* item = new QTreeWidgetItem({QString::fromUtf8(name)});
            item->setData(0, Qt::UserRole, node->GetNodeID());
            // The hash gives null for an id not seen yet, so a node whose parent is unknown, or
            // comes later in the walk, becomes a top-level item. The nesting thus depends on areas
            // preceding their contents.
            if (QTreeWidgetItem* parent = byID.value(node->GetAreaParentNodeID()))
                parent->addChild(item);
            else
                tree.addTopLevelItem(item);
            byID.insert(node->GetNodeID(), item);
        }
        items = tree.topLevelItemCount();
    });
}

} // namespace

// The page fill runs first, on a tree that grows between sizes, and the cell measurement follows
// only when there is a display. Page and reference alternate within each round, so a drift in
// machine load touches both medians.
int main(int argc, char** argv)
{
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    // Qt reads the platform name while the application object is constructed, so this must come
    // before it.
    qputenv("QT_QPA_PLATFORM", display ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    // At least one round is forced, because Median indexes into its sample and must not get an
    // empty one. Text that is not a number reads as 0 and so gives one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir dir;
    CAppHelper::SetApplicationDir(dir.path());
    CCfgItemFactory_MC factory;
    CLocalConfigManager::GetInstance()->Initial(&factory);

    CLiveRig rig;
    Recorder cellsRecorder;
    cellsRecorder.nodeID = kCellRecorder;
    cellsRecorder.channels = 16;
    if (!rig.Start({cellsRecorder})) {
        std::fprintf(stderr, "the device SDK did not start\n");
        return 1;
    }
    AddAreas();

    // 2 first (no views yet): the sensor list page.
    std::printf("sensor list page fill\n%-9s %12s %14s %14s %16s %8s\n", "sensors", "page ms",
                "page us/sensor", "reference ms", "reference us/s.", "ratio");
    int recorders = 0;
    double first = 0, last = 0;
    for (int size : kSizes) {
        GrowTo(size, recorders);
        std::vector<double> ours, reference;
        int a = 0, b = 0;
        for (int r = 0; r < rounds; ++r) {
            ours.push_back(FillPage(a));
            reference.push_back(FillReference(b));
        }
        // Equal top-level counts show that both sides built trees of the same outer shape. A
        // difference is only reported; the timings are still printed.
        if (a != b)
            std::fprintf(stderr, "top levels differ: %d and %d\n", a, b);
        const int sensors = recorders * kSensorsPerRecorder;
        const double m = Median(ours), ref = Median(reference);
        // Milliseconds times 1000 over the sensor count gives microseconds per sensor: 50 ms for
        // 5,000 sensors is 10 us.
        const double perSensor = m * 1000.0 / sensors;
        // Zero marks that no size has been measured yet, so the smallest tree's figure becomes the
        // base of the growth ratio.
        if (first == 0)
            first = perSensor;
        last = perSensor;
        std::printf("%-9d %12.2f %14.2f %14.2f %16.2f %8.2f\n", sensors, m, perSensor, ref,
                    ref * 1000.0 / sensors, m / ref);
    }
    std::printf("growth of the time per sensor from %d to %d sensors: %.2fx (linear: 1.00x)\n\n",
                kSizes[0], kSizes[2], last / first);

    if (!display) {
        std::printf("no X server: the cell measurements need native windows; skipped\n");
        rig.Shutdown();
        return 0;
    }

    // 1. The alarm preview pane's tick: a logged-in super administrator, players, stream tasks.
    LogInUsers({UserRecord(7, "admin", CONFIGPACK_STRUCT::USER_LEVEL_SUPER_ADMIN)}, 7);
    CStreamCtrlConcreteFactory playFactory;
    CPlayerManager::GetInstance()->Initial(0, &playFactory);
    // Set before Start to the largest 32-bit value, as the cell recorder has no server that could
    // ever answer a retry.
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->SetRetryPeriod(0xFFFFFFFF);
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Start();
    CAlarmPreviewSettings::Write({0, 0, -1, 16, 5});

    QWidget window;
    window.resize(1282, 1017);
    auto* tabs = new CFrameTabCtrl(&window);
    tabs->setGeometry(0, 0, 1282, 55);
    auto* area = new CClientViewWidget(&window);
    area->setGeometry(0, 55, 1282, 962);
    // The view manager gets the address of this map, not a copy, so the map has to stay in place
    // until the manager is released.
    ViewFactoryMap factories;
    factories[CViewElement::VIEW_TYPE_ALARM_PREVIEW] = new CViewAlarmPreviewFactory;
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    views->InitialViewFrame(area, &factories, tabs);
    const unsigned int alarmView = 7002;
    views->CreateView(alarmView, CViewElement::VIEW_TYPE_ALARM_PREVIEW, QStringLiteral("alarm"));
    views->SwitchViewMode(alarmView, CViewElement::VIEW_MODE_TABBED);
    window.show();
    views->ShowView(alarmView);
    QCoreApplication::processEvents();
    CViewElement* element = views->GetViewContentByID(alarmView);
    // Both casts give null when the view holds another type, which the check below turns into an
    // exit.
    auto* ctrl = dynamic_cast<CAlarmPreviewOPCtrl*>(element->m_pViewOPCtrl);
    auto* page = qobject_cast<Vyre_AlarmPreviewFuncPageMain*>(
        element->m_pViewUI->GetViewWndElement(CAlarmPreviewViewWnds::ELEMENT_PAGE));
    if (!ctrl || !page) {
        std::fprintf(stderr, "the alarm preview view was not made\n");
        return 1;
    }
    Vyre_AlarmVideoDisplayandFuncUI* pane = page->VideoPane();

    QWidget liveArea;
    liveArea.resize(1282, 962);
    liveArea.show();
    QCoreApplication::processEvents();
    {
        CLivePreviewOPCtrl live(9001, nullptr);
        // The qualified name selects the base class's Initial directly, bypassing any override.
        live.CLiveVideoOPCtrl::Initial(&liveArea, QColor(20, 25, 30), 100, 0);
        live.LoadInfo();
        live.Resume();
        live.SetDivideMode(16);

        std::printf("500 queued notices released in one tick into 16 cells (ms)\n%-12s %14s %8s\n",
                    "pane tick", "live 16 cells", "ratio");
        std::vector<double> ours, reference;
        for (int r = 0; r < rounds; ++r) {
            // The notices cycle through channel ids 900001 to 900016, so n = 17 lands on 900002.
            // With 500 notices each channel gets 31 or 32, enough to fill all 16 cells many times
            // over.
            for (unsigned int n = 0; n < 500; ++n)
                pane->Update(_net_alarm_state_info{}, 2, kCellRecorder + 1 + n % 16, 0, 1);
            // The slot is called directly, so the sample holds one tick's work and no waiting for
            // the timer.
            ours.push_back(Ms([&] { pane->slot_OnTimer(); }));
            // A valid sample has emptied the queue and opened all 16 cells; anything else is
            // reported, but the sample is kept.
            if (pane->Queue().Size() != 0 || ctrl->GetAttachedCount() != 16)
                std::fprintf(stderr, "after the tick: %zu notices left, %d cells open\n",
                             pane->Queue().Size(), ctrl->GetAttachedCount());
            ctrl->CloseAllStream();
            // Runs what closing has posted before the next timed step, so that it is not charged
            // to the other side.
            QCoreApplication::processEvents();
            reference.push_back(Ms([&] { live.OpenStream(kCellRecorder, 0); }));
            live.CloseAllStream();
            QCoreApplication::processEvents();
        }
        std::printf("%-12.2f %14.2f %8.2f\n", Median(ours), Median(reference),
                    Median(ours) / Median(reference));
        // The controller is shut down inside its own scope, while the area widget it draws into
        // still exists.
        live.Suspend();
        live.Quit();
    }
    views->Quit();
    // No event loop is running at this point, so deferred deletions have to be delivered by hand,
    // before the manager they may belong to is released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CSingleton<CMonitorViewManager>::ReleaseInstance();
    // The factories were created with new here and are freed only after the manager that used them
    // is gone.
    for (auto& entry : factories)
        delete entry.second;
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Stop();
    rig.Shutdown();
    return 0;
}
