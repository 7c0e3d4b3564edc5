// The registry through which every page of the client is opened: the view factories register
// each page under a command id, a CMDID name, a caption, a command object, a group (the view id
// of the view that hosts it) and a right mask. Callers open pages by command id with a rights
// check, by command id and group without one (replays), or by group alone (bring back a view's
// current page, or its default page). A page that finishes rolls its group back. One history
// of executed jumps across all groups is kept, trimmed to 300 entries before each addition.
// GUI thread only.
#pragma once

#include "FuncPageJumpParam.h"

#include "CSingleton.h"

#include <QString>

#include <list>
#include <map>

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

    // Read access to a copy of the registrations taken at construction.
    class CShortcutIterator
    {
    public:
        CShortcutIterator();
        explicit CShortcutIterator(unsigned int cmdId);
        // The first registration with exactly this CMDID name, at most one.
        explicit CShortcutIterator(const QString& cmdName);
        virtual ~CShortcutIterator() {}

        bool HasItem() const { return m_curIterator != m_ShortcutInfoList.end(); }
        virtual void SetNext();
        unsigned int GetShortcutID() const { return m_curIterator->dwCmdID; }
        QString GetStrIDShortcut() const { return m_curIterator->strCmdName; }
        QString GetStrUIName() const { return m_curIterator->strCaption; }
        CExeShortcutCmdObject* GetCmdObjectShortcut() const { return m_curIterator->pCmdObject; }
        unsigned int GetGroupID() const { return m_curIterator->dwGroupID; }

    private:
        std::list<_tagShortcut_Info> m_ShortcutInfoList;
        std::list<_tagShortcut_Info>::iterator m_curIterator;
    };

    static const unsigned int HISTORY_CAP = 300;

    CFunPageShortcutManager();
    ~CFunPageShortcutManager() override;

    bool RegisterShortcut(unsigned int cmdId, QString cmdName, QString caption,
                          CExeShortcutCmdObject* obj, const unsigned long long& mask,
                          unsigned int group);
    bool SetGroupDefaultPage(unsigned int group, unsigned int cmdId);
    // Hands the removed registration's command object back through obj (the caller deletes it).
    bool UnRegisterShortcut(unsigned int cmdId, unsigned int group, CExeShortcutCmdObject*& obj);

    // Every registration of the command id, after the logged-in user's rights check.
    void ExecuteShortcut(unsigned int cmdId, unsigned int nodeId, _tagFunc_Page_Jump_Param param);
    // The registration of the command id in the group, without a rights check.
    void ExecuteShortcut(unsigned int cmdId, unsigned int group, unsigned int nodeId,
                         _tagFunc_Page_Jump_Param param);
    // The group's current page again, or its default page.
    void ExecuteShortcut(unsigned int group);
    bool RollbackGroup(unsigned int group);
    bool HasRightToJump(unsigned int cmdId);
    bool HideGroupCurrItem(unsigned int group, unsigned int cmdId);

    int HistoryCount() const { return static_cast<int>(m_History.size()); }

private:
    friend class CShortcutIterator;

    struct _tagHistory
    {
        unsigned int dwCmdID;
        unsigned int dwGroupID;
        unsigned int dwNodeID;
        _tagFunc_Page_Jump_Param param;
    };

    _tagShortcut_Info* FindRegistration(unsigned int cmdId, unsigned int group);
    void TrimHistory();
    void Execute(_tagShortcut_Info& info, unsigned int nodeId, _tagFunc_Page_Jump_Param param);

    std::list<_tagShortcut_Info> m_ShortcutList;
    std::list<_tagHistory> m_History;
    std::map<unsigned int, unsigned long long> m_ShortcutRightMap;
};
