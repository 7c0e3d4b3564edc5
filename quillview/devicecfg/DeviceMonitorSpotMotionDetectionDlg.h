// The channel page of a device's motion detection area and sensitivity: the grid is painted
// over the channel's live picture with the left button while Ctrl is held (add or erase), or
// set whole by select all, reverse and clear; every change goes to the preview's player, which
// outlines the marked cells. Read from the device on opening, written back on save.
#pragma once

#include "CMotionAreaGrid.h"
#include "DeviceMonitorSpotConfigBaseDlg.h"

class QMouseEvent;
class QluLabel;
class QluPushButton;
class QluRadioButton;
class QluSlider;

class DeviceMonitorSpotMotionDetectionDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotMotionDetectionDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

    // What tests look at.
    const CMotionAreaGrid& Grid() const { return m_Grid; }
    bool IsDrawing() const { return m_bDrawing; }
    QWidget* Body() const { return m_pBodyWidget; }

public slots:
    void slot_setSensitivityValue(int value);
    void slot_allSelect();
    void slot_reverseSelect();
    void slot_clear();

protected slots:
    void slot_Enter() override;
    void slot_getCFgInfo(long dwParam, long lParam) override;

protected:
    bool InitialParamer() override;
    void ResetParamer() override;
    void adjustPosition() override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Presses, moves and releases over the preview reach the page's handlers.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The area and sensitivity into m_XmlParse.
    void WriteArea();
    void initWidget();
    QString SetRequestParamer() const;
    bool PressAt(const QPoint& global, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void MoveTo(const QPoint& global);
    // Hands the grid to the preview cell's player.
    void ShowArea();

    CMotionAreaGrid m_Grid;
    int m_nPlayerID;
    bool m_bDrawing;
    QPoint m_PressPoint;
    QPoint m_CurrentPoint;
    QRect m_DragRect;

    QluLabel* m_pHint;
    QluLabel* m_pSensitivityLabel;
    QluLabel* m_pLowLabel;
    QluSlider* m_pSlider;
    QluLabel* m_pHighLabel;
    QluRadioButton* m_pAdd;
    QluRadioButton* m_pErase;
    QluPushButton* m_pAllSelect;
    QluPushButton* m_pReverse;
    QluPushButton* m_pClear;
};
