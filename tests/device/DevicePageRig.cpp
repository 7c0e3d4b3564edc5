/*
 * Sets up the client's stores inside a test process: configuration, node tree, users and database
 * start against a temporary directory, and the destructor takes them down again. Data travels in a
 * CConfigPack, first to the database manager and then to the node tree, while user records go to
 * the user store alone. Pages are opened through the shortcut registry, whose PageCommand objects
 * log each execution into the rig's Impl. Message boxes opened meanwhile are recorded and answered
 * by CBoxWatch. The stores are process-wide, so a second rig alive at the same time would
 * reinitialise those of the first.
 */
#include "DevicePageRig.h"

#include "../widgets/WidgetTestSupport.h"

#include "CCfgItemFactory_MC.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "DatabaseRecords.h"
#include "Garnet.h"
#include "Pylon.h"
#include "PylonTiming.h"
#include "Tessel.h"
#include "Warden.h"
#include "device/CUpdateRSUCfg.h"
#include "config/CAppHelper.h"
#include "config/CLocalConfigManager.h"
#include "config/CLocalOtherDataManager.h"
#include "funcpage/CExeShortcutCmdObject.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/CFuncPageViewLayerWidget.h"
#include "shell/CCfgUpdateMananger.h"
#include "config/CAppBasicConfig.h"
#include "widgets/Vyre_MessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <QWidget>

#include <cstring>
#include <list>

