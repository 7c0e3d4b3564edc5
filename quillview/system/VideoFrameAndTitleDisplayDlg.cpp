/*
 * Lets the user choose the title format and picture scaling of a video cell. Each show reads the
 * stored item back into the controls, OK builds a new record from them and stores it, and each
 * resize places the rows again. The title list pairs its texts with the stored numbers, so reading
 * and writing go by value, not by position in the list.
 */
#include "VideoFrameAndTitleDisplayDlg.h"

#include "ChoiceList.h"
#include "LocalSettingStore.h"

#include "config/CCfgItem_VideoParam.h"
#include "widgets/FormRow.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluRadioButton.h"
#include "widgets/UiText.h"

#include <QButtonGroup>

using UiText::Text;

namespace {

const unsigned int VIDEO_ITEM = 265;
const unsigned long VIDEO_BLOCK = 0x20002;
// On reading, only 3 selects the fill button; 4, 0 or another number shows as the original
// proportion.
const int FILL_CELL = 3;
const int KEEP_PROPORTION = 4;
const FormRow::Columns kColumns = {0, 255, 265, 200, 475, 200, 28};

} // namespace

VideoFrameAndTitleDisplayDlg::VideoFrameAndTitleDisplayDlg(QWidget* parent)
    : TitleViewBase(parent, true)
{
    setMainTitle(Text("IDCS_VIDEO_SCREEN_CONFIG"));
    setChildTitle(Text("IDCS_VIDEO_SCREEN_CONFIG_ILLUSTRATE"));
    m_pBodyWidget->setMinimumSize(1024, 220);
    m_pSection = new QluLabel(Text("IDCS_VIDEO_TITLE_DISPLAY"), m_pBodyWidget);
    m_pTitleLabel = FormRow::Label("IDCS_TITLE_FORMAT", m_pBodyWidget);
    m_pTitleFormat = new QluComboBox(m_pBodyWidget);
    ChoiceList::Fill(m_pTitleFormat,
                     {{Text("IDCS_NULL"), 1}, {Text("IDCS_DEVC_MP_NAME"), 2}, {Text("IDCS_DEVICE_MP_NAME"), 3}});
    m_pScaleLabel = FormRow::Label("IDCS_VIDEO_SCALE", m_pBodyWidget);
    m_pOriginal = new QluRadioButton(Text("IDCS_ORIGINAL_PROPORTION"), m_pBodyWidget);
    m_pFill = new QluRadioButton(Text("IDCS_FULL_SCREEN_2"), m_pBodyWidget);
    QButtonGroup* scale = new QButtonGroup(this);
    scale->addButton(m_pOriginal);
    scale->addButton(m_pFill);
    m_pOriginal->setChecked(true);
}

void VideoFrameAndTitleDisplayDlg::showEvent(QShowEvent* event)
{
    TitleViewBase::showEvent(event);
    QDomDocument doc;
    // When the read fails the controls keep their state, which on a first show is the original
    // proportion checked by the constructor.
    if (!LocalSettingStore::ReadItem(VIDEO_ITEM, doc))
        return;
    // A field the parse leaves at 0 gets a default: 0 is not among the title numbers 1 to 3, nor
    // is it FILL_CELL.
    _tagVideo_Display_Param record = {0, 0};
    CCfgItem_VideoParam::xmlExplain(record, doc);
    if (!ChoiceList::Select(m_pTitleFormat, record.nTitleFormat))
        m_pTitleFormat->setCurrentIndex(0);
    (record.nDisplayProportion == FILL_CELL ? m_pFill : m_pOriginal)->setChecked(true);
}

void VideoFrameAndTitleDisplayDlg::slot_Enter()
{
    _tagVideo_Display_Param record;
    // Only 4 or 3 is written, so a stored proportion of 0 shows as original and becomes 4 on OK.
    record.nDisplayProportion = m_pOriginal->isChecked() ? KEEP_PROPORTION : FILL_CELL;
    record.nTitleFormat = ChoiceList::Chosen(m_pTitleFormat, 1);
    LocalSettingStore::Store(*this, record, VIDEO_BLOCK, true);
}

void VideoFrameAndTitleDisplayDlg::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    m_pSection->setGeometry(40, 20, 400, 26);
    FormRow(m_pTitleLabel, m_pTitleFormat).Place(kColumns, 60);
    FormRow(m_pScaleLabel, m_pOriginal, m_pFill).Place(kColumns, 100);
    m_pOKBtn->setGeometry(675, 170, 90, 32);
    m_pCancelBtn->setGeometry(555, 170, 90, 32);
}
