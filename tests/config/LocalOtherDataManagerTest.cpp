/*
 * Tests the worker that queues configuration packs from pages, applies them and reports each one
 * to its observers. Submit hands over a pack with a requester pointer; a pass, run by the started
 * thread, by a direct DataManThreadProc call or inside Stop, reports that pointer. The change
 * itself is made on the test's own thread, when processEvents runs or when Stop drains what is
 * left. The fixture records the snapshot count at each notice, so the order of changes can be
 * checked as well as the result.
 */
#include "ConfigTestSupport.h"

#include "CLocalOtherDataManager.h"

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using CONFIGPACK_STRUCT::OPERATOR_MODIFY;

// A page in its save cycle: counts the reports that name it.
class Requester : public CSyncObserver<void*>
{
public:
    ~Requester() override { DetachFromAll(); }
    // Runs on whichever thread makes the report. m_sources and m_threads are public and read
    // without the lock, so a test may look at them only once no more reports can come, as the
    // first test does after Stop.
    void Update(void* requester, CSyncObservable<void*>* from) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_reports.push_back(requester);
        m_sources.push_back(from);
        m_threads.push_back(std::this_thread::get_id());
        // m_lock is held here and is not recursive, so DeleteObserver must not lead back into
        // Update on this object.
        if (m_bLeaveOnOwnReport && requester == this)
            static_cast<CLocalOtherDataManager*>(from)->DeleteObserver(this);
        m_changed.notify_all();
    }
    // Waits (generously) until n reports arrived; the outcome never depends on the time taken.
    bool WaitFor(size_t n)
    {
        // The predicate is checked before the first wait, so reports that came earlier count too;
        // after 30 seconds without enough of them the result is false.
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(30),
                                  [&] { return m_reports.size() >= n; });
    }
    std::vector<void*> Reports()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_reports;
    }

    bool m_bLeaveOnOwnReport = false;
    std::vector<CSyncObservable<void*>*> m_sources;
    std::vector<std::thread::id> m_threads;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<void*> m_reports;
};

// Has no lock, unlike Requester: the one test that uses it never calls Start.
class PassCounter : public CSyncObserver<int>
{
public:
    ~PassCounter() override { DetachFromAll(); }
    void Update(int value, CSyncObservable<int>*) override { m_values.push_back(value); }
    std::vector<int> m_values;
};

CConfigPack* SnapPack(tuint32 count)
{
    CConfigPack* pack = new CConfigPack;
    AddBlock<_tagSnap_Frame_Num>(*pack, 0x20001, OPERATOR_MODIFY, {{count}});
    return pack;
}

class LocalOtherDataManagerTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        m_pWorker = CSingleton<CLocalOtherDataManager>::GetInstance();
        m_pWorker->Initial(4609);
        m_pWorker->SetPassPeriod(1);
        // Reading the count inside the notice keeps the values in between: packs 7 and 9 leave 7,
        // 9 here, while a look at the end shows 9 only.
        m_Observer.m_OnNotice = [this] { m_SnapValues.push_back(SnapCount()); };
    }
    void TearDown() override
    {
        m_pWorker->Quit();
        CSingleton<CLocalOtherDataManager>::ReleaseInstance();
        ConfigTest::TearDown();
    }
    // Submits a pack the way a page does and frees it at once.
    void Submit(CConfigPack* pack, void* requester)
    {
        m_pWorker->UpdateCfgData(pack, requester);
        // Freed while the pack may still be queued, so the worker has to work on its own copy.
        delete pack;
    }
    QString SnapCount() { return ElementValue(ItemDoc(264), "Snap_Frame_Count"); }
    std::vector<QString> SnapNoticeValues() const { return m_SnapValues; }

    CLocalOtherDataManager* m_pWorker = nullptr;
    // The snapshot count as each notice found it.
    std::vector<QString> m_SnapValues;
};

TEST_F(LocalOtherDataManagerTest, PacksOfTwoPagesAreAppliedInOrderAndEachPageHearsOnce)
{
    Requester pageA, pageB;
    m_pWorker->AddObserver(&pageA);
    m_pWorker->AddObserver(&pageB);
    Submit(SnapPack(7), &pageA);
    Submit(SnapPack(9), &pageB);

    // Both packs are queued before the thread is started, which fixes the report order; each page
    // gets two reports, one for its own pack and one for the other's.
    m_pWorker->Start();
    ASSERT_TRUE(pageA.WaitFor(2));
    ASSERT_TRUE(pageB.WaitFor(2));
    m_pWorker->Stop();

    EXPECT_EQ((std::vector<void*>{&pageA, &pageB}), pageA.Reports());
    EXPECT_EQ((std::vector<void*>{&pageA, &pageB}), pageB.Reports());
    EXPECT_EQ(static_cast<CSyncObservable<void*>*>(m_pWorker), pageA.m_sources[0]);
    EXPECT_NE(std::this_thread::get_id(), pageA.m_threads[0]) << "reported on the worker thread";
    QCoreApplication::processEvents();
    EXPECT_EQ((std::vector<QString>{"7", "9"}), SnapNoticeValues());
    EXPECT_EQ(QStringLiteral("9"), SnapCount());
    m_pWorker->DeleteObserver(&pageA);
    m_pWorker->DeleteObserver(&pageB);
}

