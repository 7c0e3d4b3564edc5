// live_view_bench: three measurements of the live view, each printed beside a reference measured
// in the same run.
//  1. The channel panel's first fill from node trees of 1,000, 5,000 and 10,000 channels in 40
//     areas (the node-manager walk, then the batch applied on the GUI thread), per channel so
//     that growth shows; reference: the same walk into a plain QTreeWidget with a hash by id.
//  2. Opening 16 and 100 cells from one recorder and closing them again through the live view
//     controller; reference: the same stream tasks and players made, attached, played and run
//     directly, in the same order, without the controller.
//  3. Stream requests per second while a scheme dwell of four groups of 16 channels turns at
//     every clock step; reference: 16 stream tasks and players opened and closed per step by
//     hand.
// The recorders are in the node tree but nobody serves them: the requests are filed and wait
// for their device, which is the controller's share of the work.
// Usage (under an X server): live_view_bench [rounds]
#include "LiveTestSupport.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CAudioDeviceManager.h"
#include "CLivePreviewOPCtrl.h"
#include "CPlayerManager.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "CStreamLocalStorageManager.h"
#include "LiveChannelTreeWidget.h"
#include "Vyre_LiveChannelUI.h"
#include "config/CAppBasicConfig.h"

#include "CAppHelper.h"
#include "CCfgItemFactory_MC.h"
#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalConfigManager.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "DatabaseRecords.h"
#include "Garnet.h"
#include "LocalCfgStruct.h"
#include "NodeConfigStruct.h"
#include "Warden.h"

#include "BenchStats.h"

#include <QApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace live_test;

