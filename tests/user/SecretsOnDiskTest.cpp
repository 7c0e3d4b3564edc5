// A first run end to end: registration with answers, the default records, a wrong login, the
// recovery, the login, the lock and a password change. Afterwards no password and no answer
// stands in clear text in any file the client wrote or in what it printed.
#include "UserTestSupport.h"

#include "config/CAppBasicConfig.h"
#include "user/LockMonitorDlg.h"
#include "user/LoginDlg.h"
#include "user/RegisterAdminUserDlg.h"
#include "user/UserModifyPwdDlg.h"

#include "Database/CDatabaseManager.h"
#include "config/CLocalOtherDataManager.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <CSingleton.h>
#include <Observer.h>
#include <Warden.h>

#include <QDirIterator>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace user_test
{
namespace
{

// None of these strings is part of another, so a hit in the final scan names the one secret that
// leaked. They also differ from the plain user name "root", which may well stand in a file.
const char ROOT_PW[] = "Zq7rootsecret";
const char WRONG_PW[] = "Wv9wrongguess";
const char RECOVERED_PW[] = "Pm4recovered";
const char NEW_PW[] = "Yx8newsecret";
const char ANSWER1[] = "Tu6 answer one";
const char ANSWER2[] = "Sr5 answer two";

// Passes each pack the database publishes on to the user store, on the thread that publishes it.
// It keeps nothing and does not take over the pack.
class StoreForwarder : public CSyncObserver<CConfigPack*>
{
public:
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override
    {
        WARDEN_UpdateNodeInfo(pack);
    }
};

// Sends standard output, standard error and Qt's messages to a file while it lives.
class OutputCapture
{
public:
    explicit OutputCapture(const QString& path)
    {
        // Text still buffered goes to whatever descriptor 1 or 2 means at flush time, so earlier
        // output has to leave before the descriptors are swapped.
        std::fflush(stdout);
        std::fflush(stderr);
        m_nFile = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Copies of the real output and error descriptors, taken before dup2 overwrites 1 and 2;
        // the destructor needs them to switch back.
        m_nOut = ::dup(1);
        m_nErr = ::dup(2);
        ::dup2(m_nFile, 1);
        ::dup2(m_nFile, 2);
        // A lambda without captures converts to the plain function pointer Qt wants. It writes to
        // stderr, which by now is the file, so Qt's messages land beside the printed text.
        m_Previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) {
                std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
            });
    }
    ~OutputCapture()
    {
        // Undoes the constructor in an order that matters: the flush must come while 1 and 2 still
        // point to the file, or the last buffered lines would go to the terminal and escape the
        // scan.
        qInstallMessageHandler(m_Previous);
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_nOut, 1);
        ::dup2(m_nErr, 2);
        ::close(m_nOut);
        ::close(m_nErr);
        ::close(m_nFile);
    }

private:
    int m_nFile, m_nOut, m_nErr;
    QtMessageHandler m_Previous;
};

class SecretsOnDiskTest : public UserTest
{
};

