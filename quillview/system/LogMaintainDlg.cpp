/*
 * Offers 7, 15 or 30 days in a list and stores the pick. Each showing reads the stored item and
 * moves the list to it, and OK hands one filled record to LocalSettingStore. m_nStoredDays links
 * the two steps: it holds the last number read and stands in when the list has no entry chosen, so
 * a showing has to come before OK for a stored number outside the list to survive.
 */
#include "LogMaintainDlg.h"

#include "ChoiceList.h"
#include "LocalSettingStore.h"

#include "config/LocalCfgStruct.h"
#include "widgets/FormRow.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

using UiText::Text;

namespace {

const unsigned int LOG_ITEM = 269;
const unsigned long LOG_BLOCK = 0x2000C;
const FormRow::Columns kColumns = {0, 255, 265, 200, 0, 0, 28};

} // namespace

// Seven is the fallback until a showing has read a number.
LogMaintainDlg::LogMaintainDlg(QWidget* parent) : TitleViewBase(parent, true), m_nStoredDays(7)
{
    setMainTitle(Text("IDCS_LOG_MAINTENANCE"));
    setChildTitle(Text("IDCS_LOG_MAINTENANCE_ILLUSTRATE"));
    m_pBodyWidget->setMinimumSize(1024, 180);
    m_pSection = new QluLabel(Text("IDCS_LOG_VALID_SET"), m_pBodyWidget);
    m_pDaysLabel = FormRow::Label("IDCS_RETENTION_TIME", m_pBodyWidget);
    m_pDays = new QluComboBox(m_pBodyWidget);
    ChoiceList::Fill(m_pDays, {{Text("IDCS_7_DAYS"), 7}, {Text("IDCS_15_DAYS"), 15}, {Text("IDCS_30_DAYS"), 30}});
}

void LogMaintainDlg::showEvent(QShowEvent* event)
{
    TitleViewBase::showEvent(event);
    QDomDocument doc;
    QString text;
    bool ok = false;
    if (LocalSettingStore::ReadItem(LOG_ITEM, doc) && LocalSettingStore::ElementText(doc, "LogLiveDays", text)) {
        const int days = text.toInt(&ok);
        // Text that is not a number changes neither the list nor the remembered value.
        if (ok) {
            m_nStoredDays = days;
            // A value of none of the entries shows no entry and is kept unless one is chosen.
            if (!ChoiceList::Select(m_pDays, days))
                m_pDays->setCurrentIndex(-1);
        }
    }
}

void LogMaintainDlg::slot_Enter()
{
    _tagLocal_Log_Maintian_Param record;
    // With 10 stored, the list shows no entry, and OK without a new choice stores 10 again.
    record.nLogLiveDays = ChoiceList::Chosen(m_pDays, m_nStoredDays);
    LocalSettingStore::Store(*this, record, LOG_BLOCK, false);
}

void LogMaintainDlg::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    m_pSection->setGeometry(40, 20, 400, 26);
    FormRow(m_pDaysLabel, m_pDays).Place(kColumns, 60);
    m_pOKBtn->setGeometry(675, 130, 90, 32);
    m_pCancelBtn->setGeometry(555, 130, 90, 32);
}
