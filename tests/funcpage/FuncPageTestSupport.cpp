/*
 * Implements what the function-page tests run on: a log of command calls, a small set of users
 * with rights, registrations kept per test, and a frame with the program's views.
 * RegistryTest::SetUp drops the shortcut manager, loads the users and empties the log; TearDown
 * removes the registrations, then the manager, then the users. ProgramViewsTest wraps that pair,
 * so its views are created after the users are loaded and destroyed before the registry goes.
 */
#include "FuncPageTestSupport.h"

#include "BoxAnswerer.h"
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "app/FuncPageRegistration.h"
#include "funcpage/FuncPaneCfgReader.h"
#include "playback/PBBackupByTime.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"

#include "config/CAppBasicConfig.h"
#include "widgets/Vyre_MessageBox.h"

#include "CAppHelper.h"
#include "CConfigPack.h"
#include "ConfigPackItemID.h"
#include "DatabaseRecords.h"
#include "Garnet.h"
#include "Warden.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <list>

// A function-local static, built on first use and shared by all recording commands in the process,
// so entries outlive a test until something takes them.
std::vector<std::string>& CommandLog()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> TakeCommandLog()
{
    std::vector<std::string> taken;
    taken.swap(CommandLog());
    return taken;
}

bool RecordingCommand::ExecutCmd(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    CommandLog().push_back("Exec " + m_strName + " node=" + std::to_string(nodeId) +
                           " replay=" + std::to_string(param.dwReplay) +
                           " group=" + std::to_string(param.dwReturnGroup));
    return true;
}

bool RecordingCommand::Show()
{
    CommandLog().push_back("Show " + m_strName);
    return true;
}

bool RecordingCommand::Hide()
{
    CommandLog().push_back("Hide " + m_strName);
    return true;
}

namespace test_users {

namespace {

using namespace CONFIGPACK_STRUCT;

CONFIGPACK_STRUCT::_user_info User(unsigned int id, const char* name, unsigned char level)
{
    _user_info user;
    // Zeroing gives the fields not set below a known value and also ends the name: strncpy copies
    // at most size - 1 bytes, so the last byte stays zero.
    std::memset(&user, 0, sizeof(user));
    user.userID = id;
    std::strncpy(user.name, name, sizeof(user.name) - 1);
    user.userLevel = level;
    user.type = 1;
    return user;
}

CONFIGPACK_STRUCT::_node_access_rights Right(unsigned int user, unsigned int node,
                                             unsigned long long mask)
{
    _node_access_rights right;
    std::memset(&right, 0, sizeof(right));
    right.userID = user;
    right.nodeID = node;
    right.rightMask = mask;
    return right;
}

} // namespace

void Load(unsigned int login)
{
    GARNET_Initial(4609);
    WARDEN_Initial(4609);
    // The third argument is the level: 5, 4, and 2 for the three operators, whom only the rights
    // listed next set apart.
    const std::list<_user_info> users = {User(SUPER, "super", 5), User(ADMIN, "admin", 4), User(OPERATOR, "operator", 2),
                                         User(CONFIG_OPERATOR, "config", 2),
                                         User(DEVICE_NODE_OPERATOR, "device", 2)};
    // The configuration right uses the user's own id as its node; the device right names node
    // 5000. OPERATOR has no entry.
    const std::list<_node_access_rights> rights = {
        Right(CONFIG_OPERATOR, CONFIG_OPERATOR, 0x80),
        Right(DEVICE_NODE_OPERATOR, DEVICE_NODE, 0x100)};
    CConfigPack pack;
    pack.AddListItemInfo(users, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, OPERATOR_ADD, 0);
    pack.AddListItemInfo(rights, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS,
                         OPERATOR_ADD, 0);
    WARDEN_UpdateNodeInfo(&pack);
    LogIn(login);
}

void LogIn(unsigned int userId)
{
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(userId);
}

void Unload()
{
    LogIn(0);
    WARDEN_Quit();
    GARNET_Quit();
}

} // namespace test_users

void RegistryTest::SetUp()
{
    widgetTestApp();
    // Releasing the instance drops what an earlier test registered; later registry() calls then
    // work on a new one.
    CFunPageShortcutManager::ReleaseInstance();
    FuncPaneCfgReader::SetCmdNameCheck(&FuncPageRegistration::IsCmdName);
    test_users::Load(test_users::SUPER);
    TakeCommandLog();
}

void RegistryTest::TearDown()
{
    for (const Registered& r : m_Registered) {
        // The registry hands the command back through this pointer and the fixture deletes it. It
        // starts null, so nothing is deleted if the registry leaves it alone. This must come
        // before the manager is released, while the registrations can still be looked up.
        CExeShortcutCmdObject* command = nullptr;
        registry()->UnRegisterShortcut(r.cmdId, r.group, command);
        delete command;
    }
    m_Registered.clear();
    CFunPageShortcutManager::ReleaseInstance();
    test_users::Unload();
}

