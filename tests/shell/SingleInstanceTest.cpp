// One running instance per user: a second guard sees the first, tells it it was started and
// ends; a restart lets go of the guard before the next instance starts, which then runs.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "app/CAppEntry.h"
#include "shell/CSingleInstanceGuard.h"
#include "widgets/Vyre_MessageBox.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray WaitForProbe(const QString& out)
{
    QByteArray text;
    waitFor([&] {
        QFile file(out);
        text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return !text.isEmpty();
    });
    return text;
}

} // namespace

TEST(SingleInstance, ASecondStartIsRefusedAndTellsTheRunningOne)
{
    widgetTestApp();
    QTemporaryDir dir;
    CSingleInstanceGuard first(QStringLiteral("QuillviewTest"), dir.path());
    ASSERT_FALSE(first.isRunning());
    QStringList received;
    QObject::connect(&first, &CSingleInstanceGuard::messageReceived,
                     [&](const QString& text) { received << text; });

    CSingleInstanceGuard second(QStringLiteral("QuillviewTest"), dir.path());
    ASSERT_TRUE(second.isRunning());
    QString title;
    QStringList texts;
    bool skinned = false;
    whenModalShown([&](QWidget* box) {
        title = box->windowTitle();
        // The program's own skinned box, not the plain toolkit's.
        if (auto* message = qobject_cast<Vyre_MessageBox*>(box)) {
            skinned = true;
            for (QLabel* label : message->findChildren<QLabel*>())
                texts << label->text();
            message->slot_Finish(Vyre_MessageBox::Ok);
        } else {
            box->close();
        }
    });
    EXPECT_EQ(0, CAppEntry::RefuseSecondInstance(second));
    EXPECT_TRUE(skinned);
    EXPECT_EQ(QStringLiteral("error"), title);
    EXPECT_TRUE(texts.contains(QStringLiteral("Quillview is already running"))) << texts.join('|').toStdString();
    ASSERT_TRUE(waitFor([&] { return !received.isEmpty(); }));
    EXPECT_EQ(QStringList{QStringLiteral("Quillview")}, received);

    // Nobody listens any more: the notice cannot be delivered.
    first.release();
    whenModalShown([](QWidget* box) { box->close(); });
    EXPECT_EQ(1, CAppEntry::RefuseSecondInstance(second));
}

TEST(SingleInstance, ARestartBringsUpOneNewInstance)
{
    widgetTestApp();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("probe.txt"));
    qputenv("QV_PROBE_ID", "QuillviewRestart");
    qputenv("QV_PROBE_DIR", dir.path().toLocal8Bit());
    qputenv("QV_PROBE_OUT", out.toLocal8Bit());
    const QString probe = QStringLiteral(QV_PROBE_PROGRAM);

    CSingleInstanceGuard running(QStringLiteral("QuillviewRestart"), dir.path());
    ASSERT_FALSE(running.isRunning());
    // Started while the guard is held, the next instance would refuse to run.
    ASSERT_TRUE(QProcess::startDetached(probe, QStringList()));
    EXPECT_EQ(QByteArray("running\n"), WaitForProbe(out));
    QFile::remove(out);

    ASSERT_TRUE(CAppEntry::Restart(running, probe));
    EXPECT_EQ(QByteArray("owner\n"), WaitForProbe(out));
}
