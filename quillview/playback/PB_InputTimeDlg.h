// The small modal dialog in which the operator types a time of day for one row of the playback
// time scale. The caller sets the title, runs it with exec and reads time() after OK.
#pragma once

#include "widgets/CustomDialog.h"

#include <QTime>

class QluLabel;
class QluPushButton;
class QluTimeEdit;

class PB_InputTimeDlg : public CustomDialog
{
    Q_OBJECT
public:
    explicit PB_InputTimeDlg(QWidget* parent = nullptr);

    QTime time() const;
    void setTime(const QTime& time);

public slots:
    void slot_enter();
    void slot_cancel();

private:
    QluLabel* m_pLabel;
    QluTimeEdit* m_pTimeEdit;
    QluPushButton* m_pOK;
    QluPushButton* m_pCancel;
};
