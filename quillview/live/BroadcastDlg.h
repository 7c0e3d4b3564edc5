// Placeholder until the live view subsystem lands: the broadcast dialog (one microphone to
// several devices), shown without being modal.
#pragma once

#include "shell/CustomDialog.h"

class BroadcastDlg : public CustomDialog
{
    Q_OBJECT
public:
    explicit BroadcastDlg(QWidget* parent = nullptr);
};