namespace {

using bench::Ms;
using bench::Median;

const int kAreas = 40;
const int kChannelsPerRecorder = 25;
const int kSizes[] = {1000, 5000, 10000};
const unsigned int kCellRecorder = 900000; // 100 channels for the cells

void AddAreas()
{
    using namespace CONFIGPACK_STRUCT;
    std::list<_ncfg_area_info> areas;
    std::list<_ncfg_disptch_device_info> links;
    for (int i = 0; i < kAreas; ++i) {
        _ncfg_area_info a;
        std::memset(&a, 0, sizeof(a));
        a.nodeID = 800000 + static_cast<unsigned int>(i);
        std::snprintf(a.name, sizeof(a.name), "area %d", i);
        areas.push_back(a);
        // Every second area sits in the one before it.
        links.push_back({a.nodeID, i % 2 ? a.nodeID - 1 : 0});
    }
    CConfigPack pack;
    pack.AddListItemInfo(areas, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_INFO, OPERATOR_ADD, 0);
    pack.AddListItemInfo(links, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_TREE, OPERATOR_ADD, 0);
    GARNET_UpdateNodeInfo(&pack);
}

// Recorders until the tree holds `channels` channels, their channels placed in the areas.
void GrowTo(CLiveRig& rig, int channels, int& recorders)
{
    std::vector<Recorder> more;
    std::list<CONFIGPACK_STRUCT::_ncfg_disptch_device_info> links;
    for (; recorders * kChannelsPerRecorder < channels; ++recorders) {
        Recorder r;
        r.nodeID = 1000 + static_cast<unsigned int>(recorders) * 100;
        r.channels = kChannelsPerRecorder;
        more.push_back(r);
        for (int c = 0; c < r.channels; ++c)
            links.push_back({r.Channel(c), 800000 + static_cast<unsigned int>(recorders % kAreas)});
    }
    rig.AddRecorders(more);
    CConfigPack pack;
    pack.AddListItemInfo(links, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_TREE,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
    GARNET_UpdateNodeInfo(&pack);
}

double FillPanel(int& items)
{
    return Ms([&] {
        Vyre_LiveChannelUI panel(0, nullptr);
        QCoreApplication::sendPostedEvents(&panel, QEvent::MetaCall);
        items = panel.Tree()->topLevelItemCount();
    });
}

double FillReference(int& items)
{
    return Ms([&] {
        QTreeWidget tree;
        QHash<unsigned int, QTreeWidgetItem*> byID;
        CAreaTreeNLRIterator nodes;
        while (nodes.HasNext()) {
            const CLocalNode* node = nodes.GetNext();
            if (!node->IsChannel() && !node->IsArea())
                continue;
            char name[256] = {};
            node->GetNodeFullName(name, sizeof(name));
            auto* item = new QTreeWidgetItem({QString::fromUtf8(name)});
            item->setData(0, Qt::UserRole, node->GetNodeID());
            if (QTreeWidgetItem* parent = byID.value(node->GetAreaParentNodeID()))
                parent->addChild(item);
            else
                tree.addTopLevelItem(item);
            byID.insert(node->GetNodeID(), item);
        }
        items = tree.topLevelItemCount();
    });
}

// The live road by hand for channels [first, first + count) into the cells' windows.
struct HandCell {
    unsigned int task = 0;
    int player = -1;
};

void OpenByHand(CVideoDisplayWndManager* grid, int count, std::vector<HandCell>& cells)
{
    CAppLiveAndTalkbackStreamCtrl* streams = CAppLiveAndTalkbackStreamCtrl::GetInstance();
    CPlayerManager* players = CPlayerManager::GetInstance();
    cells.assign(static_cast<size_t>(count), HandCell());
    for (int i = 0; i < count; ++i) {
        HandCell& c = cells[static_cast<size_t>(i)];
        c.task = streams->CreateRealStream(kCellRecorder + 1 + static_cast<unsigned int>(i),
                                           ZORM_DEFINE::ULMO_STREAM_SUB, nullptr, 0);
        players->CreatePlayPort(static_cast<int>(kObelDVR), 1, c.player, -1);
        players->SetItemData(c.player, c.task);
        players->Attach(c.player, grid->GetWnd(i), c.task, 0);
        players->Play(c.player);
        streams->ExecuteTask(c.task);
    }
}

void CloseByHand(std::vector<HandCell>& cells)
{
    CAppLiveAndTalkbackStreamCtrl* streams = CAppLiveAndTalkbackStreamCtrl::GetInstance();
    CPlayerManager* players = CPlayerManager::GetInstance();
    for (HandCell& c : cells) {
        players->Stop(c.player);
        streams->DestroyStream(players->Detach(c.player));
        players->DestoryPort(c.player, false);
    }
    cells.clear();
}

void AddDwell(unsigned int id, int type, const std::list<unsigned int>& members, int seconds)
{
    using namespace CONFIGPACK_STRUCT;
    _tagDWell_Item_Info info;
    std::memset(&info, 0, sizeof(info));
    info.dwItemID = id;
    std::snprintf(info.szItemName, sizeof(info.szItemName), "dwell %u", id);
    info.nDWellTime = seconds;
    info.byItemType = static_cast<tuint8>(type);
    std::list<_tagDWell_Item_Relate> relates;
    for (unsigned int m : members)
        relates.push_back({id, m});
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_tagDWell_Item_Info>{info}, 0x20006, OPERATOR_ADD, 0);
    pack.AddListItemInfo(relates, 0x20007, OPERATOR_ADD, 0);
    CLocalConfigManager::GetInstance()->Update(&pack);
}

} // namespace

