// The dwell time choice of the scheme and channel-group pages: 10, 20, 30 seconds and 1, 2, 5,
// 10 minutes, the seconds as each entry's Qt::UserRole data. A stored time that is none of
// them is shown as an extra entry at the end, so that OK keeps it; the extra entry goes when
// another time is shown.
#pragma once

#include "widgets/QluComboBox.h"

class DwellTimeBox : public QluComboBox
{
    Q_OBJECT
public:
    explicit DwellTimeBox(QWidget* parent = nullptr);

    // The current entry's seconds.
    int seconds() const;
    // Makes the entry of those seconds current, adding the extra entry when needed.
    void showSeconds(int seconds);

    // "10 seconds", "5 minutes": the text an entry of those seconds carries.
    static QString TextOf(int seconds);

private:
    static const int kChoices = 7;
};
