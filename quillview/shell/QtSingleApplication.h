// The application object of the program: one running instance per user (the guard), and the
// restart flag (the property "restart") that the configuration import sets and the main
// window reads when it goes.
#pragma once

#include "CSingleInstanceGuard.h"

#include <QApplication>

class QtSingleApplication : public QApplication
{
    Q_OBJECT
    Q_PROPERTY(bool restart READ restart WRITE setRestart)
public:
    QtSingleApplication(const QString& id, int& argc, char** argv);

    bool isRunning() const { return m_Guard.isRunning(); }
    bool sendMessage(const QString& text, int timeoutMs) { return m_Guard.sendMessage(text, timeoutMs); }
    CSingleInstanceGuard& guard() { return m_Guard; }

    bool restart() const { return m_bRestart; }
    void setRestart(bool restart) { m_bRestart = restart; }

private:
    CSingleInstanceGuard m_Guard;
    bool m_bRestart;
};
