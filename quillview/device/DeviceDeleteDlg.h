// The confirmation page that deletes the devices selected on the device list. The ids are
// copied from the list while the jump runs; a jump replayed from the history carries a stale
// address and deletes nothing. OK deletes the devices through libTessel and the save cycle;
// once the save has succeeded, a manual alarm-output trigger that pointed at one of them is
// reset. GUI thread.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include <QList>

class DeviceDeleteDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit DeviceDeleteDlg(QWidget* parent);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    const QList<unsigned int>& ids() const { return m_DeleteIds; }

    // Resets the manual trigger when it points at one of the ids.
    static void ClearManualTriggerInfo(const QList<unsigned int>& ids);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void slot_Enter() override;

private slots:
    void slot_saved(unsigned long saveNumber, long stored);

private:
    void setTitleNames();

    QList<unsigned int> m_DeleteIds;
    // The ids of the save under way, whose trigger is reset once it succeeded.
    QList<unsigned int> m_SavingIds;
};
