// device_bench: the first fill of the area and channel tree (the node-manager walk that records
// every area and channel, then the GUI-thread pass that builds the items) for node trees of
// 1,000, 5,000 and 10,000 channels in 40 areas (20 at the top, each with one sub-area),
// recorders of 25 channels spread over them. Each size is the median of several rounds,
// printed per channel so that growth shows, beside the reference measured in the same run: the
// same walk into a plain QTreeWidget with a hash from id to item, the least any such tree must
// do.
// Beside it, the channel-group member page's first fill over the same trees (a group of 16
// channels, the rest offered on the left), and the writing of "AppBasicCfg.ini" with 500 channel
// groups of 16 channels beside a plain QSettings write of the same keys.
// Usage: device_bench [rounds]; without a display it runs offscreen.
#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Garnet.h"
#include "Tessel.h"
#include "config/CCfgItemFactory_MC.h"
#include "config/CLocalConfigManager.h"
#include "config/CAppHelper.h"
#include "config/LocalCfgStruct.h"
#include "device/AreaChannelTree.h"
#include "funcpage/FuncPageJumpParam.h"
#include "scheme/ChangeChannelGroupMonitorSpotDlg.h"

#include "BenchStats.h"

#include <QApplication>
#include <QHash>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using bench::Ms;
using bench::Median;

const unsigned int kClientNodeType = 4609;
const int kTopAreas = 20;
const int kChannelsPerDevice = 25;
const int kSizes[] = {1000, 5000, 10000};

std::vector<unsigned int> makeAreas()
{
    std::vector<unsigned int> areas;
    CConfigPack pack;
    for (int i = 0; i < kTopAreas; ++i) {
        const unsigned int top = TESSEL_CreateArea(pack, 0, QString("Site %1").arg(i + 1).toUtf8().constData());
        areas.push_back(top);
        areas.push_back(TESSEL_CreateArea(pack, top, QString("Floor %1").arg(i + 1).toUtf8().constData()));
    }
    GARNET_UpdateNodeInfo(&pack);
    return areas;
}

// Adds recorders until the tree holds `channels` channels.
void growTo(int channels, int& devices, const std::vector<unsigned int>& areas)
{
    CConfigPack pack;
    for (; devices * kChannelsPerDevice < channels; ++devices) {
        const QByteArray name = QString("Recorder %1").arg(devices + 1).toUtf8();
        const QByteArray address = QString("10.0.%1.%2").arg(devices / 250).arg(devices % 250 + 1).toUtf8();
        if (TESSEL_CreateDev(pack, areas[devices % areas.size()], 0x102, name.constData(), address.constData(),
                             6036, "admin", "123456", 2, kChannelsPerDevice, 0, 0,
                             ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0) == 0) {
            std::fprintf(stderr, "device %d could not be created\n", devices + 1);
            std::exit(1);
        }
    }
    GARNET_UpdateNodeInfo(&pack);
}

// Construction registers the tree (the walk) and queues the fill; the posted call builds it.
double fillOurs(int& items)
{
    double taken = 0;
    taken = Ms([&] {
        AreaChannelTree tree(nullptr, true, false);
        QCoreApplication::sendPostedEvents(&tree, QEvent::MetaCall);
        items = tree.topLevelItemCount();
    });
    return taken;
}

double fillReference(int& items)
{
    return Ms([&] {
        QTreeWidget tree;
        QHash<unsigned int, QTreeWidgetItem*> byID;
        CAreaTreeNLRIterator nodes;
        while (nodes.HasNext()) {
            const CLocalNode* node = nodes.GetNext();
            char name[128] = {};
            if (node->IsChannel())
                node->GetNodeFullName(name, sizeof(name));
            else
                node->GetNodeName(name, sizeof(name));
            auto* item = new QTreeWidgetItem({QString::fromUtf8(name)});
            item->setData(0, AreaChannelTree::NID_ROLE, node->GetNodeID());
            item->setCheckState(0, Qt::Unchecked);
            if (QTreeWidgetItem* parent = byID.value(node->GetAreaParentNodeID()))
                parent->addChild(item);
            else
                tree.addTopLevelItem(item);
            byID.insert(node->GetNodeID(), item);
        }
        items = tree.topLevelItemCount();
    });
}

