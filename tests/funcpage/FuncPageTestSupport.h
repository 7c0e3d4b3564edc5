// What the function-page tests share: users in the user store with the logged-in user's id, a
// command object that records what the registry asks of it, registrations that go with the
// test, and a fresh registry for each test.
#pragma once

#include "funcpage/CExeShortcutCmdObject.h"
#include "funcpage/CFunPageShortcutManager.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

class CMonitorViewManager;
class QWidget;

// What the recording commands were asked, in order: "Exec <name> node=<n> replay=<r>
// group=<g>", "Show <name>", "Hide <name>".
std::vector<std::string>& CommandLog();
std::vector<std::string> TakeCommandLog();

class RecordingCommand : public CExeShortcutCmdObject
{
public:
    explicit RecordingCommand(const std::string& name) : m_strName(name) {}
    bool ExecutCmd(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool Show() override;
    bool Hide() override;

private:
    std::string m_strName;
};

// Users of the user store: the super administrator, an administrator, and operators with rights
// of their own.
namespace test_users {
enum : unsigned int
{
    SUPER = 10,
    ADMIN = 11,
    OPERATOR = 12,           // no rights
    CONFIG_OPERATOR = 13,    // the configuration right
    DEVICE_NODE_OPERATOR = 14, // the device configuration right on device node 5000
};
const unsigned int DEVICE_NODE = 5000;
// Loads the users and their rights; the logged-in user becomes `login`.
void Load(unsigned int login);
void LogIn(unsigned int userId);
void Unload();
} // namespace test_users

// The registry of each test starts empty, with the super administrator logged in; the registrations
// the test made through Register are removed (their commands deleted) at its end.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    CFunPageShortcutManager* registry() { return CFunPageShortcutManager::GetInstance(); }
    // The caption is "Page <name>" unless given.
    RecordingCommand* Register(unsigned int cmdId, const QString& name, unsigned int group,
                               unsigned long long mask = 0, bool defaultPage = false,
                               const QString& caption = QString());
    // (command id, group) of the history, oldest first.
    std::vector<std::pair<unsigned int, unsigned int>> History();

private:
    struct Registered
    {
        unsigned int cmdId;
        unsigned int group;
    };
    std::vector<Registered> m_Registered;
};

class ViewFrame;

// The six views of the program's factories, tabbed and hidden: the function pane (101), live
// (102), playback (103), synchronised playback (104), alarm preview (105) and log (106), created
// in that order, so their registrations follow the table's order.
class ProgramViewsTest : public RegistryTest
{
protected:
    enum : unsigned int
    {
        PANE = 101,
        LIVE = 102,
        PLAYBACK = 103,
        DEVSYN = 104,
        ALARM_PREVIEW = 105,
        LOG = 106,
    };
    void SetUp() override;
    void TearDown() override;
    CMonitorViewManager* manager();
    void CreateView(unsigned int viewId, unsigned int kind);
    // The widget under the element id in the view.
    QWidget* Element(unsigned int viewId, unsigned int elementId);
    // The command object of the first registration of the command id in the group.
    CExeShortcutCmdObject* CommandOf(unsigned int cmdId, unsigned int group);

    std::unique_ptr<ViewFrame> m_pFrame;
};

// The texts of the message box the call opens (the box is then closed); empty when none opens.
QStringList MessageBoxTextsOf(const std::function<void()>& call);

// The class name of a polymorphic object, demangled.
std::string ClassName(const std::type_info& type);

// The temporary application directory of a test with its own "FuncPaneCfg.xml".
class CfgFile
{
public:
    explicit CfgFile(const QString& xml);
    ~CfgFile();
    void Write(const QString& xml);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