TEST_F(SecretsOnDiskTest, NoPasswordOrAnswerInClearInAnyFileOrOutput)
{
    // The log lies below the application folder, so the folder scan at the end covers the printed
    // output without a step of its own.
    const QString logPath = AppDir() + "/output.log";
    {
        // Declared first in the block and so destroyed last: what the dialogs print while they are
        // destroyed is still captured. The block's end also flushes the log before it is read.
        OutputCapture capture(logPath);
        OpenDatabase();

        RegisterAdminUserDlg registration;
        registration.show();
        TypeText(&registration, "nameEdit", "root");
        TypeText(&registration, "passwordEdit", ROOT_PW);
        TypeText(&registration, "confirmEdit", ROOT_PW);
        TypeText(&registration, "answer1Edit", ANSWER1);
        TypeText(&registration, "answer2Edit", ANSWER2);
        ClickButton(&registration, "registerButton");
        ASSERT_EQ(registration.result(), QDialog::Accepted);
        ASSERT_TRUE(CSingleton<CDatabaseManager>::GetInstance()->CreateDefaultInfo(
            registration.GetUserName().toUtf8().constData(),
            registration.GetPassword().toUtf8().constData()));

        LoginDlg login;
        login.show();
        {
            ModalAnswerer answers(Vyre_MessageBox::Yes, [](QWidget* recovery) {
                // The zero timer puts the typing off until control is back in an event loop. With
                // the dialog as context object, the call is dropped if the dialog is gone by then.
                QTimer::singleShot(0, recovery, [recovery] {
                    // Index 1 is the second question, so the answer typed below has to be ANSWER2.
                    recovery->findChild<QluComboBox*>(QStringLiteral("questionCombo"))
                        ->setCurrentIndex(1);
                    TypeText(recovery, "answerEdit", ANSWER2);
                    TypeText(recovery, "newPasswordEdit", RECOVERED_PW);
                    TypeText(recovery, "confirmEdit", RECOVERED_PW);
                    ClickButton(recovery, "retrieveButton");
                });
            });
            TypeLogin(&login, QStringLiteral("root"), WRONG_PW);
            ASSERT_EQ(answers.Texts().size(), 2);
        }
        TypeLogin(&login, QStringLiteral("root"), RECOVERED_PW);
        ASSERT_EQ(login.result(), QDialog::Accepted);

        // The services start: the user store receives the users from the database.
        StoreForwarder forwarder;
        CDatabaseManager* database = CSingleton<CDatabaseManager>::GetInstance();
        // The cast picks the observable base for config packs; the removal further down uses the
        // same cast so that it addresses the same observer list.
        static_cast<CSyncObservable<CConfigPack*>*>(database)->AddObserver(&forwarder);
        database->SetWorkerPeriod(2);
        ASSERT_TRUE(database->Start());
        CLocalOtherDataManager* otherData = CSingleton<CLocalOtherDataManager>::GetInstance();
        otherData->Initial(4609);
        otherData->SetPassPeriod(2);
        otherData->Start();

        LockMonitorDlg lock;
        lock.show();
        {
            // The same dialog gets a wrong and then a right password, so the accepted result below
            // can only come from the second try.
            ModalAnswerer boxes;
            TypeText(&lock, "passwordEdit", WRONG_PW);
            ClickButton(&lock, "loginButton");
            TypeText(&lock, "passwordEdit", RECOVERED_PW);
            ClickButton(&lock, "loginButton");
        }
        ASSERT_EQ(lock.result(), QDialog::Accepted);

        UserModifyPwdDlg change;
        change.SetSuccessPause(0);
        change.show();
        TypeText(&change, "currentPasswordEdit", RECOVERED_PW);
        TypeText(&change, "newPasswordEdit", NEW_PW);
        TypeText(&change, "confirmEdit", NEW_PW);
        ClickButton(&change, "okButton");
        ASSERT_TRUE(waitFor([&change] { return change.result() == QDialog::Accepted; }));
        // Proves that the new password reached the user store; without it, the scan for NEW_PW
        // could pass simply because nothing was changed.
        ASSERT_TRUE(WARDEN_VerifyPassword(
            CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID(), NEW_PW));
        // Both services stop before the observer is taken off, and it must be off before the block
        // ends, because the forwarder is a local object.
        database->Stop();
        otherData->Stop();
        static_cast<CSyncObservable<CConfigPack*>*>(database)->DeleteObserver(&forwarder);
    }

    int files = 0;
    QDirIterator it(AppDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Files are searched as raw bytes, so the database is covered just like the text files.
        const QByteArray bytes = FileBytes(path);
        ++files;
        for (const char* secret : {ROOT_PW, WRONG_PW, RECOVERED_PW, NEW_PW, ANSWER1, ANSWER2})
            EXPECT_FALSE(bytes.contains(secret)) << secret << " in " << path.toStdString();
    }
    // Guards against a scan that passes because it found no files to look at.
    EXPECT_GE(files, 3) << "the ini file, the database and the output at least";
    EXPECT_TRUE(QFile::exists(IniPath()));
}

} // namespace
} // namespace user_test
