/*
 * Shows a text read-only in a dialog with a close button, which ends it through accept.
 */
#include "LogItemTextDlg.h"

#include "widgets/QluPlainTextEdit.h"
#include "widgets/QluPushButton.h"

#include "Lexa.h"

LogItemTextDlg::LogItemTextDlg(const QString& text, QWidget* parent)
    : CustomDialog(parent)
    , m_pText(new QluPlainTextEdit(text, this))
    , m_pClose(new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CLOSE"), this))
{
    setTitle(LANGUAGE_SRC_GetResourceString("IDCS_LOG_DETAIL_INFO"));
    m_pText->setReadOnly(true);
    m_pClose->setDefault(true);
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(500, 350);
}

QString LogItemTextDlg::text() const
{
    return m_pText->toPlainText();
}

void LogItemTextDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    // These positions are fixed for the 500 by 350 size set in the constructor: 20 + 460 leaves a
    // margin of 20 on the right, and a larger dialog does not stretch the text.
    m_pText->setGeometry(20, 55, 460, 240);
    m_pClose->setGeometry(380, 305, 90, 32);
}
