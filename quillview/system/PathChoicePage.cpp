/*
 * Runs the choosing half of a page that needs a path: slot_browse calls the subclass's askPath,
 * and the answer decides both the field's text and whether OK is enabled. Each showing starts over
 * with an empty field, so a path has to be chosen again. Acting on the path is left to the
 * subclass, as ResumeCfgDlg does in its slot_Enter.
 */
#include "PathChoicePage.h"

#include "widgets/FormRow.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include <QResizeEvent>

using UiText::Text;

namespace {

const FormRow::Columns kColumns = {0, 255, 265, 400, 675, 100, 28};

} // namespace

PathChoicePage::PathChoicePage(QWidget* parent, const Texts& texts)
    : TitleLineViewBase(parent, true)
{
    setMainTitle(Text(texts.mainTitle));
    setChildTitle(Text(texts.childTitle));
    m_pBodyWidget->setMinimumSize(1024, 149);
    m_pLabel = FormRow::Label(texts.label, m_pBodyWidget);
    m_pPathEdit = new QluLineEdit(m_pBodyWidget);
    m_pPathEdit->setObjectName(QStringLiteral("pathEdit"));
    // The user cannot type here, so what OK acts on is a path the dialog gave.
    m_pPathEdit->setReadOnly(true);
    m_pBrowseBtn = new QluPushButton(Text(texts.button), m_pBodyWidget);
    m_pBrowseBtn->setObjectName(QStringLiteral("browseButton"));
    m_pOKBtn->setEnabled(false);
    connect(m_pBrowseBtn, &QluPushButton::clicked, this, &PathChoicePage::slot_browse);
}

void PathChoicePage::slot_browse()
{
    const QString path = askPath();
    if (!path.isEmpty())
        m_pPathEdit->setText(path);
    m_pOKBtn->setEnabled(!path.isEmpty());
}

void PathChoicePage::showEvent(QShowEvent* event)
{
    TitleLineViewBase::showEvent(event);
    // Cleared together with OK being disabled, so a path from an earlier showing cannot be
    // confirmed by accident.
    m_pPathEdit->clear();
    m_pOKBtn->setEnabled(false);
}

void PathChoicePage::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    FormRow(m_pLabel, m_pPathEdit, m_pBrowseBtn).Place(kColumns, 50);
    m_pOKBtn->setGeometry(675, 117, 90, 32);
    m_pCancelBtn->setGeometry(555, 117, 90, 32);
}
