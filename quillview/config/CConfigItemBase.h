// Base of the client's settings items: each keeps its settings in memory, reads and writes its
// own groups of "AppBasicCfg.ini", takes the blocks of its own data item ids from configuration
// packs and tells its observers of a change with an XML document.
#pragma once

#include "BaseTypes.h"
#include "CConfigPack.h"
#include "CDebugLog.h"
#include "Observer.h"
#include "QvAssert.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

class QDomDocument;
class QSettings;
class QVariant;

class CConfigItemBase
{
public:
    CConfigItemBase();
    virtual ~CConfigItemBase();
    CConfigItemBase(const CConfigItemBase&) = delete;
    CConfigItemBase& operator=(const CConfigItemBase&) = delete;

    virtual bool GetItemInfo(QDomDocument& doc) const = 0;
    virtual bool Load();
    virtual bool LoadUserData();
    // Writes the item's groups into its ini file alone; true when the file was written.
    bool Save();
    // Sets the item's groups in open settings of its ini file, which the caller writes.
    virtual bool SaveTo(QSettings& settings) = 0;
    virtual bool UpdateData(const CConfigPack& pack) = 0;

    int SetUserID(unsigned int dwUserID);
    // The item's ini file: "AppBasicCfg.ini" beside the executable.
    QString GetCfgFile() const;
    // Observers of the item register here; notices name it as their source.
    CSyncObservable<QDomDocument&>* GetObservable() { return &m_Observable; }

    static const char* const MODIFY_OPERATOR;

    // The ini file as Qt ini settings with the UTF-8 codec; null when there is no path.
    std::unique_ptr<QSettings> OpenSettings() const;
    // Writes and closes the settings; true when the file was written.
    static bool CloseSettings(std::unique_ptr<QSettings>& settings);

protected:

    // Calls every observer with the document while holding the observer lock.
    void SendNotice(QDomDocument& doc);
    // The "Modify" notice: "Operator" and "Info_Type" elements carrying node values.
    void SendModifyNotice(const char* typeName);

    static void AppendXmlDeclaration(QDomDocument& doc);
    // An element appended to the document whose value is its own node value.
    static void AppendValueElement(QDomDocument& doc, const char* name, const QString& value);
    // An element appended to the document with one child text node.
    static void AppendTextElement(QDomDocument& doc, const char* name, const QString& value);
    // The node value of the first element of that name; false when there is none.
    static bool FindValueElement(const QDomDocument& doc, const char* name, QString& value);

    // An id written as a decimal text; ids above 2^31 may have been written as negative
    // 32-bit numbers. False for a missing, unparsable or zero id.
    static bool ParseItemID(const QVariant& value, tuint32& id);
    // One diagnostic line for a damaged ini entry that was left out.
    static void LogIniSkip(const QString& what);
    // The integer of a key (a path, or a name in the open group), or the default when the key
    // is missing or holds no 32-bit integer or none that `accepted` takes (one line logged): a
    // value the program cannot use never reaches it, and the next save writes the default.
    static int ReadInt(const QSettings& settings, const QString& key, int defaultValue,
                       const std::function<bool(int)>& accepted);
    // The same for a value from low to high, or for one of the allowed values.
    static int ReadIntIn(const QSettings& settings, const QString& key, int defaultValue, int low,
                         int high);
    static int ReadIntOf(const QSettings& settings, const QString& key, int defaultValue,
                         std::initializer_list<int> allowed);
    // How many of the numbered groups prefix0, prefix1, ... to read for the count stored under
    // countKey (a path): the count, but never beyond the last group the file holds. A count that
    // is negative or no number reads every group present, so that the next save does not lose
    // them. A missing key counts 0; a damaged count logs one line.
    static int ReadableGroupCount(const QSettings& settings, const QString& prefix,
                                  const QString& countKey);

    // Calls fn(record, operation) for every record of the block. A block that does not hold T
    // records is a caller error: refused and read no further.
    template <typename T, typename Fn>
    static bool ReadBlockRecords(const CConfigPack::_data_block_info& block, Fn fn);
    // The same for every block of one item id, in pack order.
    template <typename T, typename Fn>
    static void ForEachRecord(const CConfigPack& pack, tuint32 itemID, Fn fn);

    bool m_bPerUser;
    CSyncObservable<QDomDocument&> m_Observable;
    tuint32 m_dwUserID;
};

template <typename T, typename Fn>
bool CConfigItemBase::ReadBlockRecords(const CConfigPack::_data_block_info& block, Fn fn)
{
    CExplainBlock reader(block);
    if (!reader.IsValid<T>()) {
        DEBUG_ABNORMAL("settings block refused: its records do not match the item's record\n");
        QV_ASSERT(!"settings block of the wrong record size");
        return false;
    }
    const int operation = reader.GetItemHead().operatorType;
    while (const T* record = reader.GetNext<T>())
        fn(*record, operation);
    return true;
}

template <typename T, typename Fn>
void CConfigItemBase::ForEachRecord(const CConfigPack& pack, tuint32 itemID, Fn fn)
{
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetItemBlockInfoList(static_cast<int>(itemID), blocks);
    for (const CConfigPack::_data_block_info& block : blocks)
        ReadBlockRecords<T>(block, fn);
}
