// The page that changes which channels an area holds. The right tree shows the area with the
// channels of its whole subtree; the left tree shows, under their devices, the channels that
// are in no area. OK stores the difference against what the right tree held at set-up:
// channels that arrived join the area, channels that left leave their area. OK for an area
// that no longer exists is refused with a message, nothing stored.
//
// A page for another kind of member (the alarm inputs of an area) derives from it and answers
// the three member operations.
#pragma once

#include "funcpage/TreeItemExchangeBaseDlg.h"

#include <functional>
#include <utility>
#include <vector>

class CConfigPack;
class CLocalNode;

class DeviceMonitorSpotAddDlg : public TreeItemExchangeBaseDlg
{
    Q_OBJECT
public:
    // One change: (channel id, area id; 0 takes the channel out of its area).
    typedef std::pair<unsigned int, unsigned int> Change;

    explicit DeviceMonitorSpotAddDlg(QWidget* parent);

    bool SetExeParam(unsigned int areaId, _tagFunc_Page_Jump_Param param) override;

    // The changes that turn the initial members into the channels on the right: new channels
    // join the area in their order, then the initial members that are gone leave (each
    // occurrence on the right consumes one initial entry).
    static std::vector<Change> MembershipChanges(const QList<unsigned int>& right,
                                                 QList<unsigned int>& initial, unsigned int areaId);

protected:
    typedef std::function<void(const CLocalNode*)> Take;

    // titleId names the main title (the area's name in its placeholder), plainTitleId the
    // title of a page opened without an area, memberIcon the picture of a member row.
    DeviceMonitorSpotAddDlg(QWidget* parent, const char* titleId, const char* plainTitleId,
                            const char* childTitleId, const char* memberIcon);

    // The members the right tree starts with, in order: here every channel below the area.
    virtual void ForEachAreaMember(unsigned int areaId, const Take& take) const;
    // The device's members, in its order: here its channels.
    virtual void ForEachDeviceMember(unsigned int deviceId, const Take& take) const;
    // Appends the change that puts the member into the area (0: into no area).
    virtual void AppendChange(CConfigPack& pack, unsigned int memberId, unsigned int areaId) const;

protected slots:
    void slot_Enter() override;
    void slot_MoveToLeft() override;
    void slot_MoveToRight() override;

private:
    QTreeWidgetItem* NewItem(const QString& text, const char* icon, unsigned int parentId,
                             unsigned int nodeId, unsigned int type) const;

    const char* m_pTitleID;
    const char* m_pPlainTitleID;
    const char* m_pMemberIcon;
    unsigned int m_dwAreaID;
    QList<unsigned int> m_InitialMembers;
};
