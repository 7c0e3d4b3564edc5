// Asks for one time section of a day: a begin and an end time (hours and minutes). OK accepts
// only a begin earlier than the end; otherwise it shows the warning box and stays open, so a
// section never crosses midnight. The latest end that can be typed is 23:59.
#pragma once

#include "widgets/CustomDialog.h"

#include <QTime>

class QLabel;
class QluDateTimeEdit;
class QluPushButton;

namespace DEVICE {

class TimeSectionInputBox : public CustomDialog
{
    Q_OBJECT
public:
    TimeSectionInputBox(const QString& title, QWidget* parent);

    QTime getBeginTime() const;
    QTime getEndTime() const;

public slots:
    void slot_Enter();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_pBeginLabel;
    QLabel* m_pEndLabel;
    QluDateTimeEdit* m_pBegin;
    QluDateTimeEdit* m_pEnd;
    QluPushButton* m_pOk;
    QluPushButton* m_pCancel;
};

} // namespace DEVICE
