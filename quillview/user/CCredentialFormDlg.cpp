/*
 * Builds a form dialog that derived dialogs fill row by row. The constructor makes the buttons,
 * each AddField call adds a label and a field and enlarges the dialog, and resizeEvent places
 * everything by row number. Label and field of a row share one index in the two lists, so both
 * must grow together.
 */
#include "CCredentialFormDlg.h"

#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include "Lexa.h"

CCredentialFormDlg::CCredentialFormDlg(const char* titleId, const char* acceptId,
                                       bool cancellable, QWidget* parent)
    : CustomDialog(parent), m_pCancel(nullptr)
{
    setTitle(LANGUAGE_SRC_GetResourceString(titleId));
    m_pAccept = new QluPushButton(LANGUAGE_SRC_GetResourceString(acceptId), this);
    m_pAccept->setObjectName(QStringLiteral("acceptButton"));
    m_pAccept->setDefault(true);
    if (cancellable) {
        m_pCancel = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
        m_pCancel->setObjectName(QStringLiteral("cancelButton"));
        connect(m_pCancel, &QluPushButton::clicked, this, &CCredentialFormDlg::reject);
    }
}

QluLineEdit* CCredentialFormDlg::AddField(const char* labelId, bool password,
                                          const QString& objectName)
{
    QluLabel* label = new QluLabel(LANGUAGE_SRC_GetResourceString(labelId), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QluLineEdit* field = new QluLineEdit(this);
    field->setObjectName(objectName);
    field->setMaxLength(password ? 16 : 60);
    if (password)
        field->setEchoMode(QLineEdit::Password);
    // Tested before the append, so only the first field added takes the focus.
    if (m_Fields.isEmpty())
        field->setFocus();
    m_Labels.append(label);
    m_Fields.append(field);
    // Two fields give a height of 230: the second ends at 126 and the buttons start at 170.
    resize(460, 150 + 40 * m_Fields.size());
    return field;
}

void CCredentialFormDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    for (int i = 0; i < m_Fields.size(); ++i) {
        m_Labels[i]->setGeometry(0, 60 + 40 * i, 140, 26);
        m_Fields[i]->setGeometry(160, 60 + 40 * i, 220, 26);
    }
    const int y = height() - 60;
    if (m_pCancel)
        m_pCancel->setGeometry(width() / 2 - 100, y, 90, 32);
    // With cancel, the buttons span 100 to either side of the centre with a gap of 20; alone, the
    // accept button, 90 wide, is centred by starting 45 left of it.
    m_pAccept->setGeometry(m_pCancel ? width() / 2 + 10 : width() / 2 - 45, y, 90, 32);
}
