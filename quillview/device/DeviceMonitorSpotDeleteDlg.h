// The page that confirms and takes a channel out of its area.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class DeviceMonitorSpotDeleteDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotDeleteDlg(QWidget* parent);

    bool SetExeParam(unsigned int channelId, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned int m_dwChannelID;
};
