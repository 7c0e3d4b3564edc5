// The channel page of the image colour: brightness, contrast, saturation and hue. A slider
// move goes to the device at once as the live colour (the preview shows it); OK saves the
// values into the device's configuration; leaving without saving (Cancel, a link of the
// command column, opening another channel) puts the colour at load back.
//
// The live colour is sent on the worker pool: while one call is out, moves only update the
// values, and the latest values follow when it is back, so a slow device never stalls the GUI
// and receives no backlog.
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

class ChannelPageContent;
class QluLabel;
class QluPushButton;
class QluSlider;

class DeviceMonitorSpotImgSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    enum COLOUR { BRIGHTNESS, CONTRAST, SATURATION, HUE, COLOUR_COUNT };

    struct _STRUCT_VALUE {
        int nDefault = 128;
        int nCurrent = 0;
    };

    explicit DeviceMonitorSpotImgSetupDlg(QWidget* parent);
    ~DeviceMonitorSpotImgSetupDlg() override;

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

    // What tests and the bench look at and move.
    QluSlider* Slider(int colour) const { return m_pSliders[colour]; }
    QluLabel* ValueLabel(int colour) const { return m_pValues[colour]; }
    QluPushButton* RestoreButton() const { return m_pRestoreBtn; }
    QWidget* Content() const;
    // Whether a live colour call is out on the worker pool.
    bool IsSending() const { return m_bSending; }

protected slots:
    void slot_brightnessChange(int value);
    void slot_contrastChange(int value);
    void slot_saturationChange(int value);
    void slot_toneChange(int value);
    void slot_btnResetValue();
    void slot_Enter() override;
    void slot_Cancel() override;
    void slot_getCFgInfo(long dwParam, long lParam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool InitialParamer() override;
    void ResetParamer() override;
    void adjustPosition() override;

private:
    // The colour values into m_XmlParse.
    void WriteColour();
    void ColourChanged(int colour, int value);
    // Sends the values to the channel as its live colour; coalesced while a call is out.
    void SendLiveColour(unsigned int channel, const int (&values)[COLOUR_COUNT]);
    void SendNext();
    // Puts the colour at load back when the live colour was changed and not saved.
    void RestoreLoadedColour();

    _STRUCT_VALUE m_Values[COLOUR_COUNT];
    int m_LoadValues[COLOUR_COUNT];
    bool m_bLiveChanged; // live colour sent since the load or the last save
    bool m_bLoading;

    // The live colour wanted next, and whether it still has to go.
    unsigned int m_dwWantedNode;
    int m_Wanted[COLOUR_COUNT];
    bool m_bWantedPending;
    bool m_bSending;

    ChannelPageContent* m_pContent;
    QluLabel* m_pLabels[COLOUR_COUNT];
    QluSlider* m_pSliders[COLOUR_COUNT];
    QluLabel* m_pValues[COLOUR_COUNT];
    QluPushButton* m_pRestoreBtn;
};
