// The allocator's arenas under the cap the program sets before its threads start: threads that
// allocate at once share the capped arenas, where the allocator's own cap gives them more.
#include "app/HeapArenas.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace {

// The arenas the probe counted, or -1 when it failed.
int ArenasOfProbe(const char* mode)
{
    QProcess probe;
    probe.start(QStringLiteral(QV_HEAP_ARENAS_PROBE), {QString::fromLatin1(mode)});
    if (!probe.waitForFinished(120000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return -1;
    bool ok = false;
    const int arenas = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toInt(&ok);
    return ok ? arenas : -1;
}

} // namespace

TEST(HeapArenas, ThreadsShareTheCappedArenas)
{
    const int capped = ArenasOfProbe("limit");
    ASSERT_GE(capped, 1);
    EXPECT_LE(capped, HeapArenas::MAX_ARENAS);
    // Without the cap the same threads spread over more: the probe sees arenas at all.
    EXPECT_GT(ArenasOfProbe("default"), HeapArenas::MAX_ARENAS);
}
