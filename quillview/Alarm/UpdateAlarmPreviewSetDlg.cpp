/*
 * Edits the alarm preview settings held in m_Param. showEvent reads the stored settings and puts
 * them into the check box and the count box; slot_Enter copies the widgets back and writes the
 * whole structure, so fields without a widget go back as they are held in m_Param. All controls
 * sit at fixed places in the body widget.
 */
#include "UpdateAlarmPreviewSetDlg.h"

#include "CAlarmPreviewSettings.h"

#include "funcpage/PageTitleStyle.h"
#include "widgets/FormRow.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include <QResizeEvent>

using UiText::Text;

namespace {

const FormRow::Columns kCountRow = {0, 235, 245, 180, 0, 0, 26, 30, -4};

QluLabel* Section(const char* textId, QWidget* parent)
{
    auto* label = new QluLabel(Text(textId), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// The body scrolls: below the smallest window's view with the alarm list open, OK and Cancel
// would lie under the page's bottom edge.
UpdateAlarmPreviewSetDlg::UpdateAlarmPreviewSetDlg(QWidget* parent)
    : TitleViewBase(parent, true)
    , m_Param{0, 0, -1, 4, 5}
{
    setMainTitle(Text("IDCS_CHANG_ALARM_PREVIEW_SET"));
    setChildTitle(Text("IDCS_CHANG_ALARM_PREVIEW_SET_ILLUSTRATE"));
    m_pPageLabel = Section("IDCS_ALARM_PAGE_SET", m_pBodyWidget);
    m_pPageLine = PageTitleStyle::SectionRule(new QWidget(m_pBodyWidget));
    m_pAutoPopBox = new QluCheckBox(Text("IDCS_AUTO_POPUP_ALARM_PAGE"), m_pBodyWidget);
    m_pAutoPopBox->setObjectName(QStringLiteral("autoPopBox"));
    m_pPreviewLabel = Section("IDCS_ALARM_PREVIEW_SET", m_pBodyWidget);
    m_pPreviewLine = PageTitleStyle::SectionRule(new QWidget(m_pBodyWidget));
    m_pCountLabel = FormRow::Label("IDCS_SCREEN_NUMBER", m_pBodyWidget);
    m_pCountBox = new QluComboBox(m_pBodyWidget);
    m_pCountBox->setObjectName(QStringLiteral("cellCountBox"));
    // The count is stored as item data as well as text, so showEvent can find it and slot_Enter
    // can read it as a number.
    for (int count : {1, 4, 9, 16})
        m_pCountBox->addItem(QString::number(count), count);
    // OK and Cancel end at 295 + 32 = 327 and OK's right edge is 620 + 90 = 710, so this minimum
    // size holds both.
    m_pBodyWidget->setMinimumSize(800, 330);
}

void UpdateAlarmPreviewSetDlg::showEvent(QShowEvent* event)
{
    // Read on each showing, so ticks changed earlier but not confirmed give way to the stored
    // values. If the read fails, the widgets stay as they are.
    if (CAlarmPreviewSettings::Read(m_Param)) {
        m_pAutoPopBox->setChecked(m_Param.nAutoPopPreview != 0);
        const int index = m_pCountBox->findData(m_Param.nImageDefaultCount);
        // findData gives -1 for a count that is not offered, such as 6; the box then keeps its
        // present choice.
        if (index >= 0)
            m_pCountBox->setCurrentIndex(index);
    }
    TitleViewBase::showEvent(event);
}

void UpdateAlarmPreviewSetDlg::slot_Enter()
{
    m_Param.nAutoPopPreview = m_pAutoPopBox->isChecked() ? 1 : 0;
    m_Param.nAutoFullScreen = 0;
    m_Param.nImageDefaultCount = m_pCountBox->currentData().toInt();
    // Written before the base class handles OK, so the settings are already stored when it runs.
    CAlarmPreviewSettings::Write(m_Param);
    TitleViewBase::slot_Enter();
}

void UpdateAlarmPreviewSetDlg::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    const int w = event->size().width();
    m_pPageLabel->setGeometry(0, 15, 185, 30);
    // Each rule lies level with the middle of its 30-pixel heading (15 + 15 = 30, and below 100 +
    // 15 = 115) and starts 10 pixels after the heading's right edge at 185.
    m_pPageLine->setGeometry(195, 30, 500, 1);
    m_pAutoPopBox->setGeometry(160, 60, w, 30);
    m_pPreviewLabel->setGeometry(0, 100, 185, 30);
    m_pPreviewLine->setGeometry(195, 115, 500, 1);
    FormRow(m_pCountLabel, m_pCountBox).Place(kCountRow, 140);
    m_pOKBtn->setGeometry(620, 295, 90, 32);
    m_pCancelBtn->setGeometry(485, 295, 90, 32);
}
