// The accounts of one device, edited remotely: add, change and delete accounts and tick each
// account's device-wide and per-channel rights; every change goes to the device in one save,
// counted against the accounts the page read and applied to the device's list as it is then.
// The edits live in the page's copy of the accounts until then; leaving the page drops them
// (passwords included). GUI thread only.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

class CheckBoxTreeWidget;
class QTreeWidgetItem;
class QluPushButton;
class VistaTreeWidget;

class DeviceUserManageDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceUserManageDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

    // The page's copy of the accounts (empty while the page is not open).
    const XML_DEVICE_INFO::_USER_INFO_& Users() const { return m_UserInfo; }

    // Fills a rights tree for the rights and channel count given, every item unchecked, shows
    // an account's rights in it and stores them back; the page's own tree works through these.
    static void FillRightTree(CheckBoxTreeWidget* tree, const std::list<XML_DEVICE_INFO::_RIGHT_ITEM_>& rights,
                              int channels);
    static void ShowRights(CheckBoxTreeWidget* tree, const std::list<XML_DEVICE_INFO::_RIGHT_ITEM_>& rights,
                           const XML_DEVICE_INFO::_USER_ITEM_INFO_& user, int channels);
    // Stores the tree's ticks into the account; a right left as it was shown keeps its entry.
    static void StoreRights(const CheckBoxTreeWidget* tree, const std::list<XML_DEVICE_INFO::_RIGHT_ITEM_>& rights,
                            XML_DEVICE_INFO::_USER_ITEM_INFO_& user, int channels);

protected slots:
    void slot_Enter() override;
    void slot_Cancel() override;

private slots:
    void slot_addUser();
    void slot_modUser();
    void slot_delUser();
    void slot_itemClicked(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_itemDoubleClicked(QTreeWidgetItem* item, int column);

protected:
    void GetConfigInfo() override;
    bool ApplyEdits(XML_DEVICE_INFO::CXmlParse& fresh, QString& refusal) override;

private:
    QString GetUserType(int level) const;
    static QString GetUserTypeTipInfo(const QString& text);
    static QString GetRightText(const QString& name);
    void updateBtnState();
    void ModifyUserInfo(QTreeWidgetItem* row, qint64 id);
    QString SetRequestParamer() const;
    void InitialUserRightTree();
    void SaveUserRight(qint64 id);
    void InitialUserRight(qint64 id);
    void setPermissionReadonly(bool on);
    void FillRow(QTreeWidgetItem* row, const XML_DEVICE_INFO::_USER_ITEM_INFO_& user) const;
    void ClearUsers();

    qint64 m_nCurUserId;
    qint64 m_nNextUserId;
    int m_nChannelNum;
    QString m_strDeviceName;
    XML_DEVICE_INFO::_USER_INFO_ m_UserInfo;

    VistaTreeWidget* m_pUserList;
    QluPushButton* m_pAdd;
    QluPushButton* m_pModify;
    QluPushButton* m_pDelete;
    CheckBoxTreeWidget* m_pRightTree;
};
