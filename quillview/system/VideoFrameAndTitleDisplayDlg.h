// Placeholder until the system settings subsystem lands: the page registered as
// CMDID_VIDEO_DISPLAY_TITLE_SETUP, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleViewBase.h"

#include "Lexa.h"

class VideoFrameAndTitleDisplayDlg : public TitleViewBase
{
public:
    explicit VideoFrameAndTitleDisplayDlg(QWidget* parent) : TitleViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SET_VIDEO_DISPLAY_TITLE"));
    }
};
