// A device's choice list in a combo box: one entry per choice, its id as the item data
// (Qt::UserRole), the entry of the selected id current. Refilling stores nothing anywhere.
#pragma once

#include "XML_DEVICE_INFO.h"

#include <QString>

#include <functional>

class QComboBox;

class CChoiceList
{
public:
    // Clears the combo and adds the choices; the entry whose id is sel becomes current, else
    // the first. shown, when given, turns a choice's text into the text shown.
    static void Fill(QComboBox* combo, const XML_DEVICE_INFO::ID_VALUE_LIST& choices, int sel,
                     const std::function<QString(const QString&)>& shown = nullptr);
    // The id of the current entry; keep when there is none (an empty list keeps the value the
    // device reported).
    static int Chosen(const QComboBox* combo, int keep);
};
