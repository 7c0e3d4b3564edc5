// A device's stream notice in the program as quillview/app builds it, with two recorders in its
// tree: a notice of the second that names the first one's channel (the node id another client's
// database gave the second one's channel) changes neither that channel's stored streams nor its
// row in the database and says so in the debug log; the second's notice of its own channel
// reaches the database and the node tree.
#include "ShellTestSupport.h"

#include "LiveTestSupport.h"
#include "LiveWindowTestSupport.h"

#include "app/MainWindow.h"
#include "config/CAppBasicConfig.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimDevice.h"
#include "CSingleton.h"
#include "Courier.h"
#include "Tessel.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using live_test::WaitForUI;

namespace {

const unsigned int kRecorderType = 0x102;

// The stream description the node tree keeps for a channel.
std::string TreeStreams(unsigned int channel)
{
    COneNodeIterator nodes(channel);
    CLocalNode* node = nodes.GetNode();
    const char* text = node ? node->GetChStreamInfo() : nullptr;
    return text ? text : "<no channel>";
}

// The channel's rows of stream descriptions in the program's database.
QStringList DatabaseStreams(const TempAppDir& app, unsigned int channel)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {app.file(QStringLiteral("SystemDb.db3")),
                 QStringLiteral("SELECT STREAMINFO FROM T_CHL_STREAM_INFO WHERE CHANNEL_ID = %1").arg(channel)});
    shell.waitForFinished(60000);
    const QString out = QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

} // namespace

TEST(StreamNoticeEndToEnd, ARecordersNoticeChangesTheStreamsOfItsOwnChannelsOnly)
{
    std::unique_ptr<devsim::CSimDevice> first = live_test::StartSim(4);
    std::unique_ptr<devsim::CSimDevice> second = live_test::StartSim(4);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    {
        StartedClient client;
        const unsigned int admin = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
        CConfigPack areas;
        const unsigned int area = TESSEL_CreateArea(areas, 0, "Hall");
        ASSERT_NE(0u, area);
        CDatabaseManager::GetInstance()->UpdateCfgData(&areas, nullptr);
        ASSERT_TRUE(WaitForUI([&] { return COneNodeIterator(area).GetNode() != nullptr; }));
        std::vector<unsigned int> devices;
        for (const devsim::CSimDevice* sim : {first.get(), second.get()}) {
            CConfigPack pack;
            const char* name = sim == first.get() ? "Gate" : "Yard";
            const unsigned int id = TESSEL_CreateDev(pack, area, kRecorderType, name, "127.0.0.1",
                                                     sim->GetPort(), "admin", "123456", 2, 4, 0, 0,
                                                     ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, admin, 0);
            ASSERT_NE(0u, id);
            CDatabaseManager::GetInstance()->UpdateCfgData(&pack, nullptr);
            devices.push_back(id);
        }
        for (unsigned int id : devices)
            ASSERT_TRUE(WaitForUI([id] { return COURIER_GetConnectState(id) != 0; })) << id;
        std::vector<unsigned int> firstChannels, secondChannels;
        for (CDevCHIterator it(devices[0]); it.HasNext();)
            firstChannels.push_back(it.GetNext()->GetNodeID());
        for (CDevCHIterator it(devices[1]); it.HasNext();)
            secondChannels.push_back(it.GetNext()->GetNodeID());
        ASSERT_EQ(4u, firstChannels.size());
        ASSERT_EQ(4u, secondChannels.size());

        const unsigned int foreign = firstChannels[0];
        const std::string treeBefore = TreeStreams(foreign);
        const QStringList rowsBefore = DatabaseStreams(client.app(), foreign);
        const std::string tail = "<ITEM RES=\"1280x720\" RATE=\"17\"/><AUDIO>0</AUDIO><PTZEnable>1</PTZEnable>"
                                 "<nofunc></nofunc>";
        const std::string wrong = "<ID>" + std::to_string(foreign) + "</ID>" + tail;
        const std::string own = "<ID>" + std::to_string(secondChannels[0]) + "</ID>" + tail;
        testing::internal::CaptureStdout();
        // The second recorder's connection carries both, in this order: once its own is stored,
        // the one before has been handled.
        EXPECT_EQ(1, second->SendNotice(0x915, nullptr, std::vector<unsigned char>(wrong.begin(), wrong.end())));
        EXPECT_EQ(1, second->SendNotice(0x915, nullptr, std::vector<unsigned char>(own.begin(), own.end())));
        const bool stored = WaitForUI([&] { return TreeStreams(secondChannels[0]) == own; });
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(stored) << TreeStreams(secondChannels[0]);
        EXPECT_EQ(QStringList{QString::fromStdString(own)}, DatabaseStreams(client.app(), secondChannels[0]));
        EXPECT_EQ(treeBefore, TreeStreams(foreign));
        EXPECT_EQ(rowsBefore, DatabaseStreams(client.app(), foreign));
        EXPECT_NE(std::string::npos, log.find("stream notice of device " + std::to_string(devices[1]) +
                                              " dropped: node " + std::to_string(foreign) +
                                              " is not one of its channels"))
            << log;
    }
    first->Stop();
    second->Stop();
}