namespace device_test {

namespace {

const unsigned int kGroup = 90;
const unsigned int kFirstPage = 0x1FEE01;
const unsigned int kAdminId = 0x7F000001;
// Doubles as the node id under which LogInOperator files the operator's system rights.
const unsigned int kOperatorId = 0x7F000002;

// Shows the page it was made for when the registry asks, and notes every jump.
class PageCommand : public CExeShortcutCmdObject
{
public:
    // Both pointers are borrowed. The page may be null, as it is for the first page, but the log
    // must outlive the command; it lives in Impl, which goes after the rig's destructor has
    // deleted the commands.
    PageCommand(unsigned int cmdId, CFuncPageViewLayerWidget* page,
                std::vector<std::pair<unsigned int, unsigned int>>* log)
        : m_dwCmdId(cmdId), m_pPage(page), m_pLog(log)
    {
    }
    bool ExecutCmd(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override
    {
        // Logged before the page is looked at, so a jump to a command without a page counts too.
        m_pLog->push_back({m_dwCmdId, nodeId});
        if (m_pPage)
            m_pPage->SetExeParam(nodeId, param);
        // Reports success even without a page, so the registry sees the jump as done.
        return true;
    }
    bool Show() override
    {
        if (m_pPage)
            m_pPage->show();
        return true;
    }
    bool Hide() override
    {
        if (m_pPage)
            m_pPage->hide();
        return true;
    }

private:
    unsigned int m_dwCmdId;
    CFuncPageViewLayerWidget* m_pPage;
    std::vector<std::pair<unsigned int, unsigned int>>* m_pLog;
};

CONFIGPACK_STRUCT::_user_info UserRecord(unsigned int id, const char* name, unsigned char level)
{
    CONFIGPACK_STRUCT::_user_info user;
    // Zeroing the whole record gives the fields not set below a defined value and terminates the
    // name: strncpy copies at most size - 1 characters, so a longer name is cut and the last byte
    // stays 0.
    std::memset(&user, 0, sizeof(user));
    user.userID = id;
    std::strncpy(user.name, name, sizeof(user.name) - 1);
    user.userLevel = level;
    user.type = 1;
    user.rightsCtrlEnable = 1;
    return user;
}

} // namespace

// The factory, forwarder and reconnection objects are handed to the singletons by address. They
// have to stay alive until the destructor body has detached them, which holds because members are
// destroyed after that body.
struct CPageRig::Impl {
    CCfgItemFactory_MC factory;
    CCfgUpdateMananger forwarder;
    CUpdateRSUCfg reconnection;
    // True only between a successful SDK start and StopSdk.
    bool sdk = false;
    // One pair of command id and node id per execution, in order; Executed and ExecutedNodes each
    // read one half.
    std::vector<std::pair<unsigned int, unsigned int>> executed;
    // Ids the destructor must unregister. Empty also means that the first page has not been
    // registered yet.
    std::vector<unsigned int> registered;
};

CPageRig::CPageRig(bool sdk) : m_pImpl(new Impl)
{
    widgetTestApp();
    // Made before the stores start, so a box opened during start-up is answered as well.
    m_pBoxes.reset(new CBoxWatch);
    const QString dir = m_Dir.path();
    CAppHelper::SetApplicationDir(dir);
    TESSEL_SetExePath(dir.toUtf8().constData());
    QFile::copy(QStringLiteral(QV_APP_DIR "/SystemDb.db3"), DatabasePath());
    // QFile::copy carries over the permissions of the source, so a read-only original would leave
    // a copy the database manager could not write to.
    QFile::setPermissions(DatabasePath(), QFile::ReadOwner | QFile::WriteOwner);

    CLocalConfigManager::GetInstance()->Initial(&m_pImpl->factory);
    GARNET_Initial(kClientNodeType);
    // As the main window does: a stored change of login data drops the device's connection.
    GARNET_AddNodeUpdateObserver(&m_pImpl->reconnection);
    WARDEN_Initial(kClientNodeType);

    CDatabaseManager* database = CDatabaseManager::GetInstance();
    // The manager is a singleton an earlier test may have used; it is stopped before it is pointed
    // at this rig's file.
    database->Stop();
    database->Initial(kClientNodeType, DatabasePath());
    database->SetWorkerPeriod(1);
    // Attached before Start, so the forwarder is in place when the worker begins.
    database->CSyncObservable<CConfigPack*>::AddObserver(&m_pImpl->forwarder);
    database->Start();
    CLocalOtherDataManager* localData = CSingleton<CLocalOtherDataManager>::GetInstance();
    localData->Stop();
    localData->Quit();
    localData->Initial(kClientNodeType);
    localData->SetPassPeriod(1);
    localData->Start();

    if (sdk) {
        PYLON_SetPeriods(10, 20, 0, 0);
        // PYLON_Start is tried only after PYLON_Initial succeeded, and the flag is set only when
        // both did.
        m_pImpl->sdk = PYLON_Initial(kClientNodeType, "", 0, 0) && PYLON_Start();
    }
    // Comes last because it writes to the user store, which WARDEN_Initial has to have set up.
    LogInAdmin();
}

CPageRig::~CPageRig()
{
    CFunPageShortcutManager* registry = CFunPageShortcutManager::GetInstance();
    for (unsigned int id : m_pImpl->registered) {
        CExeShortcutCmdObject* command = nullptr;
        // The registry hands the command object back through the reference argument. If it hands
        // back nothing, the pointer stays null and the delete does nothing.
        registry->UnRegisterShortcut(id, kGroup, command);
        delete command;
    }
    StopSdk();
    CDatabaseManager* database = CDatabaseManager::GetInstance();
    database->Stop();
    // Detached after the worker has stopped and before Impl is destroyed; otherwise the singleton
    // would keep a pointer to a dead forwarder.
    database->CSyncObservable<CConfigPack*>::DeleteObserver(&m_pImpl->forwarder);
    CLocalOtherDataManager* localData = CSingleton<CLocalOtherDataManager>::GetInstance();
    localData->Stop();
    localData->Quit();
    WARDEN_Quit();
    // The same rule as for the forwarder: the observer lives in Impl, so the node manager must let
    // go of it first.
    GARNET_DelNodeUpdateObserver(&m_pImpl->reconnection);
    GARNET_Quit();
    CLocalConfigManager::GetInstance()->Quit();
    CSingleton<CLocalConfigManager>::ReleaseInstance();
    // The login id and application directory are process-wide, and would otherwise carry over into
    // the next test.
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(0);
    CAppHelper::SetApplicationDir(QString());
}

void CPageRig::StopSdk()
{
    if (!m_pImpl->sdk)
        return;
    // Cleared first, so the destructor's call after an explicit StopSdk returns at once and the
    // SDK is not shut down twice.
    m_pImpl->sdk = false;
    PYLON_Stop();
    PYLON_Quit();
    // The periods are process-wide too, so the short ones set by the constructor are replaced
    // here.
    PYLON_SetPeriods(100, 1000, 120000, 5000);
}

QString CPageRig::DatabasePath() const
{
    return QDir(m_Dir.path()).filePath(QStringLiteral("SystemDb.db3"));
}

void CPageRig::LogInAdmin()
{
    CConfigPack pack;
    pack.AddListItemInfo(std::list<CONFIGPACK_STRUCT::_user_info>{UserRecord(kAdminId, "admin", 5)},
                         0x501, CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
    // The user goes to the user store only and is not written to the database, so Sql will not
    // find it. Login takes both steps: the record here and the current id below.
    WARDEN_UpdateNodeInfo(&pack);
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(kAdminId);
}

void CPageRig::LogInOperator(
    unsigned long long systemRights,
    const std::vector<std::pair<unsigned int, unsigned long long>>& nodeRights)
{
    CConfigPack pack;
    pack.AddListItemInfo(
        std::list<CONFIGPACK_STRUCT::_user_info>{UserRecord(kOperatorId, "operator", 2)}, 0x501,
        CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
    // System rights are filed with the operator's own id as the node, and 0 adds no entry. For
    // example, system rights 0 with node rights {{7, 1}} put a single right into the pack, for
    // node 7.
    if (systemRights)
        TESSEL_AddUserRight(pack, kOperatorId, kOperatorId, systemRights);
    for (const auto& right : nodeRights)
        TESSEL_AddUserRight(pack, kOperatorId, right.first, right.second);
    // The user and the rights travel in one pack, so the user store gets them in a single update.
    WARDEN_UpdateNodeInfo(&pack);
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(kOperatorId);
}

bool CPageRig::Store(const std::function<bool(CConfigPack&)>& fill)
{
    CConfigPack pack;
    // A fill that returns false abandons the pack before anything is written.
    if (!fill(pack))
        return false;
    // The node tree is updated only if the database took the pack. The comma expression discards
    // what GARNET_UpdateNodeInfo returns, so the result depends on the database alone.
    return CDatabaseManager::GetInstance()->UpdateDataToDataBase(&pack) &&
           (GARNET_UpdateNodeInfo(&pack), true);
}

bool CPageRig::AddAlarmServer()
{
    CONFIGPACK_STRUCT::_ncfg_other_server_info server;
    std::memset(&server, 0, sizeof(server));
    server.fieldMask = CONFIGPACK_STRUCT::NCFG_SERVER_MASK_ALL;
    server.nodeID = TESSEL_GetNodeIDValue();
    std::strcpy(server.name, "alarm");
    server.nodeType = 11;
    CConfigPack pack;
    pack.AddListItemInfo(std::list<CONFIGPACK_STRUCT::_ncfg_other_server_info>{server},
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_OTHER_SERVER_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
    if (!CDatabaseManager::GetInstance()->UpdateDataToDataBase(&pack))
        return false;
    GARNET_UpdateNodeInfo(&pack);
    // This second update is why the method does not simply go through Store, which makes only the
    // first.
    GARNET_UpdateOtherInfo(&pack);
    return true;
}

unsigned int CPageRig::AddArea(const char* name, unsigned int parent)
{
    unsigned int id = 0;
    // The lambda keeps the new id and tests it at once: 0 makes fill fail, so nothing is stored
    // and AddArea returns 0.
    Store([&](CConfigPack& pack) { return (id = TESSEL_CreateArea(pack, parent, name)) != 0; });
    return id;
}

unsigned int CPageRig::AddDevice(const DeviceSpec& spec, unsigned int area)
{
    unsigned int id = 0;
    Store([&](CConfigPack& pack) {
        id = TESSEL_CreateDev(pack, area, static_cast<unsigned short>(spec.type),
                              spec.name.c_str(), spec.address.c_str(), spec.port,
                              spec.user.c_str(), spec.password.c_str(), 2, spec.channels, 1, 1,
                              ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0);
        return id != 0;
    });
    return id;
}

unsigned int CPageRig::AddReportingDevice(const char* name, const char* number, unsigned int area)
{
    unsigned int id = 0;
    Store([&](CConfigPack& pack) {
        // The number is passed in the position where AddDevice passes the address, with no user or
        // password.
        id = TESSEL_CreateDev(pack, area, static_cast<unsigned short>(kObelDVR), name, number, 0, 0);
        return id != 0;
    });
    return id;
}

QStringList CPageRig::Sql(const QString& query) const
{
    QProcess shell;
    // A separate process reads the file, so a query sees what has reached the database on disk
    // rather than what a manager holds in memory. It needs sqlite3 on the search path.
    shell.start(QStringLiteral("sqlite3"), {DatabasePath(), query});
    shell.waitForFinished(60000);
    const QString out = QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
    // Trimming removes the final newline, which would otherwise add an empty row: "1|a\n2|b\n"
    // gives two entries. Empty output is handled apart because splitting an empty string gives one
    // empty entry, not none.
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

void CPageRig::Register(unsigned int cmdId, const char* cmdName, CFuncPageViewLayerWidget* page,
                        unsigned long long mask)
{
    CFunPageShortcutManager* registry = CFunPageShortcutManager::GetInstance();
    // The first call also registers and executes the first page, so that id leads the log. After
    // Register(A) and an Open(A, 7) that the registry lets through, Executed gives {kFirstPage, A}
    // and ExecutedNodes gives {0, 7}.
    if (m_pImpl->registered.empty()) {
        registry->RegisterShortcut(kFirstPage, QStringLiteral("CMDID_TEST_FIRST_PAGE"), QString(),
                                   new PageCommand(kFirstPage, nullptr, &m_pImpl->executed), 0,
                                   kGroup);
        m_pImpl->registered.push_back(kFirstPage);
        registry->ExecuteShortcut(kFirstPage, kGroup, 0, _tagFunc_Page_Jump_Param());
    }
    // The registry gets a raw pointer, but the rig deletes the command after unregistering it in
    // the destructor.
    registry->RegisterShortcut(cmdId, QString::fromLatin1(cmdName),
                               QString::fromLatin1(cmdName),
                               new PageCommand(cmdId, page, &m_pImpl->executed), mask, kGroup);
    m_pImpl->registered.push_back(cmdId);
}

void CPageRig::Open(unsigned int cmdId, unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    // Whether the jump went through is not returned; tests read it from Executed.
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(cmdId, nodeId, param);
}

std::vector<unsigned int> CPageRig::Executed() const
{
    std::vector<unsigned int> ids;
    for (const auto& entry : m_pImpl->executed)
        ids.push_back(entry.first);
    return ids;
}

std::vector<unsigned int> CPageRig::ExecutedNodes() const
{
    std::vector<unsigned int> ids;
    for (const auto& entry : m_pImpl->executed)
        ids.push_back(entry.second);
    return ids;
}

std::unique_ptr<devsim::CSimDevice> CPageRig::StartSim(int channels, int sensors,
                                                       int alarmOutputs, int streams)
{
    devsim::CSimDeviceConfig config;
    config.channels = channels;
    config.sensors = sensors;
    config.alarmOutputs = alarmOutputs;
    config.streams = streams;
    std::unique_ptr<devsim::CSimDevice> sim(new devsim::CSimDevice(config));
    // A simulator that fails to start is destroyed here and the caller gets null, so the result
    // must be checked before use.
    if (!sim->Start())
        return nullptr;
    return sim;
}

CBoxWatch::CBoxWatch()
    : m_Answerer(Vyre_MessageBox::staticMetaObject.className(), [this](QWidget* box) { Answer(box); })
{
}

CBoxWatch::~CBoxWatch() = default;

void CBoxWatch::Answer(QWidget* answered)
{
    // The cast relies on the answerer being set up with the class name of Vyre_MessageBox in the
    // constructor.
    auto* box = static_cast<Vyre_MessageBox*>(answered);
    // The message is the box's top-left aligned label (the title is centred).
    for (QLabel* label : box->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!label->text().isEmpty() && label->alignment() == (Qt::AlignLeft | Qt::AlignTop))
            texts << label->text();
    // Text and count are recorded before the hook runs, so a box that the hook deletes is still
    // counted.
    ++boxes;
    if (beforeAnswer) {
        // The hook may delete the box along with its parent. QPointer then turns null, and without
        // that check the code below would use a freed object.
        const QPointer<QWidget> alive(box);
        beforeAnswer(box);
        if (!alive)
            return;
    }
    if (escape) {
        // Sent as a key press, so the box's own Escape handling decides the result; sendEvent
        // returns once it has been handled.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &key);
        return;
    }
    box->accept();
}

bool WaitLong(const std::function<bool()>& done)
{
    return WaitGuarded(done, 20000, 10);
}

int Shot(QWidget* widget, const char* name)
{
    const QImage image = widget->grab().toImage();
    const QByteArray dir = qgetenv("QV_SHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name) + ".png"));
    QSet<QRgb> colours;
    // Samples every second pixel in both directions, so a 100 x 50 image needs 50 x 25 = 1250
    // reads. A colour found only between the sampled points is not counted.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

} // namespace device_test
