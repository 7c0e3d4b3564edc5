// Device accounts and rights. A save does not send the edited list: it compares it with the
// list of the loaded reply and appends the added, deleted and modified accounts as change
// blocks. Passwords are plain in the records and never logged.
#include "CXmlParse.h"

#include <functional>
#include <limits>
#include <set>
#include <utility>
#include <vector>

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

// Whether two accounts differ in a right: granted or not, or its channel mask where masked says
// the mask counts. A right one account lacks counts as not granted with no channels, so maps of
// different sizes compare without reading past either.
bool RightsDiffer(const _USER_ITEM_INFO_& a, const _USER_ITEM_INFO_& b, const std::function<bool(qint64)>& masked)
{
    std::set<qint64> numbers;
    for (const auto& entry : a.ChRightMap)
        numbers.insert(entry.first);
    for (const auto& entry : b.ChRightMap)
        numbers.insert(entry.first);
    const _USER_ITEM_RIGHT_ none;
    for (qint64 number : numbers) {
        const auto left = a.ChRightMap.find(number);
        const auto right = b.ChRightMap.find(number);
        const _USER_ITEM_RIGHT_& x = left == a.ChRightMap.end() ? none : left->second;
        const _USER_ITEM_RIGHT_& y = right == b.ChRightMap.end() ? none : right->second;
        if (x.right != y.right || (masked(number) && x.chmask != y.chmask))
            return true;
    }
    return false;
}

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

CXmlParse::UserChangesFault CXmlParse::SetUserChanges(const _USER_INFO_& edited, const _USER_INFO_& read)
{
    UserChangesFault fault;
    _USER_INFO_ device;
    GetUserInfo(device);
    QDomElement users = GetDOMElementPtr(QStringLiteral("users"));
    if (users.isNull())
        return fault;

    // Blocks of an earlier save of this document are replaced, not added to.
    for (const char* name : kChangeBlocks) {
        for (QDomElement old = users.firstChildElement(QString::fromLatin1(name)); !old.isNull();
             old = users.firstChildElement(QString::fromLatin1(name)))
            users.removeChild(old);
    }

    // A number another client gave a new account after the page's read is not the page's. The
    // name the page gives it counts too: a rename the device took although its answer was lost.
    auto stillThere = [&](qint64 number, const _USER_ITEM_INFO_& was, const QString& renamed) {
        const auto now = device.users.find(number);
        return now != device.users.end() && (now->second.name == was.name || now->second.name == renamed);
    };
    // The device's account of that name, not one of the page's own as it read them: the page
    // deletes or renames those in the same save.
    auto holder = [&](const QString& name) {
        for (const auto& entry : device.users) {
            const auto mine = read.users.find(entry.first);
            if (entry.second.name == name && (mine == read.users.end() || mine->second.name != name))
                return &entry.second;
        }
        return static_cast<const _USER_ITEM_INFO_*>(nullptr);
    };
    std::vector<std::pair<qint64, const _USER_ITEM_INFO_*>> adds, modifies;
    std::vector<qint64> deletes;
    for (const auto& entry : edited.users) {
        const _USER_ITEM_INFO_& mine = entry.second;
        const auto known = read.users.find(entry.first);
        if (known == read.users.end()) {
            // The page's key of a new account is its own; the device gets a free number. A save
            // the device took although its answer was lost has added it already.
            if (const _USER_ITEM_INFO_* same = holder(mine.name)) {
                if (!HasAccountAsGiven(*same, mine, device)) {
                    fault.reason = UserChangesFault::NAME_TAKEN;
                    fault.name = mine.name;
                    return fault;
                }
                continue;
            }
            adds.emplace_back(0, &mine);
        } else if (IsChangeUserInfo(known->second, mine)) {
            if (!stillThere(entry.first, known->second, mine.name)) {
                fault.reason = UserChangesFault::GONE;
                fault.name = known->second.name;
                return fault;
            }
            const _USER_ITEM_INFO_* named = holder(mine.name);
            if (mine.name != known->second.name && named && named->id != entry.first) {
                fault.reason = UserChangesFault::RENAME_TAKEN;
                fault.name = mine.name;
                return fault;
            }
            modifies.emplace_back(entry.first, &mine);
        }
    }
    for (const auto& entry : read.users)
        if (edited.users.count(entry.first) == 0 && stillThere(entry.first, entry.second, entry.second.name))
            deletes.push_back(entry.first);

    const QDomElement added = AddElement(users, QString::fromLatin1(kChangeBlocks[0]), QString());
    const QDomElement deleted = AddElement(users, QString::fromLatin1(kChangeBlocks[1]), QString());
    const QDomElement modified = AddElement(users, QString::fromLatin1(kChangeBlocks[2]), QString());
    CAccountNumbers numbers(device.users);
    for (const auto& add : adds)
        AddUserItemInfo(added, device, numbers.Take(), *add.second);
    for (const auto& modify : modifies)
        AddUserItemInfo(modified, device, modify.first, *modify.second);
    for (qint64 number : deletes)
        AddAttribute(AddElement(deleted, QStringLiteral("user"), QString()), QStringLiteral("id"),
                     QString::number(number));
    return fault;
}

bool CXmlParse::HasAccountAsGiven(const _USER_ITEM_INFO_& device, const _USER_ITEM_INFO_& page,
                                  const _USER_INFO_& list) const
{
    // What the device does not tell (a password or address it keeps to itself) cannot differ.
    const QString marker = QString::fromLatin1(NODE_NOT_EXIST);
    auto differs = [&](const QString& a, const QString& b) { return a != marker && b != marker && a != b; };
    if (device.name != page.name || device.level != page.level || differs(device.password, page.password) ||
        differs(device.mac, page.mac) || (device.mac != marker && page.mac != marker && device.bind != page.bind))
        return false;
    // A channel mask is sent only for a right given per channel.
    return !RightsDiffer(device, page, [&](qint64 right) { return CheckChRight(list.user_right, right); });
}

bool CXmlParse::IsChangeUserInfo(const _USER_ITEM_INFO_& before, const _USER_ITEM_INFO_& after) const
{
    if (before.name != after.name || before.password != after.password || before.mac != after.mac ||
        before.level != after.level || before.bind != after.bind)
        return true;
    return RightsDiffer(before, after, [](qint64) { return true; });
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
