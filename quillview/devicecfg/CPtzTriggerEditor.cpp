/*
 * Shows and edits the action a PTZ channel takes on an alarm. Load copies the map and fills the
 * lists; from there SetTriggerType selects the type of the entry m_nCurKey names, and
 * SetTriggerNum builds the numbers for that type. SavePtzTriggerInfo goes the other way and stores
 * the shown choices under the same key, before a channel switch and at Save. m_nCurKey therefore
 * has to name the old channel until its choices are stored; -1 means none is shown.
 */
#include "CPtzTriggerEditor.h"

#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/UiText.h"

#include <QSignalBlocker>

using UiText::Text;

namespace {

// The caption of an action type by its name; empty for a name the page does not know.
QString TypeCaption(const QString& name)
{
    if (name == QLatin1String("no trigger"))
        return Text("IDCS_DEVC_NO_TRIGGER");
    if (name == QLatin1String("preset"))
        return Text("IDCS_DEVC_PRESET_POINT");
    if (name == QLatin1String("cruise"))
        return Text("IDCS_DEVC_CRUISE");
    if (name == QLatin1String("track"))
        return Text("IDCS_DEVC_TRAJECTORY");
    return QString();
}

QluLabel* Label(const char* id, const char* name, QWidget* parent)
{
    QluLabel* label = new QluLabel(id ? Text(id) : QString(), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QluComboBox* Combo(const char* name, QWidget* parent)
{
    QluComboBox* combo = new QluComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    return combo;
}

} // namespace

CPtzTriggerEditor::CPtzTriggerEditor(QWidget* parent, bool followEnable)
    : QObject(parent), m_nCurKey(-1), m_bFollowEnable(followEnable), m_bLoading(false)
{
    m_pHeading = Label("IDCS_DEVC_PTZ_TRIGGER", "ptzHeading", parent);
    m_pChannelLabel = Label("IDCS_DEVC_CHANNEL", "ptzChannelLabel", parent);
    m_pChannelCombo = Combo("ptzChannel", parent);
    m_pTypeLabel = Label("IDCS_DEVC_TYPE", "ptzTypeLabel", parent);
    m_pTypeCombo = Combo("ptzType", parent);
    m_pNumberLabel = Label("IDCS_DEVC_NUMBER", "ptzNumberLabel", parent);
    m_pNumberCombo = Combo("ptzNumber", parent);
    // Connected last, when all the widgets the slots use exist. The number list needs no slot: its
    // choice is read when the entry is stored.
    connect(m_pChannelCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CPtzTriggerEditor::slot_changePtzChannel);
    connect(m_pTypeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CPtzTriggerEditor::slot_changePtzType);
}

void CPtzTriggerEditor::SetVisible(bool visible)
{
    for (QWidget* w : {static_cast<QWidget*>(m_pHeading), static_cast<QWidget*>(m_pChannelLabel),
                       static_cast<QWidget*>(m_pChannelCombo), static_cast<QWidget*>(m_pTypeLabel),
                       static_cast<QWidget*>(m_pTypeCombo), static_cast<QWidget*>(m_pNumberLabel),
                       static_cast<QWidget*>(m_pNumberCombo)})
        w->setVisible(visible);
}

void CPtzTriggerEditor::Load(const XML_DEVICE_INFO::PTZ_TRIGGER_MAP& map)
{
    m_Map = map;
    m_nCurKey = -1;
    // Clearing a filled combo box signals an index change; the flag makes both slots ignore it.
    m_bLoading = true;
    m_pChannelCombo->clear();
    m_pTypeCombo->clear();
    m_pNumberCombo->clear();
    m_bLoading = false;
    if (m_Map.empty())
        return;
    {
        // The first item added to an empty combo box becomes current, which would run the channel
        // slot before the type list is filled.
        const QSignalBlocker block(m_pChannelCombo);
        for (const auto& entry : m_Map)
            m_pChannelCombo->addItem(QStringLiteral("%1%2").arg(Text("IDCS_DEVC_CHANNEL")).arg(entry.first + 1),
                                     entry.first);
        m_pChannelCombo->setCurrentIndex(0);
    }
    // Item 0 was made from the map's first entry, so key and shown channel agree.
    m_nCurKey = m_Map.begin()->first;
    {
        // One type list serves every PTZ channel: the first one's.
        const QSignalBlocker block(m_pTypeCombo);
        // Types without a caption are skipped, so a list index is not a type id; the id travels as
        // item data.
        for (const auto& type : m_Map.begin()->second.types) {
            const QString caption = TypeCaption(type.second.name);
            if (!caption.isEmpty())
                m_pTypeCombo->addItem(caption, type.first);
        }
    }
    SetTriggerType();
}

const XML_DEVICE_INFO::PTZ_TRIGGER_MAP& CPtzTriggerEditor::Save()
{
    // The map returned is the editor's own, so a later Load or channel switch changes what the
    // caller's reference shows.
    SavePtzTriggerInfo();
    return m_Map;
}

void CPtzTriggerEditor::slot_changePtzChannel(int index)
{
    if (m_bLoading || index < 0)
        return;
    // The type and number lists still show the old channel here. Stored after the key moves, its
    // choices would land in the new channel's entry.
    SavePtzTriggerInfo();
    m_nCurKey = m_pChannelCombo->itemData(index).toInt();
    SetTriggerType();
}

void CPtzTriggerEditor::slot_changePtzType(int)
{
    if (!m_bLoading)
        SetTriggerNum();
}

void CPtzTriggerEditor::SavePtzTriggerInfo()
{
    auto it = m_Map.find(m_nCurKey);
    if (m_nCurKey < 0 || it == m_Map.end())
        return;
    // With no type selected the stored one stays, while a missing number is stored as 0.
    it->second.sel = m_pTypeCombo->currentIndex() < 0 ? it->second.sel : m_pTypeCombo->currentData().toInt();
    it->second.number = m_pNumberCombo->currentIndex() < 0 ? 0 : m_pNumberCombo->currentData().toInt();
}

void CPtzTriggerEditor::SetTriggerType()
{
    auto it = m_Map.find(m_nCurKey);
    if (m_nCurKey < 0 || it == m_Map.end())
        return;
    if (m_bFollowEnable) {
        m_pTypeCombo->setEnabled(it->second.enable);
        m_pNumberCombo->setEnabled(it->second.enable);
    }
    const int match = m_pTypeCombo->findData(it->second.sel);
    if (match >= 0) {
        // Blocked so that the numbers are rebuilt once, by the call below, which is needed anyway
        // when the index stays the same and no signal comes.
        const QSignalBlocker block(m_pTypeCombo);
        m_pTypeCombo->setCurrentIndex(match);
    }
    SetTriggerNum();
}

void CPtzTriggerEditor::SetTriggerNum()
{
    auto it = m_Map.find(m_nCurKey);
    if (m_nCurKey < 0 || it == m_Map.end() || m_pTypeCombo->currentIndex() < 0)
        return;
    // The id comes from the shared type list, but name and count from this channel's own types. An
    // id the channel lacks gives an empty caption and no numbers.
    const int typeId = m_pTypeCombo->currentData().toInt();
    const auto type = it->second.types.find(typeId);
    const QString name = type == it->second.types.end() ? QString() : type->second.name;
    const int count = type == it->second.types.end() ? 0 : type->second.count;
    const QString caption = name == QLatin1String("no trigger") ? QString() : TypeCaption(name);
    m_pNumberLabel->setText(caption);
    // For a channel that is off, the disabled state set by SetTriggerType has to stay.
    if (!m_bFollowEnable || it->second.enable)
        m_pNumberCombo->setEnabled(name != QLatin1String("no trigger"));
    m_pNumberCombo->clear();
    // A count beyond any real device's presets is a bad reply: the list stays bounded.
    for (int n = 0; n < count && n < 1024; ++n)
        m_pNumberCombo->addItem(QStringLiteral("%1%2").arg(caption).arg(n + 1), n);
    // Numbers are stored from 0 and shown from 1: a stored 4 selects the item ending in 5. One
    // beyond the count falls back to the first item.
    const int chosen = m_pNumberCombo->findData(it->second.number);
    m_pNumberCombo->setCurrentIndex(chosen >= 0 ? chosen : 0);
}
