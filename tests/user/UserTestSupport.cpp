/*
 * Builds user records with cheap password hashes, drives the login dialogs by simulated typing and
 * clicks, and prepares and cleans up the state of each user test. SetUp points the application at
 * a new temporary directory before it starts Garnet and Warden; TearDown releases the singletons
 * before it quits them. Users reach the node store through StoreUsers, and the database through
 * OpenDatabase followed by AddDatabaseUsers. A click can open a modal box whose loop runs inside
 * ClickButton, so a ModalAnswerer has to exist before the click.
 */
#include "UserTestSupport.h"
#include "BoxGuard.h"

#include "config/CAppBasicConfig.h"
#include "funcpage/CWorkerCall.h"
#include "user/COnlineUserManager.h"

#include "Database/CDatabaseManager.h"
#include "config/CAppHelper.h"
#include "config/CLocalConfigManager.h"
#include "config/CLocalOtherDataManager.h"
#include "widgets/Vyre_MessageBox.h"

#include <CPasswordHash.h>
#include <CSingleton.h>
#include <Garnet.h>
#include <Lexa.h>
#include <Tessel.h>
#include <Warden.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <openssl/rand.h>
#include <sqlite3.h>

#include <cstring>

namespace user_test
{

std::string FastHash(const std::string& password)
{
    // Each call draws a new random salt, so hashing one password twice gives two different
    // strings. Verify a stored hash with the password; do not compare the texts.
    unsigned char salt[CPasswordHash::SALT_LEN];
    RAND_bytes(salt, sizeof(salt));
    return CPasswordHash::HashWithSalt(password, salt, 1000);
}

_user_info User(unsigned int id, const std::string& name, unsigned char level,
                const std::string& password)
{
    _user_info u;
    // Zeroing first leaves the unset fields at zero and keeps a terminator behind both strncpy
    // calls, which copy at most size - 1 bytes. A longer name or hash is cut short.
    std::memset(&u, 0, sizeof(u));
    u.userID = id;
    std::strncpy(u.name, name.c_str(), sizeof(u.name) - 1);
    const std::string stored = FastHash(password);
    std::strncpy(u.password, stored.c_str(), sizeof(u.password) - 1);
    u.userLevel = level;
    u.type = 1;
    return u;
}

QString Text(const char* stringId)
{
    return LANGUAGE_SRC_GetResourceString(stringId);
}

void TypeText(QWidget* dialog, const char* field, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(field));
    // A fatal assertion leaves only this helper: the calling test runs on after a missing field
    // unless it checks for the failure itself.
    ASSERT_NE(edit, nullptr) << field;
    edit->clear();
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    // Key clicks know ASCII only; other text arrives as an input method commits it.
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

void ClickButton(QWidget* dialog, const char* button)
{
    auto* push = dialog->findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
    FinishWorkerCalls();
}

void FinishWorkerCalls()
{
    // A stored password form costs a real key derivation, seconds under the sanitizers on a
    // busy machine: the bound is only against hanging.
    WaitGuarded([] { return CWorkerCall::Pending() == 0; }, 120000);
    // If the wait ends with calls still pending, the failure is recorded here.
    ASSERT_EQ(0, CWorkerCall::Pending());
}

void TypeLogin(QWidget* login, const QString& name, const QString& password)
{
    QLineEdit* nameEdit = login->findChild<QComboBox*>(QStringLiteral("nameCombo"))->lineEdit();
    // The combo box may already show a name, so it is removed by key as a user would do it. The
    // new name must be ASCII because it arrives as key clicks; the password may be any text, since
    // TypeText handles both.
    nameEdit->selectAll();
    QTest::keyClick(nameEdit, Qt::Key_Delete);
    QTest::keyClicks(nameEdit, name);
    TypeText(login, "passwordEdit", password);
    ClickButton(login, "loginButton");
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::map<QString, QString> ReadIniWithPython(const QString& path)
{
    std::map<QString, QString> values;
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // ASSERT cannot be used in a function that returns a value, so failures are recorded with
    // EXPECT and the code runs on. Output that is no JSON object then gives an empty map.
    EXPECT_FALSE(python.isEmpty()) << "python3 reads the ini file";
    QProcess process;
    process.start(python, {QStringLiteral(QV_INI_DUMP), path});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    const QJsonObject object = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    // A JSON value that is not a string turns into an empty string here, so the script has to
    // print its values as strings.
    for (auto it = object.begin(); it != object.end(); ++it)
        values[it.key()] = it.value().toString();
    return values;
}

void UserTest::SetUp()
{
    ASSERT_NE(widgetTestApp(), nullptr);
    QCoreApplication::setApplicationName(QStringLiteral("Quillview"));
    m_pDir.reset(new QTemporaryDir);
    ASSERT_TRUE(m_pDir->isValid());
    CAppHelper::SetApplicationDir(m_pDir->path());
    ASSERT_TRUE(TESSEL_SetExePath(m_pDir->path().toUtf8().constData()));
    GARNET_Initial(4609);
    WARDEN_Initial(4609);
}

void UserTest::TearDown()
{
    // The flag is set by OpenDatabase, so a test without a database skips the manager. The
    // temporary directory is removed with the fixture object, after the database has been stopped
    // here.
    if (m_bDatabase) {
        CSingleton<CDatabaseManager>::GetInstance()->Stop();
        CSingleton<CDatabaseManager>::ReleaseInstance();
    }
    if (CSingleton<CLocalOtherDataManager>::HasInstance()) {
        CSingleton<CLocalOtherDataManager>::GetInstance()->Stop();
        CSingleton<CLocalOtherDataManager>::ReleaseInstance();
    }
    CSingleton<CLocalConfigManager>::ReleaseInstance();
    CSingleton<COnlineUserManager>::ReleaseInstance();
    CSingleton<CAppBasicConfig>::ReleaseInstance();
    // Shut down in the reverse order of SetUp, after the singletons are released.
    WARDEN_Quit();
    GARNET_Quit();
    CAppHelper::SetApplicationDir(QString());
}

QString UserTest::AppDir() const
{
    return m_pDir->path();
}

QString UserTest::IniPath() const
{
    return m_pDir->filePath(QStringLiteral("Quillview.ini"));
}

void UserTest::StoreUsers(const std::list<_user_info>& users, CONFIGPACK_STRUCT::OPERATOR_TYPE op)
{
    CConfigPack pack;
    pack.AddListItemInfo(users, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, op, 0);
    WARDEN_UpdateNodeInfo(&pack);
}

void UserTest::SetRetryClock(int attempt, qint64& now)
{
    // The lambda keeps a pointer to the caller's variable, not its value: the test moves time by
    // assigning to it, and the variable must outlive each use of the clock.
    qint64* clock = &now;
    CSingleton<COnlineUserManager>::GetInstance()
        ->GetRetryDelay(static_cast<COnlineUserManager::PASSWORD_ATTEMPT>(attempt))
        .SetClock([clock] { return *clock; });
}

void UserTest::OpenDatabase()
{
    const QString path = m_pDir->filePath(QStringLiteral("SystemDb.db3"));
    // QFile::copy does not overwrite, so a second call in the same test fails here.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_APP_DIR "/SystemDb.db3"), path));
    // The copy inherits the permissions of its source; a read-only source would otherwise leave a
    // database that cannot be written.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    CDatabaseManager* database = CSingleton<CDatabaseManager>::GetInstance();
    // Set before Initial, so that TearDown stops and releases the manager even when opening fails.
    m_bDatabase = true;
    ASSERT_TRUE(database->Initial(4609, path));
}

void UserTest::AddDatabaseUsers(const std::list<_user_info>& users)
{
    CConfigPack pack;
    pack.AddListItemInfo(users, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
    ASSERT_TRUE(CSingleton<CDatabaseManager>::GetInstance()->UpdateDataToDataBase(&pack));
}

void UserTest::ExecDatabaseSql(const char* sql)
{
    // Call this after OpenDatabase: sqlite3_open creates a missing file, and that file would then
    // block the copy.
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open(
            QFile::encodeName(m_pDir->filePath(QStringLiteral("SystemDb.db3"))).constData(), &db),
        SQLITE_OK);
    char* error = nullptr;
    // EXPECT rather than ASSERT, so that the message and the connection are still released after a
    // failing statement.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

ModalAnswerer::ModalAnswerer(int answer, std::function<void(QWidget*)> onDialog)
    : m_nAnswer(answer)
    , m_OnDialog(std::move(onDialog))
    , m_Boxes(Vyre_MessageBox::staticMetaObject.className(), [this](QWidget* box) { AnswerBox(box); })
{
    // The parameter has been moved from, so the member is tested. The callbacks capture this,
    // which is why the class cannot be copied.
    if (m_OnDialog)
        m_pDialogs.reset(new BoxAnswerer(nullptr, [this](QWidget* dialog) { AnswerDialog(dialog); }));
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::AnswerBox(QWidget* answered)
{
    auto* box = static_cast<Vyre_MessageBox*>(answered);
    QStringList texts;
    // The title is left out when a label repeats it, so the recorded text holds only the message,
    // with several labels joined by line breaks.
    for (QLabel* label : box->findChildren<QLabel*>())
        if (!label->text().isEmpty() && label->text() != box->title())
            texts << label->text();
    m_Texts << texts.join(QLatin1Char('\n'));
    box->slot_Finish(m_nAnswer);
}

void ModalAnswerer::AnswerDialog(QWidget* dialog)
{
    m_Dialogs << QString::fromLatin1(dialog->metaObject()->className());
    m_OnDialog(dialog);
}

} // namespace user_test
