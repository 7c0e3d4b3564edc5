// Device accounts and rights, and the change blocks a save appends.
#include "DeviceXmlTestSupport.h"

#include <functional>
#include <limits>

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{

// A vector keeps order and repeats, so a comparison also catches an account sent twice or in the
// wrong place. The 64-bit type covers the largest account number used below.
typedef std::vector<qint64> Ids;

// Account numbers listed below one change block, in document order.
Ids BlockIds(const CXmlParse& doc, const char* block)
{
    Ids ids;
    // Missing elements come back as null elements, whose children are null too, so a missing block
    // gives the same empty list as an empty one. BlockCount tells the two apart. An id that is
    // missing or no number reads as 0.
    const QDomElement users = doc.GetDOMElementPtr(QStringLiteral("users"));
    for (QDomElement user = users.firstChildElement(QString::fromLatin1(block)).firstChildElement(); !user.isNull();
         user = user.nextSiblingElement())
        ids.push_back(user.attribute(QStringLiteral("id")).toLongLong());
    return ids;
}

// Counts the blocks of one name directly below users. A save that is repeated must replace its
// blocks, so the expected count is 1 and not 2.
int BlockCount(const CXmlParse& doc, const char* block)
{
    int count = 0;
    const QDomElement users = doc.GetDOMElementPtr(QStringLiteral("users"));
    for (QDomElement e = users.firstChildElement(QString::fromLatin1(block)); !e.isNull();
         e = e.nextSiblingElement(QString::fromLatin1(block)))
        ++count;
    return count;
}

// Gives the first entry of the block with this number, or a null element if there is none; callers
// check isNull before they look inside.
QDomElement BlockUser(const CXmlParse& doc, const char* block, qint64 id)
{
    const QDomElement users = doc.GetDOMElementPtr(QStringLiteral("users"));
    for (QDomElement user = users.firstChildElement(QString::fromLatin1(block)).firstChildElement(); !user.isNull();
         user = user.nextSiblingElement()) {
        if (user.attribute(QStringLiteral("id")).toLongLong() == id)
            return user;
    }
    return QDomElement();
}

// Everything but the name is fixed, so two accounts made with the same name are equal in content.
// The cases where the device already holds the page's new account depend on that. The id is left
// alone, since the save numbers new accounts itself.
_USER_ITEM_INFO_ NewAccount(const QString& name)
{
    _USER_ITEM_INFO_ user;
    user.name = name;
    user.password = QStringLiteral("g4st");
    user.mac = QStringLiteral("00:00:00:00:00:00");
    user.level = 2;
    // All four rights are recorded, the refused ones too. Right 1 is the one granted, with mask 1,
    // which the change test below uses to tell a missing granted right from a missing refused one.
    for (qint64 right = 0; right < 4; ++right) {
        _USER_ITEM_RIGHT_ granted;
        granted.id = right;
        granted.right = right == 1;
        granted.chmask = right == 1 ? 1 : 0;
        user.ChRightMap[right] = granted;
    }
    return user;
}

} // namespace

