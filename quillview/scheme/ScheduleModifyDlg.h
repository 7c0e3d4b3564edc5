// The command menu of one schedule: its name in the description box and links to the rename
// page, the time-section page and the schedule list.
#pragma once

#include "funcpage/TaskBlackViewBase.h"

#include <QList>

class LinkButton;

class ScheduleModifyDlg : public TaskBlackViewBase
{
    Q_OBJECT
public:
    explicit ScheduleModifyDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int scheduleId, _tagFunc_Page_Jump_Param param) override;

public slots:
    void slot_CMDIDSel(const QString& commandName);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned int m_dwItemID;
    QList<LinkButton*> m_Links;
};
