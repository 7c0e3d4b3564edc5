// The device page of a device's basic settings: name, device id, video format, network users,
// output resolution, permission check and recording overwrite. Registered as
// CMDID_DEVICE_BASIC_CONFIG and opened for a device node; the request cycle is the base's.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"
#include "widgets/FormRow.h"

class PortLineEdit;
class QluCheckBox;
class QluComboBox;
class QluLineEdit;

class DeviceBaseConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceBaseConfigDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;

protected:
    void GetConfigInfo() override;
    // The values the user changed, and the video format and output resolution left out when
    // the page leaves them out.
    bool ApplyEdits(XML_DEVICE_INFO::CXmlParse& fresh, QString& refusal) override;

private:
    QString SetRequestParamer();
    void initGeometry();
    void initDVRGeometry();
    void initIPCGeomotry();
    // Rows at their places for the DVR layout, without changing their visibility.
    void PlaceRows();
    void HideUnplacedRows();
    // The fields as shown into m_XmlParse (no message: slot_Enter checks them first).
    void WriteShown();
    // Whether the video format shown differs from the device's, and which it is.
    bool VideoFormatChanged(int& format) const;
    // Whether the output resolution shown differs from the device's, and which it is.
    bool ResolutionChanged(int& resolution) const;
    // Writes the video format choice when it changed.
    void WriteVideoFormat();
    // Writes the device id, only while its row is shown.
    void WriteDeviceID();

    QluLineEdit* m_pNameEdit;
    PortLineEdit* m_pIdEdit;
    QluComboBox* m_pVideoFormat;
    QluComboBox* m_pUsers;
    QluComboBox* m_pOutput;
    QluCheckBox* m_pPermission;
    QluCheckBox* m_pRecycle;
    FormRow m_NameRow;
    FormRow m_IdRow;
    FormRow m_VideoFormatRow;
    FormRow m_UsersRow;
    FormRow m_OutputRow;

    int m_nNameMaxLen;
    int m_nVideoFormat;
    int m_nResolution;
};