TEST(DeviceUserTest, AccountsAndRightsRead)
{
    auto doc = LoadFixture(QStringLiteral("queryUserList.xml"));
    _USER_INFO_ info;
    ASSERT_TRUE(doc->GetUserInfo(info));
    EXPECT_EQ(16, info.user_max_num);
    EXPECT_EQ(16, info.pwd_max_len);
    EXPECT_EQ(QStringLiteral("UTF-8"), info.char_encode);
    EXPECT_EQ((Options{{0, "admin"}, {1, "advance"}, {2, "normal"}}), ToOptions(info.level_list));
    ASSERT_EQ(4u, info.user_right.size()); // the comment is no right
    // The rights keep the order of the reply, so the second entry is the one with id 1.
    const _RIGHT_ITEM_& playback = *std::next(info.user_right.begin());
    EXPECT_EQ(1, playback.id);
    EXPECT_EQ(QStringLiteral("playback"), playback.name);
    EXPECT_TRUE(playback.ch_right);
    EXPECT_EQ((std::map<qint64, bool>{{0, true}, {1, true}, {2, false}, {3, false}}), playback.channels);
    EXPECT_FALSE(info.user_right.front().ch_right);
    // The answer follows the right's own per-channel flag: yes for id 2 and no for id 3. An id
    // that is not in the list, such as 9, counts as not per channel.
    EXPECT_TRUE(doc->CheckChRight(info.user_right, 2));
    EXPECT_FALSE(doc->CheckChRight(info.user_right, 3));
    EXPECT_FALSE(doc->CheckChRight(info.user_right, 9));

    Ids numbers;
    for (const auto& entry : info.users)
        numbers.push_back(entry.first);
    // The map sorts by number. The gap between 1 and 4 matters to later cases: new accounts are
    // numbered from 5, after the largest, and do not fill 2 or 3.
    ASSERT_EQ((Ids{0, 1, 4}), numbers);
    const _USER_ITEM_INFO_& porter = info.users.at(1);
    EXPECT_EQ(1, porter.id);
    EXPECT_EQ(QStringLiteral("Pf\u00f6rtner"), porter.name);
    EXPECT_EQ(QStringLiteral("Tor2#pw"), porter.password);
    EXPECT_EQ(QStringLiteral("00:1a:2b:3c:4d:5e"), porter.mac);
    EXPECT_TRUE(porter.bind);
    EXPECT_EQ(2, porter.level);
    ASSERT_EQ(4u, porter.ChRightMap.size());
    EXPECT_TRUE(porter.ChRightMap.at(1).right);
    EXPECT_EQ(3u, porter.ChRightMap.at(1).chmask);
    EXPECT_FALSE(porter.ChRightMap.at(0).right);
    EXPECT_EQ(0u, porter.ChRightMap.at(0).chmask);
}

TEST(DeviceUserTest, SaveRequestOfAddedDeletedAndModifiedAccounts)
{
    auto doc = LoadFixture(QStringLiteral("queryUserList.xml"));
    _USER_INFO_ edit;
    ASSERT_TRUE(doc->GetUserInfo(edit));
    // One change of each kind: account 1 is modified, account 4 deleted, and a new one added under
    // key 7.
    edit.users.at(1).password = QStringLiteral("Neu#pw1");
    edit.users.erase(4);
    edit.users[7] = NewAccount(QStringLiteral("gast"));
    // A copy taken before the save, to show afterwards that SetUserInfo worked on its own data and
    // left the edited record as it was.
    const _USER_INFO_ kept = edit;

    doc->SetUserInfo(edit);
    doc->SetUrl(QStringLiteral("editUser"));
    EXPECT_TRUE(SameTree(Reparse(*doc)->GetXml(), QStringLiteral("requests/editUser_accounts.xml")));
    EXPECT_EQ(kept.users.size(), edit.users.size()); // the page's record is not emptied

    // Saving the same edit again sends it once; a changed edit replaces the blocks.
    doc->SetUserInfo(edit);
    EXPECT_TRUE(SameTree(Reparse(*doc)->GetXml(), QStringLiteral("requests/editUser_accounts.xml")));
    // Taking the new account out of the edit again means the earlier addusers entry has to
    // disappear from the document.
    edit.users.erase(7);
    doc->SetUserInfo(edit);
    // All three blocks must be present once, even the one that has become empty. The id lists
    // below could not show this, as they are empty for a missing block too.
    for (const char* block : {"addusers", "deleteusers", "modifyusers"})
        EXPECT_EQ(1, BlockCount(*doc, block)) << block;
    EXPECT_EQ(Ids{}, BlockIds(*doc, "addusers"));
    EXPECT_EQ(Ids{4}, BlockIds(*doc, "deleteusers"));
    EXPECT_EQ(Ids{1}, BlockIds(*doc, "modifyusers"));
}

