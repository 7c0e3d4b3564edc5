// Tells the operator that the time section just entered is not valid (its begin is not
// earlier than its end).
#pragma once

#include "widgets/CustomDialog.h"

class AdaptImage;
class QLabel;
class QluPushButton;

namespace DEVICE {

class TimeSectionInputWarningBox : public CustomDialog
{
    Q_OBJECT
public:
    explicit TimeSectionInputWarningBox(QWidget* parent);

public slots:
    void slot_Enter();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AdaptImage* m_pIcon;
    QLabel* m_pMessage;
    QWidget* m_pRule;
    QluPushButton* m_pOk;
};

} // namespace DEVICE
