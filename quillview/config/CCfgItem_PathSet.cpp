/*
 * Keeps three folders in fixed-size text fields and handles them by index, so that loops over 0 to
 * 2 serve the ini file, the XML document and the change records alike. Load makes sure each field
 * gets an absolute folder that fits, falling back to one under the home folder. UpdateData
 * compares and copies all three together, and SaveTo writes what the fields hold.
 */
#include "CCfgItem_PathSet.h"

#include "CFieldText.h"

#include <QDir>
#include <QDomDocument>
#include <QSettings>

#include <cstring>

namespace {

// The three folders in record order.
char* Field(_tagPath_Info& info, int index)
{
    // The index order here is also that of INI_KEYS, ELEMENTS and DEFAULT_SUFFIXES; reordering one
    // alone would store a folder under another one's name.
    return index == 0 ? info.szBackupPath : index == 1 ? info.szRecordPath : info.szCapturePath;
}

const char* Field(const _tagPath_Info& info, int index)
{
    return index == 0 ? info.szBackupPath : index == 1 ? info.szRecordPath : info.szCapturePath;
}

// Load and SaveTo both use these exact spellings. Changing one would make Load miss a stored
// folder and take the default.
const char* const INI_KEYS[3] = {"PATH_CONFIG/bakcup_Path", "PATH_CONFIG/record_Path",
                                 "PATH_CONFIG/capture_Path"};
const char* const ELEMENTS[3] = {"Backup_Path", "Record_Path", "Capture_Path"};
// Appended to the home folder: with /Users/a the defaults are /Users/a/, /Users/a/Movies/ and
// /Users/a/Pictures/.
const char* const DEFAULT_SUFFIXES[3] = {"/", "/Movies/", "/Pictures/"};
// Taken from one field but used for all three, so they must stay the same size.
const size_t FIELD_SIZE = sizeof(_tagPath_Info::szBackupPath);

} // namespace

CCfgItem_PathSet::CCfgItem_PathSet()
{
    std::memset(&m_PathInfo, 0, sizeof(m_PathInfo));
}

CCfgItem_PathSet::~CCfgItem_PathSet()
{
}

bool CCfgItem_PathSet::GetItemInfo(QDomDocument& doc) const
{
    AppendXmlDeclaration(doc);
    for (int i = 0; i < 3; ++i)
        AppendValueElement(doc, ELEMENTS[i], CFieldText::Read(Field(m_PathInfo, i), FIELD_SIZE));
    return true;
}

bool CCfgItem_PathSet::xmlExplain(_tagPath_Info& record, QDomDocument doc)
{
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        QString value;
        if (FindValueElement(doc, ELEMENTS[i], value))
            CFieldText::Write(Field(record, i), FIELD_SIZE, value);
        else
            all = false;
    }
    return all;
}

QString CCfgItem_PathSet::DefaultCaptureFolder()
{
    return QDir::homePath() + QLatin1String(DEFAULT_SUFFIXES[2]);
}

QString CCfgItem_PathSet::DefaultRecordFolder()
{
    return QDir::homePath() + QLatin1String(DEFAULT_SUFFIXES[1]);
}

bool CCfgItem_PathSet::Load()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    for (int i = 0; i < 3; ++i) {
        const QString fallback = QDir::homePath() + QLatin1String(DEFAULT_SUFFIXES[i]);
        QString folder = settings->value(QLatin1String(INI_KEYS[i]), fallback).toString();
        // An empty value counts as relative too, so it also ends up as the default.
        if (QDir::isRelativePath(folder)) {
            // The length is counted in UTF-8 bytes, where a letter such as é takes two. A folder
            // of exactly FIELD_SIZE bytes is already too long, because the terminator needs one.
            folder = fallback;
        } else if (folder.toUtf8().size() >= static_cast<int>(FIELD_SIZE)) {
            // A cut folder would be another folder.
            LogIniSkip(QStringLiteral("%1 longer than %2 bytes; the default folder is used")
                           .arg(QLatin1String(INI_KEYS[i]))
                           .arg(FIELD_SIZE - 1));
            folder = fallback;
        }
        CFieldText::Write(Field(m_PathInfo, i), FIELD_SIZE, folder);
    }
    return true;
}

bool CCfgItem_PathSet::SaveTo(QSettings& settings)
{
    for (int i = 0; i < 3; ++i)
        settings.setValue(QLatin1String(INI_KEYS[i]),
                           CFieldText::Read(Field(m_PathInfo, i), FIELD_SIZE));
    return true;
}

bool CCfgItem_PathSet::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagPath_Info>(
        pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_PATH_INFO,
        [this](const _tagPath_Info& record, int) {
            bool same = true;
            for (int i = 0; i < 3; ++i)
                same = same &&
                       CFieldText::Equal(Field(record, i), Field(m_PathInfo, i), FIELD_SIZE);
            if (same)
                return;
            // All three are copied even if one differs, and one notice covers them.
            for (int i = 0; i < 3; ++i)
                CFieldText::Copy(Field(m_PathInfo, i), Field(record, i), FIELD_SIZE);
            SendModifyNotice("Path_Info");
        });
    return true;
}
