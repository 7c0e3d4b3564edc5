// Started by the single-instance tests (also as the "next instance" of a restart, which gets
// no arguments): tries the guard named by QV_PROBE_ID in QV_PROBE_DIR and appends "owner" or
// "running" to the file QV_PROBE_OUT.
#include "shell/CSingleInstanceGuard.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CSingleInstanceGuard guard(QString::fromLocal8Bit(qgetenv("QV_PROBE_ID")),
                               QString::fromLocal8Bit(qgetenv("QV_PROBE_DIR")));
    QFile out(QString::fromLocal8Bit(qgetenv("QV_PROBE_OUT")));
    if (out.open(QIODevice::Append))
        out.write(guard.isRunning() ? "running\n" : "owner\n");
    return guard.isRunning() ? 1 : 0;
}
