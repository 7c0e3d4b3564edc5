// What the account page tests share: the database of a test run with four users (the super
// administrator, an administrator, two operators) in its user table and in the user store, the
// two save workers started with the program's forwarding of written packs to the user store, a
// small node tree, and the database file read back with the sqlite3 shell.
#pragma once

#include "UserTestSupport.h"

#include <Observer.h>

#include <QStringList>

#include <atomic>

class CFuncPageWorkLayerWidget;

namespace user_test
{

enum : unsigned int
{
    ROOT_ID = 9001,    // the super administrator "root"
    BOSS_ID = 9002,    // an administrator "boss"
    GUARD_ID = 9003,   // an operator "guard"
    CLERK_ID = 9004,   // an operator "clerk"
};

// What the program's configuration-update observer does with every written pack: hands it
// to the user store.
class StoreForwarder : public CSyncObserver<CConfigPack*>
{
public:
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override;
    std::atomic<int> m_nPacks{0};
};

class UserPageTest : public UserTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void LogIn(unsigned int userId);
    // Lines the sqlite3 shell prints for the query on the database file ("|" between columns).
    QStringList Sql(const QString& query);
    // Right rows "user|node|mask" of the user, by node id.
    QStringList RightRows(unsigned int userId);
    // Clicks OK on the page and waits until its save (if any) has ended; the texts of the boxes.
    QStringList ClickOkAndWait(CFuncPageWorkLayerWidget* page);
    // The packs written so far.
    int WrittenPacks() const { return m_Forwarder.m_nPacks; }
    // Gives the user rights in the database and the store as a save would.
    void StoreRights(unsigned int userId, const std::map<unsigned int, unsigned long long>& rights);

    // Node tree: area "Hall" (m_dwArea) holding the two channels of "Recorder" (a DVR,
    // m_dwDevice), camera "Door" (an IP camera, m_dwCamera) with one channel in no area.
    void BuildNodeTree();
    unsigned int m_dwArea = 0;
    unsigned int m_dwDevice = 0;
    std::vector<unsigned int> m_Channels;
    unsigned int m_dwCamera = 0;
    unsigned int m_dwCameraChannel = 0;

private:
    StoreForwarder m_Forwarder;
};

} // namespace user_test
