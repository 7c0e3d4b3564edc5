/*
 * Lets a lock file decide which process is the running instance. The owner listens on a local
 * socket and emits each line it receives; a process without the lock creates no server and can
 * only send. Both sides build the socket name from id, user id and directory, so they must pass
 * the same id and directory.
 */
#include "CSingleInstanceGuard.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

QString GuardDirectory(const QString& directory)
{
    if (!directory.isEmpty())
        return directory;
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

CSingleInstanceGuard::CSingleInstanceGuard(const QString& id, const QString& directory,
                                           QObject* parent)
    : QObject(parent), m_pServer(nullptr), m_bOwner(false)
{
    const QString dir = GuardDirectory(directory);
    QDir().mkpath(dir);
    // Per user: the name carries the user id, the socket lives in the user's directory.
    const QString base = QStringLiteral("%1-%2").arg(id).arg(getuid());
    m_strServerName = QDir(dir).filePath(base + QStringLiteral(".socket"));
    m_pLock.reset(new QLockFile(QDir(dir).filePath(base + QStringLiteral(".lock"))));
    // With 0 a lock never expires by age, however long its owner runs; only a dead owner makes it
    // stale.
    m_pLock->setStaleLockTime(0);
    m_bOwner = m_pLock->tryLock(0);
    if (!m_bOwner)
        return;
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    // Must stay behind the lock test: without the lock, this could remove the socket of a live
    // instance.
    QLocalServer::removeServer(m_strServerName); // a socket left by a crashed instance
    m_pServer->listen(m_strServerName);
    connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstanceGuard::onNewConnection);
}

CSingleInstanceGuard::~CSingleInstanceGuard() { release(); }

bool CSingleInstanceGuard::sendMessage(const QString& text, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_strServerName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // The receiver waits for this newline; a newline inside the text would split it into two
    // messages.
    socket.write(text.toUtf8() + '\n');
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void CSingleInstanceGuard::release()
{
    // The server goes before the lock, so the next owner does not meet this one still listening. A
    // second call, as from the destructor, does nothing.
    if (m_pServer) {
        m_pServer->close();
        delete m_pServer;
        m_pServer = nullptr;
    }
    if (m_bOwner)
        m_pLock->unlock();
    m_bOwner = false;
}

void CSingleInstanceGuard::onNewConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // One readyRead may bring several lines, or part of one, which then waits for the
            // rest.
            while (socket->canReadLine())
                emit messageReceived(QString::fromUtf8(socket->readLine()).trimmed());
        });
    }
}
