/*
 * Wraps the shared pad controls in a plain widget for one channel, laid out from the top edge
 * without a title strip. The slots only forward to the pad, which keeps the channel, the speed and
 * the toggle states. setNodeID has to run first, since the pad starts on channel 0.
 */
#include "PTZConfigManageWnd.h"

#include "PTZPadControls.h"

PTZConfigManageWnd::PTZConfigManageWnd(QWidget* parent)
    : QLabel(parent), m_pPad(new PTZPadControls(this, 0, INITIAL_SPEED))
{
    m_pPad->connectTo(this);
    resize(WIDTH, HEIGHT);
}

void PTZConfigManageWnd::setNodeID(unsigned int node)
{
    m_pPad->setChannel(node);
    // Only the widgets are hidden; the flip slots still send commands when called.
    for (int i = 0; i < PTZPadControls::TOGGLE_COUNT; ++i)
        m_pPad->toggleButton(static_cast<PTZPadControls::Toggle>(i))->hide();
}

int PTZConfigManageWnd::GetSpeed() const
{
    return m_pPad->speed();
}

void PTZConfigManageWnd::slot_PTZBtnPressed(QAbstractButton* button)
{
    m_pPad->press(button);
}

void PTZConfigManageWnd::slot_PTZBtnReleased(QAbstractButton* button)
{
    m_pPad->release(button);
}

void PTZConfigManageWnd::slot_checkTrajectory()
{
    m_pPad->flip(PTZPadControls::TOGGLE_TRAJECTORY);
}

void PTZConfigManageWnd::slot_checkAutoScan()
{
    m_pPad->flip(PTZPadControls::TOGGLE_AUTO_SCAN);
}

void PTZConfigManageWnd::slot_checkWindshieldWiper()
{
    m_pPad->flip(PTZPadControls::TOGGLE_WIPER);
}

void PTZConfigManageWnd::slot_checkLight()
{
    m_pPad->flip(PTZPadControls::TOGGLE_LIGHT);
}
