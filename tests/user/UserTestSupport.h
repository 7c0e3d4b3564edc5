// What the user tests share: a fixture that starts each test with an empty application
// directory (where "Quillview.ini" and the database live), an empty node tree and user store;
// users with quickly checked password hashes; the database of the start-up login; and an
// answerer for the modal boxes and dialogs that a click opens.
#pragma once

#include "WidgetTestSupport.h"
#include "BoxGuard.h"

#include <CConfigPack.h>
#include <DatabaseRecords.h>

#include <QString>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

class QTimer;
class QWidget;

namespace user_test
{

using CONFIGPACK_STRUCT::_user_info;

enum : unsigned char
{
    LEVEL_OPERATOR = 2,
    LEVEL_ADMIN = 4,
    LEVEL_SUPER = 5
};

// The stored password form with few iterations: checked as the real one, in microseconds.
std::string FastHash(const std::string& password);

// A user record holding FastHash(password).
_user_info User(unsigned int id, const std::string& name, unsigned char level,
                const std::string& password);

QString Text(const char* stringId);

// What a user types into the line edit of that name (after clearing it; text beyond ASCII as an
// input method commits it), and a click on the push button of that name, whose answer comes
// once the worker calls it started (password checks) are done.
void TypeText(QWidget* dialog, const char* field, const QString& text);
void ClickButton(QWidget* dialog, const char* button);
// Runs the event loop until every worker call has handed its result over.
void FinishWorkerCalls();
// A login in the login dialog as typed: the name replaces the one shown, then the password,
// then a click on Login.
void TypeLogin(QWidget* login, const QString& name, const QString& password);

// Bytes of a file, empty when it cannot be read.
QByteArray FileBytes(const QString& path);
// "GROUP/key" to value of an ini file as Python's configparser reads it (byte arrays as
// "bytes:" and hexadecimal).
std::map<QString, QString> ReadIniWithPython(const QString& path);

class UserTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString AppDir() const;
    QString IniPath() const;

    // Adds the users to the user store, or changes or deletes them there.
    void StoreUsers(const std::list<_user_info>& users,
                    CONFIGPACK_STRUCT::OPERATOR_TYPE op = CONFIGPACK_STRUCT::OPERATOR_ADD);
    // Runs the wait after wrong passwords of that kind on a clock the test moves.
    void SetRetryClock(int attempt, qint64& now);
    // A copy of the built database in the application directory, opened by the database
    // manager; then the users written into its user table.
    void OpenDatabase();
    void AddDatabaseUsers(const std::list<_user_info>& users);
    // Runs SQL on the database file beside the manager, as another program would.
    void ExecDatabaseSql(const char* sql);

private:
    std::unique_ptr<QTemporaryDir> m_pDir;
    bool m_bDatabase = false;
};

// Answers every modal widget that becomes active while it lives: message boxes with `answer`
// (a Vyre_MessageBox button bit), other dialogs through `onDialog`, which must not block (it
// queues its clicks). Records the texts of the boxes in order. Every modal box is expected while
// it lives (BoxGuard).
class ModalAnswerer
{
public:
    explicit ModalAnswerer(int answer = 0x10 /* OK */,
                           std::function<void(QWidget*)> onDialog = nullptr);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    void SetAnswer(int answer) { m_nAnswer = answer; }
    const QStringList& Texts() const { return m_Texts; }
    // The dialogs other than message boxes that were shown, by class name.
    const QStringList& Dialogs() const { return m_Dialogs; }

private:
    void Poll();

    int m_nAnswer;
    std::function<void(QWidget*)> m_OnDialog;
    QTimer* m_pTimer;
    QList<QPointer<QWidget>> m_Handled;
    QStringList m_Texts;
    QStringList m_Dialogs;
    BoxGuard::Expect m_Expect;
};

} // namespace user_test
