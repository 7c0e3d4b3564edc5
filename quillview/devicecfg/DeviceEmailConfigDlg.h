// The device page of a device's outgoing e-mail: SMTP server and port, secure connection,
// sender, SMTP account, attachment and authentication switches, and the receivers. Registered
// as CMDID_DEVICE_EMAIL_CONFIG and opened for a device node; the request cycle is the base's.
// The SMTP password is shown masked only and is cleared from the page when the page is left.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

class QluCheckBox;
class QluComboBox;
class QluLabel;
class QluLineEdit;
class QluPushButton;
class PortLineEdit;
class QTreeWidgetItem;
class VistaTreeWidget;

class DeviceEmailConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceEmailConfigDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;
    void slot_addReceiver();
    void slot_modReceiver();
    void slot_delReceiver();
    void slot_itemClicked(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_itemDoubleClicked(QTreeWidgetItem* item, int column);

protected:
    void GetConfigInfo() override;
    void hideEvent(QHideEvent* event) override;

private:
    // The server, account, sender and receivers as shown into m_XmlParse.
    void WriteShown();
    QString SetRequestParamer();
    void ResetCtrlContext();
    bool IsEmailExist(const QString& address) const;
    void modifyReceiver(QTreeWidgetItem* item);
    void updateBtnState();
    void Relabel();
    // The column of a row's address in the layout shown.
    int AddressColumn() const;
    void SetCells(QTreeWidgetItem* item, const QString& name, const QString& address) const;
    void initGeometry();
    void initStyleSheet();

    QluLabel* m_pServerLabel;
    QluLineEdit* m_pServer;
    QluLabel* m_pPortLabel;
    PortLineEdit* m_pPort;
    QluLabel* m_pSecurityLabel;
    QluComboBox* m_pSecurity;
    QluLabel* m_pSenderLabel;
    QluLineEdit* m_pSender;
    QluLabel* m_pUserLabel;
    QluLineEdit* m_pUser;
    QluLabel* m_pPasswordLabel;
    QluLineEdit* m_pPassword;
    QluCheckBox* m_pAttachment;
    QluCheckBox* m_pAuthentication;
    QluLabel* m_pReceiverCaption;
    VistaTreeWidget* m_pReceivers;
    QluPushButton* m_pAdd;
    QluPushButton* m_pModify;
    QluPushButton* m_pDelete;

    XML_DEVICE_INFO::_EMAIL_INFO_ m_EmailInfo;
    unsigned int m_nNextReceiverID;
};
