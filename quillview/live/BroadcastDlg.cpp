#include "BroadcastDlg.h"

#include "Lexa.h"

BroadcastDlg::BroadcastDlg(QWidget* parent) : CustomDialog(parent)
{
    setTitle(LANGUAGE_SRC_GetResourceString("IDCS_BROADCAST"));
    resize(420, 150);
}
