/*
 * Fills a combo box from a device's choices and reads the chosen id back; the combo's signals are
 * blocked during a refill, so connected slots do not take it for a user's choice.
 */
#include "CChoiceList.h"

#include <QComboBox>
#include <QSignalBlocker>

void CChoiceList::Fill(QComboBox* combo, const XML_DEVICE_INFO::ID_VALUE_LIST& choices, int sel,
                       const std::function<QString(const QString&)>& shown)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const XML_DEVICE_INFO::_ID_VALUE_& choice : choices)
        combo->addItem(shown ? shown(choice.value) : choice.value, choice.id);
    const int current = combo->findData(sel);
    // An empty list leaves no current row (-1), which makes Chosen return keep.
    combo->setCurrentIndex(current >= 0 ? current : (combo->count() > 0 ? 0 : -1));
}

int CChoiceList::Chosen(const QComboBox* combo, int keep)
{
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : keep;
}
