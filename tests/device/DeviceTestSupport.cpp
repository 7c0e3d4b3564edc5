/*
 * Builds a throwaway node tree and local configuration for the device tests and hands back the ids
 * the tests work with. Tree changes are collected in a configuration pack and applied by a worker
 * thread that is joined, so the new nodes can be read as soon as the call returns. Channel groups
 * go to the local configuration manager on the calling thread instead. Both helpers rest on
 * process-wide state, so their constructors set the directory before starting the library or
 * manager, and their destructors stop it again. The remaining functions read label texts, build id
 * lists and answer expected boxes.
 */
#include "DeviceTestSupport.h"

#include "../widgets/WidgetTestSupport.h"
#include "BoxAnswerer.h"

#include "CCfgItemFactory_MC.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "Garnet.h"
#include "NodeConfigStruct.h"
#include "Tessel.h"
#include "config/CAppHelper.h"
#include "config/CCfgItem_DWellSolution.h"
#include "config/CLocalConfigManager.h"
#include "config/LocalCfgStruct.h"

#include <Lexa.h>

#include <QDialog>
#include <QLabel>

#include <cstring>
#include <list>
#include <thread>

namespace device_test {

QString Text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

void ApplyOnWorker(CConfigPack& pack)
{
    // Capturing the pack by reference holds because the join below ends the thread before the
    // caller's pack can go away.
    std::thread worker([&pack] { GARNET_UpdateNodeInfo(&pack); });
    worker.join();
}

CNodeTree::CNodeTree()
{
    m_strDir = m_Dir.path();
    TESSEL_SetExePath(m_strDir.toUtf8().constData());
    GARNET_Initial(kClientNodeType);
}

CNodeTree::~CNodeTree()
{
    // The members go after this body, so the temporary directory still exists while the node
    // manager shuts down.
    GARNET_Quit();
}

bool CNodeTree::Change(const std::function<bool(CConfigPack&)>& fill)
{
    CConfigPack pack;
    // A failed call drops the whole pack, so nothing of a half-filled change reaches the tree.
    if (!fill(pack))
        return false;
    ApplyOnWorker(pack);
    return true;
}

unsigned int CNodeTree::AddArea(const char* name, unsigned int parent)
{
    unsigned int id = 0;
    // The assignment keeps the id and reports success in one step; 0 means failure, and AddArea
    // then returns 0.
    Change([&](CConfigPack& pack) { return (id = TESSEL_CreateArea(pack, parent, name)) != 0; });
    return id;
}

Device CNodeTree::AddDevice(const DeviceSpec& spec, unsigned int area)
{
    Device device;
    Change([&](CConfigPack& pack) {
        device.id = TESSEL_CreateDev(pack, area, static_cast<unsigned short>(spec.type),
                                     spec.name.c_str(), spec.address.c_str(), spec.port,
                                     spec.user.c_str(), spec.password.c_str(), 2, spec.channels, 1,
                                     1, ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0);
        return device.id != 0;
    });
    // The iterator reads the node tree, so it can run only after Change has applied the pack.
    CDevCHIterator channels(device.id);
    while (channels.HasNext())
        device.channels.push_back(channels.GetNext()->GetNodeID());
    return device;
}

void CNodeTree::SetStreamInfo(unsigned int nodeID, const std::string& text)
{
    CONFIGPACK_STRUCT::_ncfg_ch_stream_info record;
    std::memset(&record, 0, sizeof(record));
    record.channelID = nodeID;
    // Longer text is cut; the zeroed record supplies the terminator.
    std::strncpy(record.streamInfo, text.c_str(), sizeof(record.streamInfo) - 1);
    CConfigPack pack;
    pack.AddListItemInfo(std::list<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>{record},
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_CH_STREAM_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0u);
    ApplyOnWorker(pack);
}

struct CLocalConfig::Impl {
    QTemporaryDir dir;
    CCfgItemFactory_MC factory;
};

CLocalConfig::CLocalConfig() : m_pImpl(new Impl)
{
    CAppHelper::SetApplicationDir(m_pImpl->dir.path());
    CLocalConfigManager::GetInstance()->Initial(&m_pImpl->factory);
}

CLocalConfig::~CLocalConfig()
{
    // Quit comes before the release, while m_pImpl still holds the factory and the directory the
    // manager was started with.
    CLocalConfigManager::GetInstance()->Quit();
    CSingleton<CLocalConfigManager>::ReleaseInstance();
    CAppHelper::SetApplicationDir(QString());
}

unsigned int CLocalConfig::AddChannelGroup(const char* name, const std::vector<unsigned int>& members)
{
    _tagDWell_Item_Info info;
    std::memset(&info, 0, sizeof(info));
    std::strncpy(info.szItemName, name, sizeof(info.szItemName) - 1);
    info.nDWellTime = 10;
    info.byItemType = DWELL_ITEM_TYPE_GROUP;
    std::list<_tagDWell_Item_Relate> relates;
    // The group's id is not known yet, so its record and its relations both carry item id 0.
    for (unsigned int member : members)
        relates.push_back({0, member});
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_tagDWell_Item_Info>{info}, 0x20006,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
    pack.AddListItemInfo(relates, 0x20007, CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
    CLocalConfigManager::GetInstance()->Update(&pack);
    unsigned int id = 0;
    // Takes the highest group id as the new one: with groups 5 and 9 it returns 9, with no group
    // 0.
    CCfgItem_DWellSolution::CDWellCHGroupIter groups;
    while (groups.HasNext())
        id = qMax(id, static_cast<unsigned int>(groups.GetNext().m_dwItemID));
    return id;
}

std::vector<unsigned int> CLocalConfig::Members(unsigned int groupID) const
{
    CCfgItem_DWellSolution::CDWellCHGroupIter group(groupID);
    // An unknown group gives the same empty list as a group without members.
    if (!group.HasNext())
        return {};
    const std::list<tuint32> members = group.GetNext().m_ItemList;
    return std::vector<unsigned int>(members.begin(), members.end());
}

QStringList LabelTexts(QWidget* widget)
{
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

XML_DEVICE_INFO::ID_VALUE_LIST IdValues(std::initializer_list<std::pair<int, const char*>> items)
{
    XML_DEVICE_INFO::ID_VALUE_LIST list;
    for (const auto& item : items) {
        XML_DEVICE_INFO::_ID_VALUE_ value;
        value.id = item.first;
        value.value = QString::fromUtf8(item.second);
        list.push_back(value);
    }
    return list;
}

// Defined here because the header only declares BoxAnswerer, and destroying the unique_ptr
// elements needs the complete type.
CModalWatch::CModalWatch() = default;
CModalWatch::~CModalWatch() = default;

void CModalWatch::Expect(const char* className)
{
    // The callback writes into this object, so the watch must stay in place while an answerer
    // lives.
    m_Answers.emplace_back(new BoxAnswerer(className, [this](QWidget* box) {
        texts << LabelTexts(box);
        ++boxes;
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->accept();
        else
            box->close();
    }, 1));
}

} // namespace device_test
