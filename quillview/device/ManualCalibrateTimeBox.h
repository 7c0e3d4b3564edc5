// Sets a device's clock by hand: while "synchronise with the computer" stays checked the box
// returns the computer's date and time taken when it was opened; unchecking it lets the
// operator edit the value.
#pragma once

#include "widgets/CustomDialog.h"

#include <QDateTime>

class QLabel;
class QluCheckBox;
class QluDateTimeEdit;
class QluPushButton;

namespace DEVICE {

class ManualCalibrateTimeBox : public CustomDialog
{
    Q_OBJECT
public:
    explicit ManualCalibrateTimeBox(QWidget* parent);

    void getManualTime(QDateTime& time) const;

public slots:
    void slot_checkSynPCTime(bool checked);
    void slot_save();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QluCheckBox* m_pSyncPC;
    QLabel* m_pLabel;
    QluDateTimeEdit* m_pTime;
    QluPushButton* m_pSave;
    QluPushButton* m_pCancel;
};

} // namespace DEVICE