RecordingCommand* RegistryTest::Register(unsigned int cmdId, const QString& name,
                                         unsigned int group, unsigned long long mask,
                                         bool defaultPage, const QString& caption)
{
    RecordingCommand* command = new RecordingCommand(name.toStdString());
    // Only a null caption gets the default, so CMDID_CREATE_AREA becomes "Page CMDID_CREATE_AREA";
    // an empty but non-null string is passed on as it is.
    registry()->RegisterShortcut(cmdId, name,
                                 caption.isNull() ? QStringLiteral("Page ") + name : caption,
                                 command, mask, group);
    if (defaultPage)
        registry()->SetGroupDefaultPage(group, cmdId);
    m_Registered.push_back({cmdId, group});
    return command;
}

std::vector<std::pair<unsigned int, unsigned int>> RegistryTest::History()
{
    std::vector<std::pair<unsigned int, unsigned int>> items;
    for (const CFunPageShortcutManager::HistoryItem& item : registry()->GetHistory())
        items.emplace_back(item.dwCmdID, item.dwGroupID);
    return items;
}

QStringList MessageBoxTextsOf(const std::function<void()>& call)
{
    QStringList texts;
    // Has to be in place before call(): a box that blocks call() can only be closed from this
    // callback, which collects the non-empty label texts and then ends the box.
    const BoxAnswerer answer(Vyre_MessageBox::staticMetaObject.className(), [&texts](QWidget* box) {
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        static_cast<Vyre_MessageBox*>(box)->done(0);
    }, 1);
    call();
    return texts;
}

std::string ClassName(const std::type_info& type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    // The demangled name is allocated with malloc, hence free(). On failure the pointer is null,
    // which free() ignores, and the mangled name is returned.
    std::free(name);
    return result;
}

struct CfgFile::Impl
{
    QTemporaryDir dir;
};

CfgFile::CfgFile(const QString& xml) : m_pImpl(new Impl)
{
    CAppHelper::SetApplicationDir(m_pImpl->dir.path());
    Write(xml);
}

// The body runs before m_pImpl is destroyed, so the application directory is reset before the
// temporary one is deleted.
CfgFile::~CfgFile() { CAppHelper::SetApplicationDir(QString()); }

// Replaces the whole file; the QFile destructor flushes and closes it, so a read after the call
// sees the new text.
void CfgFile::Write(const QString& xml)
{
    QFile file(m_pImpl->dir.filePath(QStringLiteral("FuncPaneCfg.xml")));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(xml.toUtf8());
}

void ProgramViewsTest::SetUp()
{
    RegistryTest::SetUp();
    m_pFrame = ViewFrame::WithProgramFactories();
    const std::pair<unsigned int, unsigned int> views[] = {
        {PANE, CViewElement::VIEW_TYPE_FUNC_PANE}, {LIVE, CViewElement::VIEW_TYPE_LIVE},
        {PLAYBACK, CViewElement::VIEW_TYPE_PLAYBACK},
        {DEVSYN, CViewElement::VIEW_TYPE_DEVSYN_PLAYBACK},
        {ALARM_PREVIEW, CViewElement::VIEW_TYPE_ALARM_PREVIEW}, {LOG, CViewElement::VIEW_TYPE_LOG}};
    for (const auto& view : views)
        CreateView(view.first, view.second);
}

void ProgramViewsTest::TearDown()
{
    // The views go first, while the registry and the users they were created with still exist.
    m_pFrame.reset();
    CSingleton<PBBackupByTime>::ReleaseInstance();
    RegistryTest::TearDown();
}

CMonitorViewManager* ProgramViewsTest::manager() { return CMonitorViewManager::GetInstance(); }

void ProgramViewsTest::CreateView(unsigned int viewId, unsigned int kind)
{
    manager()->CreateView(viewId, kind, QStringLiteral("view %1").arg(viewId));
    manager()->SwitchViewMode(viewId, CViewElement::VIEW_MODE_TABBED);
    manager()->HideView(viewId);
}

// Gives null when the manager returns no view or the view has no UI object.
QWidget* ProgramViewsTest::Element(unsigned int viewId, unsigned int elementId)
{
    CViewElement* view = manager()->GetViewContentByID(viewId);
    return view && view->m_pViewUI ? view->m_pViewUI->GetViewWndElement(elementId) : nullptr;
}

CExeShortcutCmdObject* ProgramViewsTest::CommandOf(unsigned int cmdId, unsigned int group)
{
    for (CFunPageShortcutManager::CShortcutIterator it(cmdId); it.HasItem(); it.SetNext())
        if (it.GetGroupID() == group)
            return it.GetCmdObjectShortcut();
    return nullptr;
}
