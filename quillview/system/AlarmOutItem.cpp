/*
 * Turns the check box's stateChanged into sig_check, which passes the item itself instead of the
 * state.
 */
#include "AlarmOutItem.h"

AlarmOutItem::AlarmOutItem(int index, const QString& text, QWidget* parent)
    : QluCheckBox(text, parent), m_nIndex(index)
{
    connect(this, &QluCheckBox::stateChanged, this, &AlarmOutItem::slot_StateChanged);
}

void AlarmOutItem::slot_StateChanged(int) { emit sig_check(this); }
