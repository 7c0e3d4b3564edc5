// One running instance per user and program id: a lock file in the user's runtime directory
// marks the running instance (a lock left by a crashed process is taken over), and a local
// server that only the same user may reach takes the messages of later starts.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

class CSingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    // Tries to become the running instance of id. directory: where the lock file lives (the
    // user's runtime directory when empty).
    explicit CSingleInstanceGuard(const QString& id, const QString& directory = QString(),
                                  QObject* parent = nullptr);
    ~CSingleInstanceGuard() override;

    // True when another process holds the guard.
    bool isRunning() const { return !m_bOwner; }
    // Sends one text line to the running instance; false when it could not be delivered
    // within the time-out.
    bool sendMessage(const QString& text, int timeoutMs) const;
    // Lets go of the guard (before a restart starts the next instance).
    void release();

    QString serverName() const { return m_strServerName; }

signals:
    void messageReceived(const QString& text);

private:
    void onNewConnection();

    QString m_strServerName;
    std::unique_ptr<QLockFile> m_pLock;
    QLocalServer* m_pServer;
    bool m_bOwner;
};
