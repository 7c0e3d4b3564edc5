/*
 * Keeps one number, 0 until set, that is loaded from and saved to the USER_RIGHT group, handed out
 * as XML and replaced by pack records. Load and SaveTo must agree on the group and key names, or a
 * saved value is not found again.
 */
#include "CCfgItem_UserRightSet.h"

#include <QDomDocument>
#include <QSettings>

CCfgItem_UserRightSet::CCfgItem_UserRightSet() : m_dwDefaultRight(0)
{
}

CCfgItem_UserRightSet::~CCfgItem_UserRightSet()
{
}

bool CCfgItem_UserRightSet::GetItemInfo(QDomDocument& doc) const
{
    AppendXmlDeclaration(doc);
    AppendTextElement(doc, "DefaultRight", QString::number(m_dwDefaultRight));
    return true;
}

// A missing or non-numeric entry gives 0. When no settings can be opened, the value in memory
// stays as it was.
bool CCfgItem_UserRightSet::Load()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    m_dwDefaultRight = settings->value(QStringLiteral("USER_RIGHT/DefaultRight"), 0).toUInt();
    return true;
}

bool CCfgItem_UserRightSet::SaveTo(QSettings& settings)
{
    settings.beginGroup(QStringLiteral("USER_RIGHT"));
    settings.setValue(QStringLiteral("DefaultRight"), QString::number(m_dwDefaultRight));
    settings.endGroup();
    return true;
}

// With several records in the pack, the last one decides the value.
bool CCfgItem_UserRightSet::UpdateData(const CConfigPack& pack)
{
    ForEachRecord<_tagUser_Right_Param>(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEFAULT_USER_RIGHT,
                                        [this](const _tagUser_Right_Param& flag, int) {
                                            if (flag != m_dwDefaultRight)
                                                m_dwDefaultRight = flag;
                                        });
    return true;
}
