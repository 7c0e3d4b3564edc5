/*
 * Keeps the registered pages, each under a command id and a group, and a history of opened pages
 * with the newest at the back. A jump runs from ExecuteShortcut through MayOpen to Execute, which
 * hides the group's current page, records the new one and opens it. The form that takes only a
 * group replays the group's newest entry, and RollbackGroup drops that entry and shows the one
 * before. Opening a page can change the registrations, so the jumps by command id work on copies
 * and ask IsStillRegistered before using one.
 */
#include "CFunPageShortcutManager.h"

#include "CExeShortcutCmdObject.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "config/CAppBasicConfig.h"
#include "widgets/Vyre_MessageBox.h"

#include "CUserIterator.h"
#include "CUserNode.h"
#include "Lexa.h"
#include "QvAssert.h"

#include <QDebug>

CFunPageShortcutManager::CFunPageShortcutManager() : m_dwHistoryCap(HISTORY_CAP) {}
CFunPageShortcutManager::~CFunPageShortcutManager() {}

bool CFunPageShortcutManager::RegisterShortcut(unsigned int cmdId, QString cmdName,
                                               QString caption, CExeShortcutCmdObject* obj,
                                               const unsigned long long& mask, unsigned int group)
{
    // The first registration of a command id sets the mask in this map; later ones only raise the
    // count, whatever mask they bring. Command 7 registered in two groups gives one entry with a
    // count of 2.
    auto right = m_ShortcutRightMap.find(cmdId);
    if (right == m_ShortcutRightMap.end())
        m_ShortcutRightMap.emplace(cmdId, _tagRightEntry{mask, 1});
    else
        ++right->second.nCount;
    _tagShortcut_Info info;
    info.dwCmdID = cmdId;
    info.strCmdName = cmdName;
    info.strCaption = caption;
    info.pCmdObject = obj;
    info.dwGroupID = group;
    info.ullRightMask = mask;
    m_ShortcutList.push_back(info);
    return true;
}

bool CFunPageShortcutManager::SetGroupDefaultPage(unsigned int group, unsigned int cmdId)
{
    _tagShortcut_Info* info = FindRegistration(cmdId, group);
    if (!info)
        return false;
    // The mark of another page in the group is not cleared. With two marked, ExecuteDefaultPage
    // opens the one registered first, while RollbackGroup opens both.
    info->bDefaultPage = true;
    return true;
}

// Removes the first match only and hands its object back through obj. The result is true even when
// nothing matched, and obj then keeps the caller's value, so set it to null beforehand to tell the
// cases apart. History entries of the page stay; FindRegistration finds nothing for them unless
// the pair is registered again.
bool CFunPageShortcutManager::UnRegisterShortcut(unsigned int cmdId, unsigned int group,
                                                 CExeShortcutCmdObject*& obj)
{
    for (auto it = m_ShortcutList.begin(); it != m_ShortcutList.end(); ++it) {
        if (it->dwCmdID != cmdId || it->dwGroupID != group)
            continue;
        obj = it->pCmdObject;
        m_ShortcutList.erase(it);
        // The mask goes with the command id's last registration.
        auto right = m_ShortcutRightMap.find(cmdId);
        if (right != m_ShortcutRightMap.end() && --right->second.nCount == 0)
            m_ShortcutRightMap.erase(right);
        return true;
    }
    return true;
}

CFunPageShortcutManager::_tagShortcut_Info*
CFunPageShortcutManager::FindRegistration(unsigned int cmdId, unsigned int group)
{
    for (_tagShortcut_Info& info : m_ShortcutList)
        if (info.dwCmdID == cmdId && info.dwGroupID == group)
            return &info;
    return nullptr;
}

// The object pointer is compared as well, because the same command and group may have been
// registered again with a new object, which leaves the copy's pointer stale. Nothing is read
// through the pointer here.
bool CFunPageShortcutManager::IsStillRegistered(const _tagShortcut_Info& copy)
{
    for (const _tagShortcut_Info& info : m_ShortcutList)
        if (info.dwCmdID == copy.dwCmdID && info.dwGroupID == copy.dwGroupID &&
            info.pCmdObject == copy.pCmdObject)
            return true;
    return false;
}

