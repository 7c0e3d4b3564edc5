// Edits one e-mail receiver: a name (when shown) and an address. Save keeps the box open with
// an error for an empty name or an address that is not an e-mail address; names and addresses
// are cut to the page's byte limits on a character boundary.
#pragma once

#include "widgets/CustomDialog.h"

class QLabel;
class QluLineEdit;
class QluPushButton;

namespace DEVICE {

class EMailBox : public CustomDialog
{
    Q_OBJECT
public:
    EMailBox(bool showName, int nameLimit, int addressLimit, QWidget* parent);

    void SetEmailInfo(const QString& name, const QString& address);
    void GetEmailInfo(QString& name, QString& address) const;
    // An address a user would call an e-mail address: local part, "@", dotted domain whose
    // last label has at least two letters or digits.
    static bool IsValidAddress(const QString& address);

public slots:
    void slot_save();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_bShowName;
    int m_nNameLimit;
    int m_nAddressLimit;
    QString m_strName;
    QString m_strAddress;
    QLabel* m_pNameLabel;
    QluLineEdit* m_pName;
    QLabel* m_pAddressLabel;
    QluLineEdit* m_pAddress;
    QluPushButton* m_pSave;
    QluPushButton* m_pCancel;
};

} // namespace DEVICE
