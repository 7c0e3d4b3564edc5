// What the user tests share: a fixture that starts each test with an empty application
// directory (where "Quillview.ini" and the database live), an empty node tree and user store;
// users with quickly checked password hashes; the database of the start-up login; and an
// answerer for the modal boxes and dialogs that a click opens.
#pragma once

#include "WidgetTestSupport.h"
#include "BoxAnswerer.h"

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

// Answers, while it lives, the message boxes whose loop runs (a wait box runs none) with `answer`
// (a Vyre_MessageBox button bit) and records their texts in order; with `onDialog`, the other
// dialogs whose loop runs go to it (it must not block: it queues its clicks) and are recorded by
// class. Without it another dialog is not expected, and the guard fails it (BoxAnswerer).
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
    void AnswerBox(QWidget* box);
    void AnswerDialog(QWidget* dialog);

    int m_nAnswer;
    std::function<void(QWidget*)> m_OnDialog;
    QStringList m_Texts;
    QStringList m_Dialogs;
    // The message boxes' first: a box is offered to them before the other dialogs' answerer.
    BoxAnswerer m_Boxes;
    std::unique_ptr<BoxAnswerer> m_pDialogs;
};

} // namespace user_test