// Runs before a new entry is added, so the list can end up one above the cap: with a cap of 3 it
// is cut to 3 and then grows to 4.
void CFunPageShortcutManager::TrimHistory()
{
    while (m_History.size() > m_dwHistoryCap)
        m_History.pop_front();
}

unsigned int CFunPageShortcutManager::CurrentUserID()
{
    return CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
}

// Without a user node for the current login the answer is no. Node 0 stands for the user's own id,
// which is then used as the node to check.
bool CFunPageShortcutManager::HasUserRight(unsigned int nodeId, unsigned long long mask)
{
    const unsigned int userId = CurrentUserID();
    CUserIterator users(userId);
    const CUserNode* user = users.GetNext();
    if (!user)
        return false;
    return user->CheckNodeRight(nodeId == 0 ? userId : nodeId, mask);
}

bool CFunPageShortcutManager::GetCmdRightMask(unsigned int cmdId, unsigned long long& mask) const
{
    auto right = m_ShortcutRightMap.find(cmdId);
    if (right == m_ShortcutRightMap.end())
        return false;
    mask = right->second.ullMask;
    return true;
}

// A command that is not registered has no mask and is refused. The mask is checked for node 0
// here; the node of the jump counts only in the page's HasOpenRight.
bool CFunPageShortcutManager::HasRightToJump(unsigned int cmdId)
{
    unsigned long long mask = 0;
    return GetCmdRightMask(cmdId, mask) && HasUserRight(0, mask);
}

// The caller must have made sure that pCmdObject is not null. With checkMask false only the page's
// own right is asked.
bool CFunPageShortcutManager::MayOpen(const _tagShortcut_Info& info, unsigned int nodeId,
                                      bool checkMask)
{
    if (checkMask && !HasRightToJump(info.dwCmdID))
        return false;
    return info.pCmdObject->HasOpenRight(nodeId);
}

bool CFunPageShortcutManager::MayReplay(_tagHistory& entry)
{
    _tagShortcut_Info* info = FindRegistration(entry.dwCmdID, entry.dwGroupID);
    if (!info || !info->pCmdObject)
        return true; // nothing will be shown for it
    const unsigned int userId = CurrentUserID();
    // The command's mask is checked again only if another user made the entry. An entry of user 3
    // replayed under user 5 is checked for 5 and then stamped with 5, so the next replay by 5
    // skips the mask.
    if (!MayOpen(*info, entry.dwNodeID, entry.dwUserID != userId)) {
        qDebug() << "page" << info->strCmdName << "of group" << entry.dwGroupID
                 << "left out of the history: the logged-in user may not open it";
        return false;
    }
    entry.dwUserID = userId;
    return true;
}

void CFunPageShortcutManager::ShowRefusal(const _tagShortcut_Info& info)
{
    Vyre_MessageBox::Error(
        LANGUAGE_SRC_GetResourceString("IDCS_NO_PERMISSION_S").arg(info.strCaption));
}

void CFunPageShortcutManager::Execute(_tagShortcut_Info& info, unsigned int nodeId,
                                      _tagFunc_Page_Jump_Param param)
{
    param.dwReturnGroup = info.dwGroupID;
    if (!m_History.empty()) {
        TrimHistory();
        // Must come before the push: it looks for the group's newest entry and would otherwise
        // find the new one and erase it.
        HideGroupCurrItem(info.dwGroupID, info.dwCmdID);
    }
    _tagHistory entry;
    entry.dwCmdID = info.dwCmdID;
    entry.dwGroupID = info.dwGroupID;
    entry.dwNodeID = nodeId;
    entry.param = param;
    // Only the recorded copy is marked as a replay; the page opened now gets the parameter without
    // this change.
    entry.param.dwReplay = 1;
    entry.dwUserID = CurrentUserID();
    m_History.push_back(entry);
    CExeShortcutCmdObject* obj = info.pCmdObject;
    obj->ExecutCmd(nodeId, param);
    obj->Show();
}

