/*
 * Offers a fixed set of dwell times and makes room for one stored time outside it.
 */
#include "DwellTimeBox.h"

#include <Lexa.h>

DwellTimeBox::DwellTimeBox(QWidget* parent) : QluComboBox(parent)
{
    // kChoices must equal the length of this list, because showSeconds removes every entry beyond
    // that count.
    for (int seconds : {10, 20, 30, 60, 120, 300, 600})
        addItem(TextOf(seconds), seconds);
}

QString DwellTimeBox::TextOf(int seconds)
{
    // Only whole minutes are shown as minutes: 120 becomes 2 minutes, while 90 stays 90 seconds.
    if (seconds >= 60 && seconds % 60 == 0)
        return QString::number(seconds / 60) + QLatin1Char(' ') +
               LANGUAGE_SRC_GetResourceString("IDCS_MINUTE");
    return QString::number(seconds) + QLatin1Char(' ') +
           LANGUAGE_SRC_GetResourceString("IDCS_SECONDS");
}

int DwellTimeBox::seconds() const
{
    return currentData().toInt();
}

void DwellTimeBox::showSeconds(int seconds)
{
    // Drops an earlier extra entry before the search. After 45 was shown as an eighth entry,
    // showing 60 removes it and selects index 3.
    while (count() > kChoices)
        removeItem(count() - 1);
    int index = findData(seconds);
    if (index < 0) {
        addItem(TextOf(seconds), seconds);
        index = count() - 1;
    }
    setCurrentIndex(index);
}
