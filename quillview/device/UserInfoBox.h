// Adds or changes one user of a device: name, level, password with its confirmation and the
// MAC address the user is bound to. The administrator of a DVR, when modified, keeps name and
// level; an added user always gets both to fill in, the level starting at the least privileged
// one the device offers. A password longer than the device takes (in UTF-8 bytes) is refused
// with a hint, never cut.
#pragma once

#include "devicexml/XML_DEVICE_INFO.h"
#include "widgets/CustomDialog.h"

class MyMacAddrEdit;
class QLabel;
class QluCheckBox;
class QluComboBox;
class QluLineEdit;
class QluPushButton;

namespace DEVICE {

class UserInfoBox : public CustomDialog
{
    Q_OBJECT
public:
    enum { DEVICE_IPC = 0, DEVICE_DVR = 1, DEVICE_NVR = 2 };

    UserInfoBox(int deviceType, int nameLimit, int passwordLimit, QWidget* parent);

    void setUserInfo(const XML_DEVICE_INFO::_USER_ITEM_INFO_& user);
    void setUserTypeList(const XML_DEVICE_INFO::ID_VALUE_LIST& levels);
    void getUserInfo(XML_DEVICE_INFO::_USER_ITEM_INFO_& user) const;

public slots:
    void slot_Enter();
    void slot_cancel();
    void slot_enableMacAddress(bool bound);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillForm();

    int m_nDeviceType;
    int m_nNameLimit;
    int m_nPasswordLimit;
    XML_DEVICE_INFO::_USER_ITEM_INFO_ m_User;
    bool m_bExisting = false; // a user of the device to modify, not one to add
    XML_DEVICE_INFO::ID_VALUE_LIST m_Levels;
    QLabel* m_pLabels[5];
    QluLineEdit* m_pName;
    QluComboBox* m_pLevel;
    QluLineEdit* m_pPassword;
    QluLineEdit* m_pConfirm;
    QluCheckBox* m_pBind;
    MyMacAddrEdit* m_pMac;
    QluPushButton* m_pOk;
    QluPushButton* m_pCancel;
};

} // namespace DEVICE