void CFunPageShortcutManager::ExecuteShortcut(unsigned int cmdId, unsigned int nodeId,
                                              _tagFunc_Page_Jump_Param param)
{
    // Copies: opening a page may register or remove others.
    std::list<_tagShortcut_Info> matches;
    for (const _tagShortcut_Info& info : m_ShortcutList)
        if (info.dwCmdID == cmdId)
            matches.push_back(info);
    for (_tagShortcut_Info& info : matches) {
        QV_ASSERT(info.pCmdObject);
        if (!info.pCmdObject || !IsStillRegistered(info))
            continue;
        // All registrations of a command share one mask: a refusal holds for each of them.
        if (!MayOpen(info, nodeId, true)) {
            ShowRefusal(info);
            return;
        }
        Execute(info, nodeId, param);
    }
}

void CFunPageShortcutManager::ExecuteShortcut(unsigned int cmdId, unsigned int group,
                                              unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    std::list<_tagShortcut_Info> matches;
    for (const _tagShortcut_Info& info : m_ShortcutList)
        if (info.dwCmdID == cmdId && info.dwGroupID == group && info.pCmdObject)
            matches.push_back(info);
    for (_tagShortcut_Info& info : matches) {
        if (!IsStillRegistered(info))
            continue;
        // The mask is left out here, so replays through this form do not repeat the check that
        // MayReplay has made.
        if (!MayOpen(info, nodeId, false)) {
            ShowRefusal(info);
            return;
        }
        Execute(info, nodeId, param);
    }
}

void CFunPageShortcutManager::ExecuteDefaultPage(unsigned int group)
{
    for (_tagShortcut_Info& info : m_ShortcutList) {
        if (info.dwGroupID != group || !info.bDefaultPage || !info.pCmdObject)
            continue;
        TrimHistory();
        _tagHistory entry;
        entry.dwCmdID = info.dwCmdID;
        entry.dwGroupID = group;
        entry.dwNodeID = 0;
        entry.dwUserID = CurrentUserID();
        m_History.push_back(entry);
        CExeShortcutCmdObject* obj = info.pCmdObject;
        obj->ExecutCmd(0, _tagFunc_Page_Jump_Param());
        obj->Show();
        // Returning at once matters: the loop walks the live list, which the opened page may have
        // changed.
        return;
    }
}

void CFunPageShortcutManager::ExecuteShortcut(unsigned int group)
{
    for (auto it = m_History.end(); it != m_History.begin();) {
        --it;
        if (it->dwGroupID != group)
            continue;
        if (!MayReplay(*it)) {
            // The group's page before it becomes its current page.
            it = m_History.erase(it);
            continue;
        }
        // A copy is needed because Execute, through HideGroupCurrItem, erases this very entry
        // before it adds the new one.
        const _tagHistory entry = *it;
        ExecuteShortcut(entry.dwCmdID, entry.dwGroupID, entry.dwNodeID, entry.param);
        return;
    }
    ExecuteDefaultPage(group);
}

