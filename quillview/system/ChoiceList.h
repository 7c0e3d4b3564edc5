// The value lists of the settings pages: entries with a text and a number, chosen by number.
#pragma once

#include <QComboBox>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace ChoiceList {

inline void Fill(QComboBox* box, std::initializer_list<std::pair<QString, int>> entries)
{
    box->clear();
    for (const auto& entry : entries)
        box->addItem(entry.first, entry.second);
}

// Makes the entry of that value current; false (the list as it was) when there is none.
inline bool Select(QComboBox* box, int value)
{
    const int index = box->findData(value);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

// The current entry's value, or fallback when no entry is current.
inline int Chosen(const QComboBox* box, int fallback)
{
    return box->currentIndex() < 0 ? fallback : box->currentData().toInt();
}

} // namespace ChoiceList
