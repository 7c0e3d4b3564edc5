/*
 * Lets the user choose a count from 1 to 10 and stores it. The stored number is read in the
 * constructor and not at each showing, so m_dwStoredCount has to be kept current by slot_Enter. It
 * also stands in for the list when no entry is chosen.
 */
#include "SetCaptureDefaultNumberDlg.h"

#include "ChoiceList.h"
#include "LocalSettingStore.h"

#include "config/CCfgItem_SnapFrameCount.h"
#include "widgets/FormRow.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

using UiText::Text;

namespace {

const unsigned int SNAP_ITEM = 264;
const unsigned long SNAP_BLOCK = 0x20001;
const FormRow::Columns kColumns = {0, 255, 265, 200, 0, 0, 28};

} // namespace

SetCaptureDefaultNumberDlg::SetCaptureDefaultNumberDlg(QWidget* parent)
    : TitleLineViewBase(parent, true), m_dwStoredCount(5)
{
    setMainTitle(Text("IDCS_SNAP_SET"));
    setChildTitle(Text("IDCS_SNAP_SET_ILLUSTRATE"));
    m_pBodyWidget->setMinimumSize(1024, 149);
    m_pCountLabel = FormRow::Label("IDCS_SNAP_NUMBER", m_pBodyWidget);
    m_pCount = new QluComboBox(m_pBodyWidget);
    for (int i = 1; i <= 10; ++i)
        m_pCount->addItem(QString::number(i), i);
    // Selects the same 5 that m_dwStoredCount starts with, so list and remembered value agree when
    // nothing can be read.
    ChoiceList::Select(m_pCount, 5);

    QDomDocument doc;
    _tagSnap_Frame_Num record = {m_dwStoredCount};
    if (LocalSettingStore::ReadItem(SNAP_ITEM, doc) && CCfgItem_SnapFrameCount::xmlExplain(record, doc)) {
        m_dwStoredCount = record.dwSnapNum;
        // With 12 stored, no entry matches, the list goes blank, and OK without a choice stores 12
        // again.
        if (!ChoiceList::Select(m_pCount, static_cast<int>(record.dwSnapNum)))
            m_pCount->setCurrentIndex(-1);
    }
}

void SetCaptureDefaultNumberDlg::slot_Enter()
{
    _tagSnap_Frame_Num record;
    record.dwSnapNum = static_cast<tuint32>(ChoiceList::Chosen(m_pCount, static_cast<int>(m_dwStoredCount)));
    // Later showings do not read the item again, so the remembered number must follow what was
    // just stored.
    m_dwStoredCount = record.dwSnapNum;
    LocalSettingStore::Store(*this, record, SNAP_BLOCK, true);
}

void SetCaptureDefaultNumberDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    FormRow(m_pCountLabel, m_pCount).Place(kColumns, 50);
    m_pOKBtn->setGeometry(675, 117, 90, 32);
    m_pCancelBtn->setGeometry(555, 117, 90, 32);
}