TEST_F(LocalOtherDataManagerTest, EveryPackIsReportedWhateverItHolds)
{
    Requester page;
    m_pWorker->AddObserver(&page);
    CConfigPack* unrelated = new CConfigPack;
    AddBlock<tuint32>(*unrelated, 0x201, OPERATOR_MODIFY, {1});
    Submit(unrelated, &page);
    Submit(new CConfigPack, &page);
    // A null pack is queued like the others: three submissions, three reports.
    m_pWorker->UpdateCfgData(nullptr, &page);

    // Without Start, DataManThreadProc returns by itself once its pass is done, so join ends the
    // wait with all reports made.
    std::thread worker([this] { m_pWorker->DataManThreadProc(); });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(std::vector<void*>(3, &page), page.Reports());
    EXPECT_TRUE(m_Observer.m_Notices.empty());
    EXPECT_EQ(QStringLiteral("5"), SnapCount());
    m_pWorker->DeleteObserver(&page);
}

TEST_F(LocalOtherDataManagerTest, StopAppliesEverythingStillQueuedBeforeItReturns)
{
    Requester page;
    m_pWorker->AddObserver(&page);

    // One pack the worker already posted to this thread, then three still queued.
    Submit(SnapPack(2), &page);
    std::thread worker([this] { m_pWorker->DataManThreadProc(); });
    worker.join();
    Submit(SnapPack(3), &page);
    Submit(SnapPack(4), &page);
    Submit(SnapPack(6), &page);

    m_pWorker->Stop(); // no event loop runs between here and the final save
    EXPECT_EQ(std::vector<void*>(4, &page), page.Reports());
    // The 2 comes first although it was only posted, not applied, when Stop began: Stop has to
    // take posted packs before queued ones.
    EXPECT_EQ((std::vector<QString>{"2", "3", "4", "6"}), SnapNoticeValues());
    Manager()->SaveAllConfig();
    EXPECT_EQ(QStringLiteral("6"), ReadIniWithPython(IniPath()).value("SNAP_CONFIG/SnapNumber"));
    m_pWorker->DeleteObserver(&page);
}

TEST_F(LocalOtherDataManagerTest, PacksSubmittedAfterStopAreAppliedAndAnswered)
{
    Requester page;
    m_pWorker->AddObserver(&page);
    m_pWorker->Start();
    m_pWorker->Stop();
    // No thread is left to empty the queue, so UpdateCfgData has to handle the pack itself.
    Submit(SnapPack(8), &page);
    EXPECT_EQ(std::vector<void*>(1, &page), page.Reports())
        << "answered before UpdateCfgData returns";
    EXPECT_EQ(QStringLiteral("8"), SnapCount());

    // From another thread the pack is posted to this one and still answered at once.
    std::thread other([this, &page] { Submit(SnapPack(10), &page); });
    other.join();
    EXPECT_EQ(std::vector<void*>(2, &page), page.Reports());
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringLiteral("10"), SnapCount());
    m_pWorker->DeleteObserver(&page);
}

TEST_F(LocalOtherDataManagerTest, APageMayLeaveInsideItsOwnReport)
{
    Requester leaving, staying;
    leaving.m_bLeaveOnOwnReport = true;
    m_pWorker->AddObserver(&leaving);
    m_pWorker->AddObserver(&staying);
    Submit(SnapPack(3), &leaving);
    Submit(SnapPack(4), &staying);
    m_pWorker->Stop();
    // Two packs, but the page left during the first report. The other page still gets both, so a
    // removal in the middle of a round must not skip the next observer.
    EXPECT_EQ(std::vector<void*>(1, &leaving), leaving.Reports());
    EXPECT_EQ((std::vector<void*>{&leaving, &staying}), staying.Reports());
    m_pWorker->DeleteObserver(&staying);
}

TEST_F(LocalOtherDataManagerTest, PassObserversHearZeroOncePerPass)
{
    PassCounter passes;
    m_pWorker->AddObserver(&passes);
    m_pWorker->DataManThreadProc();
    Submit(SnapPack(3), nullptr);
    m_pWorker->Stop();
    // One 0 per pass, not per pack: the first pass had an empty queue, the second ran inside Stop
    // with one pack.
    EXPECT_EQ((std::vector<int>{0, 0}), passes.m_values);
    m_pWorker->DeleteObserver(&passes);
}

TEST_F(LocalOtherDataManagerTest, QueuedPacksNeverPassedOnAreFreedWithTheWorker)
{
    Submit(SnapPack(3), nullptr);
    Submit(SnapPack(4), nullptr);
    // Released without Start or Stop: the leak check of the sanitizer build watches the copies.
}

} // namespace