int main(int argc, char** argv)
{
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!display)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir dir;
    CAppHelper::SetApplicationDir(dir.path());
    CCfgItemFactory_MC factory;
    CLocalConfigManager::GetInstance()->Initial(&factory);

    CLiveRig rig;
    Recorder cellsRecorder;
    cellsRecorder.nodeID = kCellRecorder;
    cellsRecorder.channels = 100;
    if (!rig.Start({cellsRecorder})) {
        std::fprintf(stderr, "the device SDK did not start\n");
        return 1;
    }
    AddAreas();

    // 1. The channel panel.
    std::printf("channel panel fill\n%-9s %12s %14s %14s %16s %8s\n", "channels", "panel ms",
                "panel us/ch", "reference ms", "reference us/ch", "ratio");
    int recorders = 0;
    double first = 0, last = 0;
    for (int size : kSizes) {
        GrowTo(rig, size, recorders);
        std::vector<double> ours, reference;
        int a = 0, b = 0;
        for (int r = 0; r < rounds; ++r) {
            ours.push_back(FillPanel(a));
            reference.push_back(FillReference(b));
        }
        if (a != b)
            std::fprintf(stderr, "top levels differ: %d and %d\n", a, b);
        const int channels = recorders * kChannelsPerRecorder;
        const double m = Median(ours), ref = Median(reference);
        const double perChannel = m * 1000.0 / channels;
        if (first == 0)
            first = perChannel;
        last = perChannel;
        std::printf("%-9d %12.2f %14.2f %14.2f %16.2f %8.2f\n", channels, m, perChannel, ref,
                    ref * 1000.0 / channels, m / ref);
    }
    std::printf("growth of the time per channel from %d to %d channels: %.2fx (linear: 1.00x)\n\n",
                kSizes[0], kSizes[2], last / first);

    if (!display) {
        std::printf("no X server: the cell measurements need native windows; skipped\n");
        rig.Shutdown();
        return 0;
    }

    // The cells: a logged-in super administrator, players and stream tasks.
    LogInUsers({UserRecord(7, "admin", CONFIGPACK_STRUCT::USER_LEVEL_SUPER_ADMIN)}, 7);
    CStreamCtrlConcreteFactory playFactory;
    CPlayerManager::GetInstance()->Initial(0, &playFactory);
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->SetRetryPeriod(0xFFFFFFFF);
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Start();

    QWidget area;
    area.resize(1282, 962);
    area.show();
    QCoreApplication::processEvents();
    {
        CLivePreviewOPCtrl ctrl(9001, nullptr);
        ctrl.CLiveVideoOPCtrl::Initial(&area, QColor(20, 25, 30), 100, 0);
        ctrl.LoadInfo();
        ctrl.Resume();
        CVideoDisplayWndManager* grid = ctrl.GetVideoDisplayWndManager();

        // 2. Opening cells.
        std::printf("opening cells (open and close, ms)\n%-6s %12s %14s %8s\n", "cells", "controller",
                    "reference", "ratio");
        for (int cells : {16, 100}) {
            std::vector<double> ours, reference;
            for (int r = 0; r < rounds; ++r) {
                ctrl.SetDivideMode(cells);
                ours.push_back(Ms([&] {
                    ctrl.OpenStream(kCellRecorder, 0);
                    ctrl.CloseAllStream();
                }));
                std::vector<HandCell> hand;
                reference.push_back(Ms([&] {
                    OpenByHand(grid, cells, hand);
                    CloseByHand(hand);
                }));
            }
            std::printf("%-6d %12.2f %14.2f %8.2f\n", cells, Median(ours), Median(reference),
                        Median(ours) / Median(reference));
        }

        // 3. A scheme dwell turning at every step: four groups of 16 channels, dwell time 0.
        std::list<unsigned int> groups;
        for (unsigned int g = 0; g < 4; ++g) {
            std::list<unsigned int> members;
            for (unsigned int c = 0; c < 16; ++c)
                members.push_back(kCellRecorder + 1 + g * 16 + c);
            AddDwell(70 + g, 2, members, 0);
            groups.push_back(70 + g);
        }
        AddDwell(80, 1, groups, 0);
        const int steps = 40;
        std::vector<double> ours, reference;
        for (int r = 0; r < rounds; ++r) {
            ctrl.OpenCHGroupSchemeDwell(80);
            ctrl.DWellProc(500); // the first group
            ours.push_back(Ms([&] {
                for (int s = 0; s < steps; ++s)
                    ctrl.DWellProc(500);
            }));
            ctrl.CloseSolutionDWell();
            ctrl.SetDivideMode(16);
            std::vector<HandCell> hand;
            OpenByHand(grid, 16, hand);
            reference.push_back(Ms([&] {
                for (int s = 0; s < steps; ++s) {
                    CloseByHand(hand);
                    OpenByHand(grid, 16, hand);
                }
            }));
            CloseByHand(hand);
        }
        const double requests = steps * 16.0;
        std::printf("\nscheme dwell turning every step (16 cells a step, stream requests per second)\n"
                    "%14s %14s %8s\n%14.0f %14.0f %8.2f\n",
                    "dwell", "reference", "ratio", requests * 1000.0 / Median(ours),
                    requests * 1000.0 / Median(reference), Median(reference) / Median(ours));
        ctrl.Suspend();
        ctrl.Quit();
    }
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Stop();
    rig.Shutdown();
    CSingleton<CAppLiveAndTalkbackStreamCtrl>::ReleaseInstance();
    CPlayerManager::GetInstance()->Quit();
    CSingleton<CPlayerManager>::ReleaseInstance();
    CSingleton<CAudioDeviceManager>::ReleaseInstance();
    CSingleton<CStreamLocalStorageManager>::ReleaseInstance();
    WARDEN_Quit();
    CLocalConfigManager::GetInstance()->Quit();
    return 0;
}
