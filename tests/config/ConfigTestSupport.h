// Shared fixture of the local configuration tests: a temporary application directory, the
// manager with the program's factory, notice recording, pack building and a reading of the
// ini file by Python's configparser.
#pragma once

#include "CCfgItemFactory_MC.h"
#include "CConfigItemBase.h"
#include "CConfigPack.h"
#include "CLocalConfigManager.h"
#include "LocalCfgStruct.h"
#include "Observer.h"

#include <QDomDocument>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// One notice as an observer saw it.
struct Notice
{
    QString strOperator;
    QString strInfoType;
    CSyncObservable<QDomDocument&>* pSource;
    std::thread::id threadID;
};

class NoticeRecorder : public CSyncObserver<QDomDocument&>
{
public:
    ~NoticeRecorder() override { DetachFromAll(); }
    void Update(QDomDocument& doc, CSyncObservable<QDomDocument&>* from) override;
    std::vector<QString> InfoTypes() const;

    std::vector<Notice> m_Notices;
    // Runs inside each notice, after it was recorded.
    std::function<void()> m_OnNotice;
};

// Appends one block of records.
template <typename T>
void AddBlock(CConfigPack& pack, unsigned long itemID, CONFIGPACK_STRUCT::OPERATOR_TYPE op,
              std::initializer_list<T> records)
{
    const std::list<T> list(records);
    pack.AddListItemInfo(list, itemID, op, 0u);
}

// The file as Python's configparser reads it: "GROUP/key" -> text (byte arrays as
// "bytes:<hex>"). Fails the test when Python cannot read it.
QMap<QString, QString> ReadIniWithPython(const QString& path);
// Hexadecimal form of 32-bit little-endian numbers, as ReadIniWithPython gives byte arrays.
QString LE32Hex(std::initializer_list<tuint32> values);
// The node value or, failing that, the text of the first element of that name.
QString ElementValue(const QDomDocument& doc, const char* name);

class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    CLocalConfigManager* Manager();
    QString IniPath() const;
    // Replaces the ini file with the given text.
    void WriteIni(const std::string& text) const;
    // Quits the manager and starts a fresh one on the same directory, loaded from the file;
    // m_Observer is registered again and its notices cleared.
    void Reload();

    template <typename T>
    T* Item(unsigned int id)
    {
        return dynamic_cast<T*>(ItemBase(id));
    }
    CConfigItemBase* ItemBase(unsigned int id);
    QDomDocument ItemDoc(unsigned int id);

    std::unique_ptr<QTemporaryDir> m_pAppDir;
    CCfgItemFactory_MC m_Factory;
    // Registered with every item for the whole test, also across Reload.
    NoticeRecorder m_Observer;
};
