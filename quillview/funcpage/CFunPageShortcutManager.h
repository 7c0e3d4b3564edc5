// The registry through which every page of the client is opened: the view factories register
// each page under a command id, a CMDID name, a caption, a command object, a group (the view id
// of the view that hosts it) and a right mask. Callers open pages by command id with a rights
// check, by command id and group without one (replays), or by group alone (bring back a view's
// current page, or its default page). A page that finishes rolls its group back. One history
// of executed jumps across all groups is kept, trimmed to 300 entries before each addition.
//
// Rights: every registration of a command id is checked against one mask, the mask of the
// first registration; it stays while any registration of the command id remains. A page may
// also name a right of its own (CFuncPageViewLayerWidget::SetOpenRight), checked whenever it
// opens. Each history entry remembers the user who made the jump: a replay or rollback to an
// entry of another user checks that entry's rights again, and an entry the user now logged in
// may not open is dropped from the history instead of being shown.
//
// GUI thread only.
#pragma once

#include "FuncPageJumpParam.h"

#include "CSingleton.h"

#include <QString>

#include <list>
#include <map>
#include <vector>

class CExeShortcutCmdObject;

class CFunPageShortcutManager : public CSingleton<CFunPageShortcutManager>
{
public:
    struct _tagShortcut_Info
    {
        unsigned int dwCmdID = 0;
        QString strCmdName;
        QString strCaption;
        CExeShortcutCmdObject* pCmdObject = nullptr;
        unsigned int dwGroupID = 0;
        unsigned long long ullRightMask = 0;
        bool bDefaultPage = false;
    };

    // Read access to a copy of the registrations taken at construction; later changes of the
    // registry do not reach it.
    class CShortcutIterator
    {
    public:
        // Every registration.
        CShortcutIterator();
        // Every registration of the command id, in registration order.
        explicit CShortcutIterator(unsigned int cmdId);
        // The first registration with exactly this CMDID name, at most one.
        explicit CShortcutIterator(const QString& cmdName);
        virtual ~CShortcutIterator() {}

        bool HasItem() const { return m_curIterator != m_ShortcutInfoList.end(); }
        // Calling it without an item is a programming error.
        virtual void SetNext();
        unsigned int GetShortcutID() const { return m_curIterator->dwCmdID; }
        QString GetStrIDShortcut() const { return m_curIterator->strCmdName; }
        QString GetStrUIName() const { return m_curIterator->strCaption; }
        CExeShortcutCmdObject* GetCmdObjectShortcut() const { return m_curIterator->pCmdObject; }
        unsigned int GetGroupID() const { return m_curIterator->dwGroupID; }
        // The mask given with this registration (the check uses GetCmdRightMask).
        unsigned long long GetRightMask() const { return m_curIterator->ullRightMask; }
        bool IsDefaultPage() const { return m_curIterator->bDefaultPage; }

    private:
        std::list<_tagShortcut_Info> m_ShortcutInfoList;
        std::list<_tagShortcut_Info>::iterator m_curIterator;
    };

    // One executed jump, as the history keeps it.
    struct HistoryItem
    {
        unsigned int dwCmdID;
        unsigned int dwGroupID;
        unsigned int dwNodeID;
    };

    static const unsigned int HISTORY_CAP = 300;

    CFunPageShortcutManager();
    ~CFunPageShortcutManager() override;

    // Appends a registration; the command id's mask is set by its first registration. True.
    bool RegisterShortcut(unsigned int cmdId, QString cmdName, QString caption,
                          CExeShortcutCmdObject* obj, const unsigned long long& mask,
                          unsigned int group);
    // Marks the first registration of the command id in the group as the group's default page.
    bool SetGroupDefaultPage(unsigned int group, unsigned int cmdId);
    // Removes the first registration of the command id in the group and hands its command object
    // back through obj (the caller deletes it); obj is left alone when none matches. True.
    bool UnRegisterShortcut(unsigned int cmdId, unsigned int group, CExeShortcutCmdObject*& obj);

    // Every registration of the command id, after the logged-in user's rights check; a refusal
    // shows "IDCS_NO_PERMISSION_S" with the page's caption and opens nothing.
    void ExecuteShortcut(unsigned int cmdId, unsigned int nodeId, _tagFunc_Page_Jump_Param param);
    // The registration of the command id in the group, without the registry's rights check (the
    // page's own right still applies).
    void ExecuteShortcut(unsigned int cmdId, unsigned int group, unsigned int nodeId,
                         _tagFunc_Page_Jump_Param param);
    // The group's current page again, or its default page.
    void ExecuteShortcut(unsigned int group);
    // Closes the group's current page and shows the one before it; false when the history holds
    // fewer than two entries.
    bool RollbackGroup(unsigned int group);
    // Whether the logged-in user may open the command (false for a command id with no
    // registration or a user the user library does not know).
    bool HasRightToJump(unsigned int cmdId);
    // Hides the group's current page before another page of the group opens; false when the
    // page about to open is the current one (its entry is dropped) or the group has none.
    bool HideGroupCurrItem(unsigned int group, unsigned int cmdId);

    // Whether the logged-in user holds every bit of mask on the node; node 0 stands for the
    // user's own id, under which the system rights are held. Mask 0 passes for every user.
    static bool HasUserRight(unsigned int nodeId, unsigned long long mask);
    // The mask the command id is checked against; false when it has no registration.
    bool GetCmdRightMask(unsigned int cmdId, unsigned long long& mask) const;

    int HistoryCount() const { return static_cast<int>(m_History.size()); }
    // The history, oldest first.
    std::vector<HistoryItem> GetHistory() const;

private:
    friend class CShortcutIterator;

    struct _tagHistory
    {
        unsigned int dwCmdID;
        unsigned int dwGroupID;
        unsigned int dwNodeID;
        _tagFunc_Page_Jump_Param param;
        // The user logged in when the jump was made.
        unsigned int dwUserID;
    };

    // A command id's mask and the number of its registrations.
    struct _tagRightEntry
    {
        unsigned long long ullMask;
        unsigned int nCount;
    };

    _tagShortcut_Info* FindRegistration(unsigned int cmdId, unsigned int group);
    // The registration, when it is still the one a copy was taken from.
    bool IsStillRegistered(const _tagShortcut_Info& copy);
    void TrimHistory();
    // Whether the page opens for the node: its own right; with checkMask, also the command's.
    bool MayOpen(const _tagShortcut_Info& info, unsigned int nodeId, bool checkMask);
    // Whether a history entry may be shown again now; re-checks the rights when another user
    // made it and takes the entry over for the user logged in now.
    bool MayReplay(_tagHistory& entry);
    void ShowRefusal(const _tagShortcut_Info& info);
    void Execute(_tagShortcut_Info& info, unsigned int nodeId, _tagFunc_Page_Jump_Param param);
    void ExecuteDefaultPage(unsigned int group);
    static unsigned int CurrentUserID();

    std::list<_tagShortcut_Info> m_ShortcutList;
    std::list<_tagHistory> m_History;
    unsigned int m_dwHistoryCap;
    std::map<unsigned int, _tagRightEntry> m_ShortcutRightMap;
};