TEST(DeviceUserTest, AccountDiffCases)
{
    const QByteArray threeAccounts = ReadFixture(QStringLiteral("queryUserList.xml"));
    // Right 0 is not per channel and right 1 is, which the account texts and the mask case below
    // build on.
    const QByteArray rights = "<user_right><item id=\"0\" name=\"setup\" ch_right=\"no\"/>"
                              "<item id=\"1\" name=\"playback\" ch_right=\"yes\"/></user_right>";
    // Builds one list entry in the reply's form: the name is Base64 coded, right 0 is refused, and
    // right 1 is granted with mask 1. Nothing stops a number from being used twice, which the
    // duplicate case needs.
    const auto account = [](qint64 id, const char* name) {
        return "<item id=\"" + QByteArray::number(id) + "\"><name>" +
               CXmlParse::QStringToSBase64Coder(QString::fromLatin1(name)).toLatin1() +
               "</name><level>1</level><right><item id=\"0\">no</item><item id=\"1\" chmask=\"1\">yes</item></right></item>";
    };
    // There is no number above this one, so counting on from the largest account would overflow.
    const qint64 top = std::numeric_limits<qint64>::max();

    struct Case {
        const char* name;
        QByteArray reply;
        std::function<void(_USER_INFO_&)> edit;
        Ids added, deleted, modified;
    };
    // The keys of an edit decide the kind of change. A key that the reply also uses is compared
    // with that account, any other key is a new account, and a reply number without a key is a
    // deletion. The mask case shows that a mask counts as a change even on a right that is not per
    // channel.
    const Case cases[] = {
        {"unchanged", threeAccounts, [](_USER_INFO_&) {}, {}, {}, {}},
        {"a new key that the reply uses is a modification", threeAccounts,
         [](_USER_INFO_& e) { e.users[4] = NewAccount(QStringLiteral("ersatz")); }, {}, {}, {4}},
        {"every account deleted", threeAccounts, [](_USER_INFO_& e) { e.users.clear(); }, {}, {0, 1, 4}, {}},
        {"new accounts numbered after the largest", threeAccounts,
         [](_USER_INFO_& e) {
             // The largest number in the reply is 4, so the two accounts go out as 5 and 6, and
             // their keys 100 and 50 are not sent.
             e.users[100] = NewAccount(QStringLiteral("b"));
             e.users[50] = NewAccount(QStringLiteral("a"));
         },
         {5, 6}, {}, {}},
        {"no accounts: numbered from 0 in key order", "<users>" + rights + "<userlist/></users>",
         [](_USER_INFO_& e) {
             // The keys 9, 3 and 5 are replaced by 0, 1 and 2, since there is no account to count
             // on from.
             e.users[9] = NewAccount(QStringLiteral("c"));
             e.users[3] = NewAccount(QStringLiteral("a"));
             e.users[5] = NewAccount(QStringLiteral("b"));
         },
         {0, 1, 2}, {}, {}},
        {"no userlist: every account is new", "<users>" + rights + "</users>",
         [](_USER_INFO_& e) { e.users[1] = NewAccount(QStringLiteral("a")); }, {0}, {}, {}},
        {"duplicate numbers: only the first is the device's", "<users>" + rights + "<userlist>" + account(2, "first") +
             account(2, "second") + "</userlist></users>",
         [](_USER_INFO_& e) { e.users.at(2).level = 0; }, {}, {}, {2}},
        {"mask change of a right that is not per channel", "<users>" + rights + "<userlist>" + account(0, "a") +
             "</userlist></users>",
         [](_USER_INFO_& e) { e.users.at(0).ChRightMap.at(0).chmask = 6; }, {}, {}, {0}},
        {"largest number in use: the lowest free ones are taken", "<users>" + rights + "<userlist>" + account(top, "t") +
             account(0, "z") + "</userlist></users>",
         [](_USER_INFO_& e) {
             // Numbers 0 and the largest possible one are taken, so the search for free numbers
             // starts from the bottom and finds 1 and 2.
             e.users[-1] = NewAccount(QStringLiteral("x"));
             e.users[-2] = NewAccount(QStringLiteral("y"));
         },
         {1, 2}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXmlParse doc;
        // The fixture is a complete document with an XML declaration, while the texts built above
        // are bare bodies that still need a root element.
        ASSERT_TRUE(doc.LoadXml(c.reply.startsWith("<?xml") ? c.reply : "<device_config_info>" + c.reply + "</device_config_info>"));
        _USER_INFO_ edit;
        // The result is not asserted, because a reply without a userlist makes the getter return
        // false and the save still has to work from that record.
        doc.GetUserInfo(edit);
        c.edit(edit);
        doc.SetUserInfo(edit);
        auto fresh = Reparse(doc);
        EXPECT_EQ(c.added, BlockIds(*fresh, "addusers"));
        EXPECT_EQ(c.deleted, BlockIds(*fresh, "deleteusers"));
        EXPECT_EQ(c.modified, BlockIds(*fresh, "modifyusers"));
        // The loaded lists go out as they came.
        _USER_INFO_ device, again;
        // The change blocks stand beside the loaded userlist, so reading the saved document again
        // must give as many accounts before and after printing.
        doc.GetUserInfo(device);
        fresh->GetUserInfo(again);
        EXPECT_EQ(device.users.size(), again.users.size());
    }
}

// The page's changes counted against the list it read, written into a later list of the
// device's: what another client added, changed or deleted meanwhile stays so, and a new account
// of the page takes a number the later list leaves free.
TEST(DeviceUserTest, ChangesAgainstTheListReadGoIntoALaterList)
{
    typedef CXmlParse::UserChangesFault Fault;
    // Cases that name no fault rely on the defaults and so expect NONE and an empty name. The
    // three id lists describe what may be written to the later list.
    struct Case {
        const char* name;
        std::function<void(_USER_INFO_&)> page;   // the page's edit of the accounts it read
        std::function<void(_USER_INFO_&)> device; // another client's, after the page's read
        Ids added, deleted, modified;
        Fault::Reason fault = Fault::NONE;
        const char* faultName = "";
    };
    const Case cases[] = {
        {"nothing changed anywhere", [](_USER_INFO_&) {}, [](_USER_INFO_&) {}, {}, {}, {}},
        {"an account the device added meanwhile takes no new one's number",
         [](_USER_INFO_& e) { e.users[5] = NewAccount(QStringLiteral("gast")); },
         [](_USER_INFO_& d) { d.users[5] = NewAccount(QStringLiteral("other")); }, {6}, {}, {}},
        {"an account the device added meanwhile is not deleted", [](_USER_INFO_& e) { e.users.erase(4); },
         [](_USER_INFO_& d) { d.users[5] = NewAccount(QStringLiteral("other")); }, {}, {4}, {}},
        {"an account changed elsewhere and not here is not sent",
         [](_USER_INFO_&) {}, [](_USER_INFO_& d) { d.users.at(1).level = 0; }, {}, {}, {}},
        {"an account deleted elsewhere is not deleted again", [](_USER_INFO_& e) { e.users.erase(4); },
         [](_USER_INFO_& d) { d.users.erase(4); }, {}, {}, {}},
        // Fixed: the change was dropped without a word and the save reported as done.
        {"a change of an account deleted elsewhere is a fault, and nothing is written",
         [](_USER_INFO_& e) {
             // Two edits, of which just the first conflicts with the device. The deletion of
             // account 4 would be possible alone, but the expected lists are empty: one fault
             // holds back the whole save.
             e.users.at(1).level = 0;
             e.users.erase(4);
         },
         [](_USER_INFO_& d) { d.users.erase(1); }, {}, {}, {}, Fault::GONE, "Pf\xc3\xb6rtner"},
        // Fixed: accounts were told by number alone, so the page's delete or change of its old
        // account 4 hit the account another client had given the number since.
        {"a number given to another account meanwhile is neither deleted nor changed",
         [](_USER_INFO_& e) { e.users.erase(4); },
         [](_USER_INFO_& d) { d.users.at(4) = NewAccount(QStringLiteral("clerk")); }, {}, {}, {}},
        {"a change of an account whose number another has now is a fault",
         [](_USER_INFO_& e) { e.users.at(4).level = 0; },
         [](_USER_INFO_& d) { d.users.at(4) = NewAccount(QStringLiteral("clerk")); }, {}, {}, {}, Fault::GONE, "nacht"},
        // Fixed: a save the device took whose answer was lost, saved again, added it twice.
        {"a new account the device holds already as the page gives it is not added again",
         [](_USER_INFO_& e) { e.users[9] = NewAccount(QStringLiteral("gast")); },
         [](_USER_INFO_& d) { d.users[5] = NewAccount(QStringLiteral("gast")); }, {}, {}, {}},
        {"a new account whose name the device holds for another is a fault",
         [](_USER_INFO_& e) { e.users[9] = NewAccount(QStringLiteral("gast")); },
         [](_USER_INFO_& d) {
             // Same name but another password, so the device's account is not the page's own from
             // an earlier save and the name counts as taken.
             d.users[5] = NewAccount(QStringLiteral("gast"));
             d.users[5].password = QStringLiteral("other");
         },
         {}, {}, {}, Fault::NAME_TAKEN, "gast"},
        {"a rename to a name another account holds now is a fault",
         [](_USER_INFO_& e) { e.users.at(4).name = QStringLiteral("gast"); },
         [](_USER_INFO_& d) { d.users[5] = NewAccount(QStringLiteral("gast")); }, {}, {}, {}, Fault::RENAME_TAKEN,
         "gast"},
        {"an account changed here is sent whole", [](_USER_INFO_& e) { e.users.at(1).password = QStringLiteral("x"); },
         [](_USER_INFO_& d) { d.users.at(4).level = 0; }, {}, {}, {1}},
        // Fixed: the device's copy of an account the page deleted or renamed in the same save was
        // taken for a new account of that name: as given, the add was left out and the account
        // gone; otherwise the save was refused.
        {"an account deleted and one of its name added as it was: both go",
         [](_USER_INFO_& e) {
             // The copy must be made before the erase, because at(4) throws once the key is gone.
             // The device still lists 4, so the new account gets 5 and the deletion goes out under
             // 4.
             e.users[9] = e.users.at(4);
             e.users.erase(4);
         },
         [](_USER_INFO_&) {}, {5}, {4}, {}},
        {"an account deleted and another of its name added: both go",
         [](_USER_INFO_& e) {
             // Account 4 is named nacht in the reply. Its deletion in the same save frees the
             // name, so this is no clash although the device still holds it.
             e.users.erase(4);
             e.users[9] = NewAccount(QStringLiteral("nacht"));
         },
         [](_USER_INFO_&) {}, {5}, {4}, {}},
        {"an account renamed and a new one given its old name: both go",
         [](_USER_INFO_& e) {
             // The rename frees the old name just as a deletion does, so account 4 goes out as
             // modified and the new one as 5.
             e.users.at(4).name = QStringLiteral("tag");
             e.users[9] = NewAccount(QStringLiteral("nacht"));
         },
         [](_USER_INFO_&) {}, {5}, {}, {4}},
        {"an account renamed to the name of one deleted in the same save",
         [](_USER_INFO_& e) {
             // The name moves from the deleted account 4 to account 1 within one save, so it must
             // not be reported as taken.
             e.users.erase(4);
             e.users.at(1).name = QStringLiteral("nacht");
         },
         [](_USER_INFO_&) {}, {}, {4}, {1}},
        {"a new account whose name another client gave an account the page read is a fault",
         [](_USER_INFO_& e) { e.users[9] = NewAccount(QStringLiteral("gast")); },
         [](_USER_INFO_& d) { d.users.at(4).name = QStringLiteral("gast"); }, {}, {}, {}, Fault::NAME_TAKEN, "gast"},
        // Fixed: a rename the device took although its answer was lost, saved again, was refused
        // as the account gone.
        {"a rename the device holds already is sent again",
         [](_USER_INFO_& e) { e.users.at(4).name = QStringLiteral("gast"); },
         [](_USER_INFO_& d) { d.users.at(4).name = QStringLiteral("gast"); }, {}, {}, {4}},
        {"a rename of an account another client renamed otherwise is a fault",
         [](_USER_INFO_& e) { e.users.at(4).name = QStringLiteral("gast"); },
         [](_USER_INFO_& d) { d.users.at(4).name = QStringLiteral("tag"); }, {}, {}, {}, Fault::GONE, "nacht"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three states take part: the list the page read, the page's edit of it, and the device's
        // later list. Both documents start from the same fixture, and the second is then rebuilt
        // to the later state.
        auto read = LoadFixture(QStringLiteral("queryUserList.xml"));
        _USER_INFO_ readUsers;
        ASSERT_TRUE(read->GetUserInfo(readUsers));
        // The device's later list, as the other client's save left it.
        _USER_INFO_ deviceUsers = readUsers;
        c.device(deviceUsers);
        auto later = LoadFixture(QStringLiteral("queryUserList.xml"));
        // A QDomElement refers to the node in the tree and is no copy of it, so the changes made
        // through it below alter the later document itself.
        QDomElement list = later->GetDOMElementPtr(QStringLiteral("users")).firstChildElement(QStringLiteral("userlist"));
        // Taking the first child until none is left also removes comments and text. Stepping along
        // siblings would lose its place, as a removed node has no next one.
        while (list.hasChildNodes())
            list.removeChild(list.firstChild());
        for (const auto& entry : deviceUsers.users)
            later->AddUserItemInfo(list, deviceUsers, entry.first, entry.second);
        // Gives the rebuilt entries the tag that the device's userlist uses, whatever name they
        // were added under.
        for (QDomElement u = list.firstChildElement(); !u.isNull(); u = u.nextSiblingElement())
            u.setTagName(QStringLiteral("item"));

        _USER_INFO_ edit = readUsers;
        c.page(edit);
        // The page's changes are the difference between these two records; the document holds the
        // list they have to fit. An account altered by the other client alone is equal in both
        // records and so is not sent.
        const Fault fault = later->SetUserChanges(edit, readUsers);
        // The block checks below run after a fault too, where they must find no account in any
        // block.
        EXPECT_EQ(c.fault, fault.reason);
        // The expected name is decoded as UTF-8 because one of the names has a letter outside
        // ASCII.
        EXPECT_EQ(QString::fromUtf8(c.faultName), fault.name);
        auto sent = Reparse(*later);
        EXPECT_EQ(c.added, BlockIds(*sent, "addusers"));
        EXPECT_EQ(c.deleted, BlockIds(*sent, "deleteusers"));
        EXPECT_EQ(c.modified, BlockIds(*sent, "modifyusers"));
    }
}

TEST(DeviceUserTest, ChangeBlockContents)
{
    // The account in this reply has no password element, and just its second right is per channel.
    auto doc = LoadBody("<users><user_right><item id=\"0\" name=\"setup\" ch_right=\"no\"/>"
                    "<item id=\"1\" name=\"playback\" ch_right=\"yes\"/></user_right>"
                    "<userlist><item id=\"0\"><name>YQ==</name><level>1</level><mac bind=\"yes\">00:1a:2b:3c:4d:5e</mac>"
                    "<right><item id=\"0\">no</item><item id=\"1\" chmask=\"1\">yes</item></right></item></userlist></users>");
    _USER_INFO_ edit;
    ASSERT_TRUE(doc->GetUserInfo(edit));
    EXPECT_EQ(kMarker, edit.users.at(0).password); // the device sends no passwords
    edit.users.at(0).level = 2;
    // The new mask goes to the right that is not per channel. It must not appear in the request,
    // while the mask of the other right has to stay.
    edit.users.at(0).ChRightMap.at(0).chmask = 6;
    edit.users[1] = NewAccount(QStringLiteral("n\u00e9u"));
    doc->SetUserInfo(edit);
    auto fresh = Reparse(*doc);

    // A password the reply lacked is left out, not set to the marker text.
    const QDomElement modified = BlockUser(*fresh, "modifyusers", 0);
    ASSERT_FALSE(modified.isNull());
    EXPECT_TRUE(modified.firstChildElement(QStringLiteral("password")).isNull());
    // Looks through the whole document, since the marker could also have been stored in coded form
    // in another place than the modified account.
    EXPECT_FALSE(fresh->GetXml().contains(CXmlParse::QStringToSBase64Coder(kMarker)));
    EXPECT_EQ(QStringLiteral("2"), fresh->GetNodeText(modified.firstChildElement(QStringLiteral("level"))));
    EXPECT_EQ(QStringLiteral("yes"), modified.firstChildElement(QStringLiteral("mac")).attribute(QStringLiteral("bind")));
    // `chmask` only on the per-channel right.
    const QDomElement rights = modified.firstChildElement(QStringLiteral("right"));
    // The first right had its mask set to 6 above and must go out without one; the last keeps the
    // 1 it was read with.
    EXPECT_FALSE(rights.firstChildElement().hasAttribute(QStringLiteral("chmask")));
    EXPECT_EQ(QStringLiteral("1"), rights.lastChildElement().attribute(QStringLiteral("chmask")));

    // The reply's largest number is 0, so the new account gets 1.
    const QDomElement added = BlockUser(*fresh, "addusers", 1);
    ASSERT_FALSE(added.isNull());
    // Comparing the list of tags fixes the order of the child elements as well as their presence,
    // so an extra or repeated element fails too.
    QStringList order;
    for (QDomElement child = added.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        order << child.tagName();
    EXPECT_EQ((QStringList{QStringLiteral("name"), QStringLiteral("password"), QStringLiteral("level"),
                           QStringLiteral("mac"), QStringLiteral("right")}),
              order);
    // Name and password are stored coded and need the decoding getter, unlike the level above,
    // which is plain text.
    EXPECT_EQ(QStringLiteral("n\u00e9u"), fresh->GetNodeTextEx(added.firstChildElement(QStringLiteral("name"))));
    EXPECT_EQ(QStringLiteral("g4st"), fresh->GetNodeTextEx(added.firstChildElement(QStringLiteral("password"))));
}

TEST(DeviceUserTest, ChangeTest)
{
    const _USER_ITEM_INFO_ base = NewAccount(QStringLiteral("a"));
    // The id is no part of the comparison, since it says which account is meant and not what it
    // holds. A missing right equals a refused one: dropping right 0 changes nothing, dropping the
    // granted right 1 does, and an extra right counts once it is granted.
    const struct {
        const char* name;
        std::function<void(_USER_ITEM_INFO_&)> edit;
        bool changed;
    } cases[] = {
        {"same", [](_USER_ITEM_INFO_&) {}, false},
        {"id only", [](_USER_ITEM_INFO_& u) { u.id = 99; }, false},
        {"name", [](_USER_ITEM_INFO_& u) { u.name = QStringLiteral("b"); }, true},
        {"password", [](_USER_ITEM_INFO_& u) { u.password = QStringLiteral("x"); }, true},
        {"mac", [](_USER_ITEM_INFO_& u) { u.mac = QStringLiteral("00:00:00:00:00:01"); }, true},
        {"bind", [](_USER_ITEM_INFO_& u) { u.bind = true; }, true},
        {"level", [](_USER_ITEM_INFO_& u) { u.level = 0; }, true},
        {"right", [](_USER_ITEM_INFO_& u) { u.ChRightMap.at(3).right = true; }, true},
        {"mask", [](_USER_ITEM_INFO_& u) { u.ChRightMap.at(1).chmask = 3; }, true},
        {"right missing, not granted", [](_USER_ITEM_INFO_& u) { u.ChRightMap.erase(0); }, false},
        {"right missing, granted", [](_USER_ITEM_INFO_& u) { u.ChRightMap.erase(1); }, true},
        {"extra right, granted", [](_USER_ITEM_INFO_& u) { u.ChRightMap[9].right = true; }, true},
    };
    // The comparison needs no loaded reply, so an empty document serves all cases.
    CXmlParse doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _USER_ITEM_INFO_ edited = base;
        c.edit(edited);
        EXPECT_EQ(c.changed, doc.IsChangeUserInfo(base, edited));
        // The order of the two accounts must not matter. The reverse call turns a missing right
        // into an extra one, so both directions of the comparison are covered.
        EXPECT_EQ(c.changed, doc.IsChangeUserInfo(edited, base));
    }
}

TEST(DeviceUserTest, RepliesWithoutUsers)
{
    _USER_INFO_ info;
    EXPECT_FALSE(LoadBody("<other/>")->GetUserInfo(info));
    auto listless = LoadBody("<users user_max_num=\"4\"><level_list><item id=\"0\">admin</item></level_list></users>");
    // A reply without a userlist counts as a failed read, but the record has been filled up to
    // that point.
    EXPECT_FALSE(listless->GetUserInfo(info));
    EXPECT_EQ(4, info.user_max_num); // read before the list was found missing
    EXPECT_EQ(1u, info.level_list.size());

    // Without a users element there is nowhere to put the change blocks, so the save must leave
    // the document as it was and not create one.
    auto other = LoadBody("<other/>");
    const QString before = other->GetXml();
    _USER_INFO_ edit;
    edit.users[0] = NewAccount(QStringLiteral("a"));
    other->SetUserInfo(edit);
    EXPECT_EQ(before, other->GetXml());
    // A document that was never loaded has no root at all; saving into it must neither crash nor
    // start one.
    CXmlParse none;
    none.SetUserInfo(edit);
    EXPECT_TRUE(none.GetXml().isEmpty());
}
