#include "CFunPageShortcutManager.h"

#include "CExeShortcutCmdObject.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "user/CAppBasicConfig.h"
#include "widgets/Vyre_MessageBox.h"

#include "CUserIterator.h"
#include "CUserNode.h"
#include "Lexa.h"
#include "QvAssert.h"

CFunPageShortcutManager::CFunPageShortcutManager() {}
CFunPageShortcutManager::~CFunPageShortcutManager() {}

bool CFunPageShortcutManager::RegisterShortcut(unsigned int cmdId, QString cmdName,
                                               QString caption, CExeShortcutCmdObject* obj,
                                               const unsigned long long& mask, unsigned int group)
{
    m_ShortcutRightMap.emplace(cmdId, mask);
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
    info->bDefaultPage = true;
    return true;
}

bool CFunPageShortcutManager::UnRegisterShortcut(unsigned int cmdId, unsigned int group,
                                                 CExeShortcutCmdObject*& obj)
{
    for (auto it = m_ShortcutList.begin(); it != m_ShortcutList.end(); ++it) {
        if (it->dwCmdID != cmdId || it->dwGroupID != group)
            continue;
        obj = it->pCmdObject;
        m_ShortcutList.erase(it);
        // The mask stays while another view still registers the command.
        bool stillRegistered = false;
        for (const _tagShortcut_Info& other : m_ShortcutList)
            stillRegistered = stillRegistered || other.dwCmdID == cmdId;
        if (!stillRegistered)
            m_ShortcutRightMap.erase(cmdId);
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

void CFunPageShortcutManager::TrimHistory()
{
    while (m_History.size() > HISTORY_CAP)
        m_History.pop_front();
}

void CFunPageShortcutManager::Execute(_tagShortcut_Info& info, unsigned int nodeId,
                                      _tagFunc_Page_Jump_Param param)
{
    param.dwReturnGroup = info.dwGroupID;
    if (!m_History.empty()) {
        TrimHistory();
        HideGroupCurrItem(info.dwGroupID, info.dwCmdID);
    }
    _tagHistory entry;
    entry.dwCmdID = info.dwCmdID;
    entry.dwGroupID = info.dwGroupID;
    entry.dwNodeID = nodeId;
    entry.param = param;
    entry.param.dwReplay = 1;
    m_History.push_back(entry);
    CExeShortcutCmdObject* obj = info.pCmdObject;
    obj->ExecutCmd(nodeId, param);
    obj->Show();
}

void CFunPageShortcutManager::ExecuteShortcut(unsigned int cmdId, unsigned int nodeId,
                                              _tagFunc_Page_Jump_Param param)
{
    // A copy: opening a page may register or remove others.
    std::list<_tagShortcut_Info> matches;
    for (const _tagShortcut_Info& info : m_ShortcutList)
        if (info.dwCmdID == cmdId)
            matches.push_back(info);
    for (_tagShortcut_Info& info : matches) {
        QV_ASSERT(info.pCmdObject);
        if (!info.pCmdObject)
            continue;
        if (!HasRightToJump(cmdId)) {
            Vyre_MessageBox::Error(
                LANGUAGE_SRC_GetResourceString("IDCS_NO_PERMISSION_S").arg(info.strCaption));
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
    for (_tagShortcut_Info& info : matches)
        Execute(info, nodeId, param);
}

void CFunPageShortcutManager::ExecuteShortcut(unsigned int group)
{
    for (auto it = m_History.rbegin(); it != m_History.rend(); ++it) {
        if (it->dwGroupID != group)
            continue;
        const _tagHistory entry = *it;
        ExecuteShortcut(entry.dwCmdID, entry.dwGroupID, entry.dwNodeID, entry.param);
        return;
    }
    for (_tagShortcut_Info& info : m_ShortcutList) {
        if (info.dwGroupID != group || !info.bDefaultPage || !info.pCmdObject)
            continue;
        TrimHistory();
        _tagHistory entry;
        entry.dwCmdID = info.dwCmdID;
        entry.dwGroupID = group;
        entry.dwNodeID = 0;
        m_History.push_back(entry);
        CExeShortcutCmdObject* obj = info.pCmdObject;
        obj->ExecutCmd(0, _tagFunc_Page_Jump_Param());
        obj->Show();
        return;
    }
}

bool CFunPageShortcutManager::RollbackGroup(unsigned int group)
{
    if (m_History.size() < 2)
        return false;
    int seen = 0;
    for (auto it = m_History.end(); it != m_History.begin();) {
        --it;
        if (it->dwGroupID != group)
            continue;
        ++seen;
        _tagShortcut_Info* info = FindRegistration(it->dwCmdID, group);
        if (seen == 1) {
            if (info && info->pCmdObject)
                info->pCmdObject->Hide();
            it = m_History.erase(it);
        } else {
            if (info && info->pCmdObject)
                info->pCmdObject->Show();
            break;
        }
    }
    if (seen == 1) {
        for (_tagShortcut_Info& info : m_ShortcutList) {
            if (info.dwGroupID == group && info.bDefaultPage && info.pCmdObject) {
                info.pCmdObject->ExecutCmd(0, _tagFunc_Page_Jump_Param());
                info.pCmdObject->Show();
            }
        }
    }

    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    CViewElement* view = manager->GetViewContentByID(group);
    if (!view || view->IsFloatingMode() || !view->IsTabbedMode())
        return true;
    for (auto it = m_History.rbegin(); it != m_History.rend(); ++it) {
        if (it->dwGroupID == group)
            break;
        CViewElement* other = manager->GetViewContentByID(it->dwGroupID);
        if (!other || other->IsFloatingMode())
            break;
        if (other->IsMinView())
            continue;
        if (other->IsHideView()) {
            const _tagHistory entry = *it;
            ExecuteShortcut(entry.dwCmdID, entry.dwGroupID, entry.dwNodeID, entry.param);
        }
        break;
    }
    return true;
}

bool CFunPageShortcutManager::HasRightToJump(unsigned int cmdId)
{
    auto mask = m_ShortcutRightMap.find(cmdId);
    if (mask == m_ShortcutRightMap.end())
        return false;
    const unsigned int userId = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
    CUserIterator users(userId);
    CUserNode* user = users.GetNext();
    return user && user->CheckNodeRight(userId, mask->second);
}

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

CFunPageShortcutManager::CShortcutIterator::CShortcutIterator()
{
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
    QV_ASSERT(HasItem());
    ++m_curIterator;
}
