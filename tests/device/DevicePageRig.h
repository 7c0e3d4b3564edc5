// What the device page suites share: the program's stores in a temporary application directory
// (a copy of the built "SystemDb.db3" written by the database manager, whose writes reach the
// node manager through the configuration forwarder; the local configuration; the user store
// with a logged-in user), the device SDK logging in to the devices of the node tree, and
// simulated recorders on loopback. Pages save through the real save cycle.
#pragma once

#include "DeviceTestSupport.h"

#include "BoxAnswerer.h"

#include "CSimDevice.h"
#include "funcpage/FuncPageJumpParam.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CFuncPageViewLayerWidget;


namespace device_test {

// While it lives, answers every message box whose loop runs (a wait box runs none) with OK and
// records the boxes' texts in order (BoxAnswerer).
class CBoxWatch
{
public:
    CBoxWatch();
    ~CBoxWatch();
    CBoxWatch(const CBoxWatch&) = delete;
    CBoxWatch& operator=(const CBoxWatch&) = delete;

    QStringList texts;
    int boxes = 0;
    // Answer with Escape (cancel, else no) instead of the box's default button.
    bool escape = false;
    // Runs on each box before it is answered; it may delete the box's parent (a box that went
    // with it is not answered).
    std::function<void(QWidget* box)> beforeAnswer;

private:
    void Answer(QWidget* box);
    BoxAnswerer m_Answerer;
};

class CPageRig
{
public:
    // With sdk true the device SDK runs and logs in to the devices of the tree.
    explicit CPageRig(bool sdk = true);
    ~CPageRig();
    CPageRig(const CPageRig&) = delete;
    CPageRig& operator=(const CPageRig&) = delete;

    // Stops the device SDK now rather than at the end of the rig: before a test lets go of the
    // controllers whose requests it may still answer.
    void StopSdk();

    QString Dir() const { return m_Dir.path(); }
    // Answers every message box while the rig lives.
    const CBoxWatch& Boxes() const { return *m_pBoxes; }
    CBoxWatch& BoxWatch() { return *m_pBoxes; }
    QString DatabasePath() const;

    // A super administrator, or an operator with the system rights and node rights given
    // (node 0 = the system rights on the user's own id), logged in.
    void LogInAdmin();
    void LogInOperator(unsigned long long systemRights,
                       const std::vector<std::pair<unsigned int, unsigned long long>>& nodeRights);

    // Stored through the database manager (and so applied to the node tree) and waited for.
    bool Store(const std::function<bool(CConfigPack&)>& fill);
    unsigned int AddArea(const char* name, unsigned int parent = 0);
    unsigned int AddDevice(const DeviceSpec& spec, unsigned int area);
    unsigned int AddReportingDevice(const char* name, const char* number, unsigned int area);
    // The alarm server that trigger rules are filed under, stored and in the node tree.
    bool AddAlarmServer();

    // Rows of a query on the database file through the sqlite3 shell ("|" between columns).
    QStringList Sql(const QString& query) const;

    // Registers a page (not owned) in group 90 under the command id, and a first page before
    // it, so a rollback has somewhere to go. Every page registered is removed at the end.
    void Register(unsigned int cmdId, const char* cmdName, CFuncPageViewLayerWidget* page,
                  unsigned long long mask = 0);
    // Opens the registered command as the registry does for a user (with its rights check).
    void Open(unsigned int cmdId, unsigned int nodeId,
              _tagFunc_Page_Jump_Param param = _tagFunc_Page_Jump_Param());
    // Command ids the registry executed, in order.
    std::vector<unsigned int> Executed() const;
    std::vector<unsigned int> ExecutedNodes() const;

    // A simulated recorder on an ephemeral loopback port.
    static std::unique_ptr<devsim::CSimDevice> StartSim(int channels = 4, int sensors = 2,
                                                        int alarmOutputs = 1, int streams = 3);

private:
    struct Impl;
    QTemporaryDir m_Dir;
    std::unique_ptr<Impl> m_pImpl;
    std::unique_ptr<CBoxWatch> m_pBoxes;
};

// The boxes a watch answered since it was made.
class CBoxesSince
{
public:
    explicit CBoxesSince(const CBoxWatch& watch)
        : m_Watch(watch), m_nTexts(watch.texts.size()), m_nBoxes(watch.boxes)
    {
    }
    QStringList texts() const { return m_Watch.texts.mid(m_nTexts); }
    int boxes() const { return m_Watch.boxes - m_nBoxes; }

private:
    const CBoxWatch& m_Watch;
    int m_nTexts;
    int m_nBoxes;
};

// Waits for a condition while the event loop runs (about 20 seconds at most; false at once when
// a box nobody expected opened).
bool WaitLong(const std::function<bool()>& done);

// The child of that object name.
template <class T> T* Child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Saves a screenshot of the widget under the folder named by QV_SHOT_DIR (when set) and
// returns the number of distinct colours in it.
int Shot(QWidget* widget, const char* name);

} // namespace device_test
