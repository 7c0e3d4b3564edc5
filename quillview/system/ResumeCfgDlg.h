// Schedules a configuration import: checks the chosen export file, asks, records the request in
// "FuncPaneCfg.xml" (without any password) and restarts the program, whose next start-up runs
// the import.
#pragma once

#include "PathChoicePage.h"

class ResumeCfgDlg : public PathChoicePage
{
    Q_OBJECT
public:
    explicit ResumeCfgDlg(QWidget* parent);

protected slots:
    void slot_Enter() override;

protected:
    QString askPath() override;
    // The yes/no question before the restart; true for yes.
    virtual bool confirmRestart();
    // Sets the application's "restart" property and closes all windows.
    virtual void restartProgram();
};
