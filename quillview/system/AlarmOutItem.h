// One alarm output of a device in the manual alarm output box: a check box that knows its
// 0-based output index and reports every change of its state with itself.
#pragma once

#include "widgets/QluCheckBox.h"

class AlarmOutItem : public QluCheckBox
{
    Q_OBJECT
public:
    AlarmOutItem(int index, const QString& text, QWidget* parent);

    int index() const { return m_nIndex; }

signals:
    void sig_check(AlarmOutItem* item);

private slots:
    void slot_StateChanged(int state);

private:
    int m_nIndex;
};