bool CFunPageShortcutManager::RollbackGroup(unsigned int group)
{
    if (m_History.size() < 2)
        return false;
    // Counts the group's entries handled: 1 once the current page is removed, 2 once an earlier
    // one is found. With A and C of this group and B of another, in the order A, B, C, C is hidden
    // and erased, B is skipped and A is shown. Without A the count stays at 1 and the default
    // pages are opened below.
    int seen = 0;
    for (auto it = m_History.end(); it != m_History.begin();) {
        --it;
        if (it->dwGroupID != group)
            continue;
        _tagShortcut_Info* info = FindRegistration(it->dwCmdID, group);
        if (seen == 0) {
            ++seen;
            if (info && info->pCmdObject)
                info->pCmdObject->Hide();
            it = m_History.erase(it);
            continue;
        }
        if (!MayReplay(*it)) {
            it = m_History.erase(it);
            continue;
        }
        ++seen;
        if (info && info->pCmdObject)
            info->pCmdObject->Show();
        break;
    }
    if (seen == 1) {
        std::list<_tagShortcut_Info> defaults;
        for (const _tagShortcut_Info& info : m_ShortcutList)
            if (info.dwGroupID == group && info.bDefaultPage && info.pCmdObject)
                defaults.push_back(info);
        for (_tagShortcut_Info& info : defaults) {
            if (!IsStillRegistered(info))
                continue;
            // Unlike ExecuteDefaultPage, this adds no history entry.
            info.pCmdObject->ExecutCmd(0, _tagFunc_Page_Jump_Param());
            info.pCmdObject->Show();
        }
    }

    // A group without a view (its view went, or a panel outside the views) has nothing to
    // bring forward.
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    CViewElement* view = manager->GetViewContentByID(group);
    if (!view || view->IsFloatingMode() || !view->IsTabbedMode())
        return true;
    // When the newest entry belongs to another tabbed view whose tab is behind, that view comes
    // back to the front with its page.
    for (auto it = m_History.end(); it != m_History.begin();) {
        --it;
        // An entry of this group met first means that its own view stays in front. Entries of
        // minimized views are passed over; a floating view, or one that is gone, ends the search.
        if (it->dwGroupID == group)
            break;
        CViewElement* other = manager->GetViewContentByID(it->dwGroupID);
        if (!other || other->IsFloatingMode())
            break;
        if (other->IsMinView())
            continue;
        if (other->IsHideView()) {
            if (!MayReplay(*it)) {
                m_History.erase(it);
                break;
            }
            // Copied for the same reason as in the replay by group: the jump may erase the entry
            // it came from.
            const _tagHistory entry = *it;
            ExecuteShortcut(entry.dwCmdID, entry.dwGroupID, entry.dwNodeID, entry.param);
        }
        break;
    }
    return true;
}

// Hides the group's current page before another opens. If the newest entry is for cmdId itself, it
// is erased and the page stays visible, so reopening moves the entry instead of doubling it: 4, 7
// stays 4, 7 when 7 is opened again. Opening 4 instead hides 7 and gives 4, 7, 4, which keeps 7
// for a rollback. Entries without a usable registration are stepped over.
bool CFunPageShortcutManager::HideGroupCurrItem(unsigned int group, unsigned int cmdId)
{
    for (auto it = m_History.end(); it != m_History.begin();) {
        --it;
        if (it->dwGroupID != group)
            continue;
        if (it->dwCmdID == cmdId) {
            m_History.erase(it);
            return false;
        }
        _tagShortcut_Info* info = FindRegistration(it->dwCmdID, group);
        if (info && info->pCmdObject) {
            info->pCmdObject->Hide();
            return true;
        }
    }
    return false;
}

std::vector<CFunPageShortcutManager::HistoryItem> CFunPageShortcutManager::GetHistory() const
{
    std::vector<HistoryItem> items;
    for (const _tagHistory& entry : m_History)
        items.push_back({entry.dwCmdID, entry.dwGroupID, entry.dwNodeID});
    return items;
}

CFunPageShortcutManager::CShortcutIterator::CShortcutIterator()
{
    // The iterator walks its own copy, so pages may be registered or removed during the walk. The
    // object pointers are copied as they are and do not follow a later removal.
    m_ShortcutInfoList = CFunPageShortcutManager::GetInstance()->m_ShortcutList;
    m_curIterator = m_ShortcutInfoList.begin();
}

CFunPageShortcutManager::CShortcutIterator::CShortcutIterator(unsigned int cmdId)
{
    for (const _tagShortcut_Info& info : CFunPageShortcutManager::GetInstance()->m_ShortcutList)
        if (info.dwCmdID == cmdId)
            m_ShortcutInfoList.push_back(info);
    m_curIterator = m_ShortcutInfoList.begin();
}

// Takes the first registration with the name only, whereas the form by command id collects the
// matches of every group.
CFunPageShortcutManager::CShortcutIterator::CShortcutIterator(const QString& cmdName)
{
    for (const _tagShortcut_Info& info : CFunPageShortcutManager::GetInstance()->m_ShortcutList) {
        if (info.strCmdName == cmdName) {
            m_ShortcutInfoList.push_back(info);
            break;
        }
    }
    m_curIterator = m_ShortcutInfoList.begin();
}

void CFunPageShortcutManager::CShortcutIterator::SetNext()
{
    // Stepping on from the end of the list is undefined, so callers must ask HasItem before each
    // step.
    QV_ASSERT(HasItem());
    ++m_curIterator;
}
