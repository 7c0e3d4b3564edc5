// What the device suites share: the widget test application (English texts, skin), a node tree
// built through the configuration-pack library and applied on a worker thread as the database
// worker does, the local configuration in a temporary application directory, and the texts of
// string ids.
#pragma once

#include "CConfigPack.h"
#include "devicexml/XML_DEVICE_INFO.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BoxAnswerer;
class QWidget;

namespace device_test {

const unsigned int kClientNodeType = 4609;
const unsigned int kObelDVR = 0x102;
const unsigned int kObelIPC = 0x103;
const unsigned int kObelMobileDVR = 0x104;
const unsigned int kHikvisionDVR = 0x105;
const unsigned int kDahuaDVR = 0x106;
const unsigned int kTarnNVR = 0x109;

QString Text(const char* id);

// Applies the pack on a thread of its own and waits for it (the node manager then notifies its
// observers on that thread, as after a database write).
void ApplyOnWorker(CConfigPack& pack);

struct DeviceSpec {
    std::string name = "Recorder";
    unsigned int type = kObelDVR;
    std::string address = "192.168.1.10";
    unsigned short port = 6036;
    std::string user = "admin";
    std::string password = "123456";
    int channels = 2;
};

struct Device {
    unsigned int id = 0;
    std::vector<unsigned int> channels; // in channel order
};

// The node manager with a tree made through libTessel; ids come from a counter file in a
// temporary directory. Every change is applied on a worker thread.
class CNodeTree
{
public:
    CNodeTree();
    ~CNodeTree();
    CNodeTree(const CNodeTree&) = delete;
    CNodeTree& operator=(const CNodeTree&) = delete;

    unsigned int AddArea(const char* name, unsigned int parent = 0);
    // The device's channels lie under the area (0: in none).
    Device AddDevice(const DeviceSpec& spec, unsigned int area);
    // Replaces the stream information text of a channel or device.
    void SetStreamInfo(unsigned int nodeID, const std::string& text);
    // Fills one pack with the calls and applies it; false when a call failed.
    bool Change(const std::function<bool(CConfigPack&)>& fill);

    const QString& Dir() const { return m_strDir; }

private:
    QTemporaryDir m_Dir;
    QString m_strDir;
};

// The local configuration manager with the program's items, on a temporary directory.
class CLocalConfig
{
public:
    CLocalConfig();
    ~CLocalConfig();
    CLocalConfig(const CLocalConfig&) = delete;
    CLocalConfig& operator=(const CLocalConfig&) = delete;

    // Adds a channel group with the members (the item's id is returned).
    unsigned int AddChannelGroup(const char* name, const std::vector<unsigned int>& members);
    // Members of the group, in order.
    std::vector<unsigned int> Members(unsigned int groupID) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// The texts of every QLabel of a widget (a message box's text among them).
QStringList LabelTexts(QWidget* widget);

// A device's list of ids and texts (user levels, resolutions, bitrates), in the given order.
XML_DEVICE_INFO::ID_VALUE_LIST IdValues(std::initializer_list<std::pair<int, const char*>> items);

// Answers the boxes a test expects, while it lives: records the texts of each and accepts it.
class CModalWatch
{
public:
    CModalWatch();
    ~CModalWatch();
    // Takes the next box of the class whose loop runs (by Qt's class name; null for any), once.
    void Expect(const char* className = "Vyre_MessageBox");
    QStringList texts;
    int boxes = 0;

private:
    std::vector<std::unique_ptr<BoxAnswerer>> m_Answers;
};

} // namespace device_test

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
