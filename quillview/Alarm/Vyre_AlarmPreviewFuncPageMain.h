// The page that fills an alarm preview view: a skinned border around the alarm preview pane and
// nothing else (channels arrive only through alarm notices).
#pragma once

#include "funcpage/CFuncPageViewLayerWidget.h"

class Vyre_AlarmVideoDisplayandFuncUI;
class Vyre_VideoBorderUI;

class Vyre_AlarmPreviewFuncPageMain : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    Vyre_AlarmPreviewFuncPageMain(QWidget* parent, unsigned int viewId);
    ~Vyre_AlarmPreviewFuncPageMain() override;

    Vyre_VideoBorderUI* Border() const { return m_pBorder; }
    Vyre_AlarmVideoDisplayandFuncUI* VideoPane() const { return m_pVideoPane; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Vyre_VideoBorderUI* m_pBorder;
    unsigned int m_dwViewID;
    Vyre_AlarmVideoDisplayandFuncUI* m_pVideoPane;
};
