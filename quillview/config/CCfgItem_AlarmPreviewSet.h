// Settings item 257: how the alarm preview view behaves when an alarm arrives.
#pragma once

#include "CConfigItemBase.h"
#include "LocalCfgStruct.h"

class CCfgItem_AlarmPreviewSet : public CConfigItemBase
{
public:
    CCfgItem_AlarmPreviewSet();
    ~CCfgItem_AlarmPreviewSet() override;

    // Elements with child text nodes: AutoPopPreview, AutoFullScreen, FullScreenMonitor,
    // ImageDefaultCount, DelayTime.
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool SaveTo(QSettings& settings) override;
    bool UpdateData(const CConfigPack& pack) override;

private:
    tint8 m_byAutoPopPreview;
    tint8 m_byAutoFullScreen;
    tint32 m_nFullScreenMonitor;
    tint32 m_nImageDefaultCount;
    tint32 m_nDelayTime;
};