// A channel group of the first `count` channels of the tree; its id.
unsigned int addGroup(const char* name, int count, unsigned int firstOf = 0)
{
    CConfigPack pack;
    _tagDWell_Item_Info info = {};
    info.dwItemID = TESSEL_GetNodeIDValue();
    std::snprintf(info.szItemName, sizeof(info.szItemName), "%s", name);
    info.nDWellTime = 10;
    info.byItemType = 2;
    pack.AddArrayItemInfo(&info, 1, 0x20006, CONFIGPACK_STRUCT::OPERATOR_ADD, 0u, 1);
    CAreaTreeNLRIterator nodes(firstOf);
    for (int added = 0; added < count && nodes.HasNext();) {
        const CLocalNode* node = nodes.GetNext();
        if (!node->IsChannel())
            continue;
        _tagDWell_Item_Relate relate = {info.dwItemID, node->GetNodeID()};
        pack.AddArrayItemInfo(&relate, 1, 0x20007, CONFIGPACK_STRUCT::OPERATOR_ADD, 0u, 1);
        ++added;
    }
    CLocalConfigManager::GetInstance()->Update(&pack);
    return static_cast<unsigned int>(info.dwItemID);
}

double fillMemberPage(ChangeChannelGroupMonitorSpotDlg& page, unsigned int group)
{
    return Ms([&] { page.SetExeParam(group, _tagFunc_Page_Jump_Param()); });
}

void saveGroups(const std::vector<unsigned int>& areas)
{
    const int groups = 500;
    for (int g = 0; g < groups; ++g)
        addGroup(QString("Group %1").arg(g + 1).toUtf8().constData(), 16, areas[g % areas.size()]);
    std::vector<double> ours, reference;
    const QString plain = CAppHelper::GetExeFilePath(QStringLiteral("Plain.ini"));
    for (int r = 0; r < 5; ++r) {
        ours.push_back(Ms([] { CLocalConfigManager::GetInstance()->SaveAllConfig(); }));
        reference.push_back(Ms([&] {
            QSettings settings(plain, QSettings::IniFormat);
            for (int g = 0; g < groups; ++g) {
                settings.beginGroup(QString("CH_GROUP_DWELL_%1").arg(g));
                settings.setValue("ItemID", g + 1);
                settings.setValue("ItemName", QString("Group %1").arg(g + 1));
                settings.setValue("DWellTime", 10);
                settings.setValue("CHID", QByteArray(64, 'x'));
                settings.setValue("ItemNumber", 16);
                settings.endGroup();
            }
            settings.sync();
        }));
    }
    std::printf("ini with %d groups of 16 channels: %.2f ms; plain QSettings write of the same "
                "keys: %.2f ms; ratio %.2f\n",
                groups, Median(ours), Median(reference), Median(ours) / Median(reference));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    QTemporaryDir dir;
    TESSEL_SetExePath(dir.path().toUtf8().constData());
    GARNET_Initial(kClientNodeType);
    CAppHelper::SetApplicationDir(dir.path());
    CCfgItemFactory_MC factory;
    CLocalConfigManager::GetInstance()->Initial(&factory);
    const std::vector<unsigned int> areas = makeAreas();
    ChangeChannelGroupMonitorSpotDlg memberPage(nullptr);

    std::printf("%-9s %12s %14s %14s %16s %8s %16s %18s\n", "channels", "tree ms", "tree us/ch",
                "reference ms", "reference us/ch", "ratio", "member page ms", "member page us/ch");
    int devices = 0;
    double firstPerChannel = 0;
    double lastPerChannel = 0;
    for (int size : kSizes) {
        growTo(size, devices, areas);
        const unsigned int group = addGroup("Bench", 16);
        std::vector<double> ours, reference, member;
        int ourTop = 0, referenceTop = 0;
        for (int r = 0; r < rounds; ++r) {
            ours.push_back(fillOurs(ourTop));
            reference.push_back(fillReference(referenceTop));
            member.push_back(fillMemberPage(memberPage, group));
        }
        if (ourTop != kTopAreas || referenceTop != kTopAreas) {
            std::fprintf(stderr, "unexpected top level: %d and %d items\n", ourTop, referenceTop);
            return 1;
        }
        const double m = Median(ours);
        const double ref = Median(reference);
        const int channels = devices * kChannelsPerDevice;
        const double perChannel = m * 1000.0 / channels;
        if (firstPerChannel == 0)
            firstPerChannel = perChannel;
        lastPerChannel = perChannel;
        const double page = Median(member);
        std::printf("%-9d %12.2f %14.2f %14.2f %16.2f %8.2f %16.2f %18.2f\n", channels, m, perChannel,
                    ref, ref * 1000.0 / channels, m / ref, page, page * 1000.0 / channels);
    }
    std::printf("growth of the time per channel from %d to %d channels: %.2fx (linear: 1.00x)\n", kSizes[0],
                kSizes[2], lastPerChannel / firstPerChannel);
    saveGroups(areas);
    CLocalConfigManager::GetInstance()->Quit();
    GARNET_Quit();
    return 0;
}
