// Device accounts and rights. A save does not send the edited list: it compares it with the
// list of the loaded reply and appends the added, deleted and modified accounts as change
// blocks. Passwords are plain in the records and never logged.
#include "CXmlParse.h"

#include <limits>
#include <set>

namespace XML_DEVICE_INFO
{

namespace
{

const char* const kChangeBlocks[3] = {"addusers", "deleteusers", "modifyusers"};

// Hands out numbers for new accounts: after the largest number the device uses, and past the
// top of the range the lowest numbers no account has, so no number is ever given twice.
class CAccountNumbers
{
public:
    explicit CAccountNumbers(const std::map<qint64, _USER_ITEM_INFO_>& device)
    {
        for (const auto& entry : device)
            m_setTaken.insert(entry.first);
        if (!device.empty())
            m_nNext = Following(device.rbegin()->first);
    }

    qint64 Take()
    {
        while (m_setTaken.count(m_nNext) != 0)
            m_nNext = Following(m_nNext);
        const qint64 number = m_nNext;
        m_setTaken.insert(number);
        m_nNext = Following(number);
        return number;
    }

private:
    static qint64 Following(qint64 number)
    {
        return number == std::numeric_limits<qint64>::max() ? 0 : number + 1;
    }

    std::set<qint64> m_setTaken;
    qint64 m_nNext = 0;
};

} // namespace

bool CXmlParse::GetUserInfo(_USER_INFO_& info) const
{
    const QDomElement users = GetDOMElementPtr(QStringLiteral("users"));
    if (users.isNull())
        return false;
    info.char_encode = GetAttrValueByAttrName(users, QStringLiteral("char_encode"));
    info.user_max_num = ToInt(GetAttrValueByAttrName(users, QStringLiteral("user_max_num")));
    info.name_max_len = ToInt(GetAttrValueByAttrName(users, QStringLiteral("name_max_len")));
    info.pwd_max_len = ToInt(GetAttrValueByAttrName(users, QStringLiteral("pwd_max_len")));
    GetChildNodeIDValues(users.firstChildElement(QStringLiteral("level_list")), info.level_list);

    // Rights, their channels, accounts and account rights are all read by position.
    const QDomElement rights = users.firstChildElement(QStringLiteral("user_right"));
    for (QDomElement element = rights.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        _RIGHT_ITEM_ right;
        right.id = ToInt(GetAttrValueByAttrName(element, QStringLiteral("id")));
        right.name = GetAttrValueByAttrName(element, QStringLiteral("name"));
        right.ch_right = GetAttrValueByAttrName(element, QStringLiteral("ch_right")) == QLatin1String("yes");
        for (QDomElement channel = element.firstChildElement(); !channel.isNull(); channel = channel.nextSiblingElement())
            right.channels.insert(std::make_pair(ToInt64(GetAttrValueByAttrName(channel, QStringLiteral("id"))),
                                                 GetNodeText(channel) == QLatin1String("yes")));
        info.user_right.push_back(right);
    }

    const QDomElement list = users.firstChildElement(QStringLiteral("userlist"));
    if (list.isNull())
        return false;
    for (QDomElement account = list.firstChildElement(); !account.isNull(); account = account.nextSiblingElement()) {
        _USER_ITEM_INFO_ user;
        user.id = ToInt64(GetAttrValueByAttrName(account, QStringLiteral("id")));
        user.name = GetNodeTextEx(account.firstChildElement(QStringLiteral("name")));
        user.password = GetNodeTextEx(account.firstChildElement(QStringLiteral("password")));
        const QDomElement mac = account.firstChildElement(QStringLiteral("mac"));
        user.mac = GetNodeText(mac);
        user.bind = GetAttrValueByAttrName(mac, QStringLiteral("bind")) == QLatin1String("yes");
        user.level = ToInt(ChildText(account, QStringLiteral("level")));
        const QDomElement granted = account.firstChildElement(QStringLiteral("right"));
        for (QDomElement item = granted.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
            _USER_ITEM_RIGHT_ right;
            right.right = GetNodeText(item) == QLatin1String("yes");
            right.id = ToInt64(GetAttrValueByAttrName(item, QStringLiteral("id")));
            right.chmask = ToUInt64(GetAttrValueByAttrName(item, QStringLiteral("chmask")));
            user.ChRightMap.insert(std::make_pair(right.id, right));
        }
        info.users.insert(std::make_pair(user.id, user)); // the first of equal numbers wins
    }
    return true;
}

void CXmlParse::SetUserInfo(const _USER_INFO_& info)
{
    _USER_INFO_ device;
    GetUserInfo(device);
    SetUserChanges(info, device);
}

void CXmlParse::SetUserChanges(const _USER_INFO_& edited, const _USER_INFO_& read)
{
    _USER_INFO_ device;
    GetUserInfo(device);
    QDomElement users = GetDOMElementPtr(QStringLiteral("users"));
    if (users.isNull())
        return;

    // Blocks of an earlier save of this document are replaced, not added to.
    for (const char* name : kChangeBlocks) {
        for (QDomElement old = users.firstChildElement(QString::fromLatin1(name)); !old.isNull();
             old = users.firstChildElement(QString::fromLatin1(name)))
            users.removeChild(old);
    }
    const QDomElement added = AddElement(users, QString::fromLatin1(kChangeBlocks[0]), QString());
    const QDomElement deleted = AddElement(users, QString::fromLatin1(kChangeBlocks[1]), QString());
    const QDomElement modified = AddElement(users, QString::fromLatin1(kChangeBlocks[2]), QString());

    // An account is the page's own or the device's by the list the page started from; the
    // numbers of new ones come from the device's list as it is now.
    CAccountNumbers numbers(device.users);
    for (const auto& entry : edited.users) {
        const auto known = read.users.find(entry.first);
        if (known == read.users.end()) {
            // The page's key of a new account is its own; the device gets a free number.
            AddUserItemInfo(added, device, numbers.Take(), entry.second);
        } else if (device.users.count(entry.first) != 0 && IsChangeUserInfo(known->second, entry.second)) {
            AddUserItemInfo(modified, device, entry.first, entry.second);
        }
    }
    for (const auto& entry : read.users)
        if (edited.users.count(entry.first) == 0 && device.users.count(entry.first) != 0)
            AddAttribute(AddElement(deleted, QStringLiteral("user"), QString()), QStringLiteral("id"),
                         QString::number(entry.first));
}

bool CXmlParse::IsChangeUserInfo(const _USER_ITEM_INFO_& before, const _USER_ITEM_INFO_& after) const
{
    if (before.name != after.name || before.password != after.password || before.mac != after.mac ||
        before.level != after.level || before.bind != after.bind)
        return true;
    // A right one map lacks counts as not granted with no channels, so maps of different
    // sizes compare without reading past either.
    std::set<qint64> numbers;
    for (const auto& entry : before.ChRightMap)
        numbers.insert(entry.first);
    for (const auto& entry : after.ChRightMap)
        numbers.insert(entry.first);
    const _USER_ITEM_RIGHT_ none;
    for (qint64 number : numbers) {
        const auto was = before.ChRightMap.find(number);
        const auto now = after.ChRightMap.find(number);
        const _USER_ITEM_RIGHT_& a = was == before.ChRightMap.end() ? none : was->second;
        const _USER_ITEM_RIGHT_& b = now == after.ChRightMap.end() ? none : now->second;
        if (a.right != b.right || a.chmask != b.chmask)
            return true;
    }
    return false;
}

void CXmlParse::AddUserItemInfo(QDomElement parent, const _USER_INFO_& device, qint64 number,
                                const _USER_ITEM_INFO_& user)
{
    QDomElement element = AddElement(parent, QStringLiteral("user"), QString());
    if (element.isNull())
        return;
    AddAttribute(element, QStringLiteral("id"), QString::number(number));
    // A text the reply lacked is left out rather than sent as the marker: a password of
    // "node is not exist !" would otherwise be set on the account.
    const QString marker = QString::fromLatin1(NODE_NOT_EXIST);
    if (user.name != marker)
        AddElement(element, QStringLiteral("name"), QStringToSBase64Coder(user.name));
    if (user.password != marker)
        AddElement(element, QStringLiteral("password"), QStringToSBase64Coder(user.password));
    AddElement(element, QStringLiteral("level"), QString::number(user.level));
    if (user.mac != marker)
        AddAttribute(AddElement(element, QStringLiteral("mac"), user.mac), QStringLiteral("bind"), YesNo(user.bind));

    const QDomElement rights = AddElement(element, QStringLiteral("right"), QString());
    for (const auto& entry : user.ChRightMap) {
        const _USER_ITEM_RIGHT_& right = entry.second;
        QDomElement item = AddElement(rights, QStringLiteral("item"), YesNo(right.right));
        AddAttribute(item, QStringLiteral("id"), QString::number(right.id));
        if (CheckChRight(device.user_right, entry.first))
            AddAttribute(item, QStringLiteral("chmask"), QString::number(right.chmask));
    }
}

bool CXmlParse::CheckChRight(const std::list<_RIGHT_ITEM_>& rights, qint64 id) const
{
    // The first right of that number decides.
    for (const _RIGHT_ITEM_& right : rights) {
        if (right.id == id)
            return right.ch_right;
    }
    return false;
}

} // namespace XML_DEVICE_INFO
