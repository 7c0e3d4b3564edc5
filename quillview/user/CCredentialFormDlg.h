// Placeholder until the users subsystem lands: the form the placeholder registration, login
// and screen-lock dialogs share: labelled fields, an accept button (the default) and cancel.
#pragma once

#include "shell/CustomDialog.h"

#include <QList>

class QluLabel;
class QluLineEdit;
class QluPushButton;

class CCredentialFormDlg : public CustomDialog
{
    Q_OBJECT
public:
    CCredentialFormDlg(const char* titleId, const char* acceptId, bool cancellable,
                       QWidget* parent);

protected:
    QluLineEdit* AddField(const char* labelId, bool password, const QString& objectName);
    QluPushButton* acceptButton() const { return m_pAccept; }
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QluLabel*> m_Labels;
    QList<QluLineEdit*> m_Fields;
    QluPushButton* m_pAccept;
    QluPushButton* m_pCancel;
};
