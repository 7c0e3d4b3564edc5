// "Quillview.ini": defaults without a file, the device kinds, the device connection limits, the
// login-name history in its fixed records (also as Python reads the file), the protection pairs
// kept as hashes and the file readable by its owner only.
#include "UserTestSupport.h"

#include "config/CAppBasicConfig.h"

#include <CSingleton.h>

#include <QFile>
#include <QSettings>

#include <sys/stat.h>

namespace user_test
{
namespace
{

// The tests work from both ends: they write the file with Put and read it through the
// CAppBasicConfig singleton, or write through the singleton and inspect the file. Many rewrite the
// file between two calls on the same instance, so the getters have to follow the file and may not
// keep values from an earlier read.
class AppBasicConfigTest : public UserTest
{
protected:
    CAppBasicConfig* Config() { return CSingleton<CAppBasicConfig>::GetInstance(); }

    // Writes a key as a hand-edited file would hold it.
    void Put(const QString& key, const QVariant& value)
    {
        // QSettings writes its changes out when it is destroyed at the end of this function, so
        // the file is complete before the caller asks the singleton for the value.
        QSettings settings(IniPath(), QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        settings.setValue(key, value);
    }

    std::list<QString> History()
    {
        std::list<QString> names;
        Config()->GetHistroyLoginUser(names);
        return names;
    }

    // Returns the permission bits alone; the mask removes the file type that st_mode also
    // contains.
    mode_t Mode()
    {
        struct stat st;
        EXPECT_EQ(::stat(QFile::encodeName(IniPath()).constData(), &st), 0);
        return st.st_mode & 0777;
    }
};

TEST_F(AppBasicConfigTest, FirstStartWithoutFileGivesTheDefaults)
{
    EXPECT_EQ(Config()->GetIniPath(), IniPath());
    EXPECT_TRUE(History().empty());
    EXPECT_TRUE(Config()->IsEnableAddIPC());
    EXPECT_TRUE(Config()->IsEnableAddDVR3());
    EXPECT_TRUE(Config()->IsEnableAddTarn());
    EXPECT_TRUE(Config()->IsEnableAddP2P());
    EXPECT_EQ(Config()->GetP2PPort(), 8989);
    char address[128] = {0};
    EXPECT_TRUE(Config()->GetP2PAddr(address, sizeof(address)));
    EXPECT_STREQ(address, CAppBasicConfig::DEFAULT_P2P_ADDR);
    QString question, answer;
    EXPECT_FALSE(Config()->GetPWDProtectedGroup1(question, answer));
    EXPECT_FALSE(Config()->GetPWDProtectedGroup2(question, answer));
    EXPECT_FALSE(Config()->HasPWDProtection());
    EXPECT_EQ(Config()->GetHKMaxChannel(), 0);
    EXPECT_EQ(Config()->GetDahuaMaxChannel(), 0);
    EXPECT_EQ(Config()->GetCurrLoginUserID(), 0u);
    // The node type is set here and read back, yet the file must still be missing at the end of
    // the test, so this value is not kept in it.
    EXPECT_EQ(Config()->SetCurrAppNodeType(4609), 0u);
    EXPECT_EQ(Config()->GetCurrAppNodeType(), 4609u);
    // Reading writes no defaults back.
    EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(AppBasicConfigTest, DeviceKindIsOfferedWhenTheLowByteIsSet)
{
    // The number counts modulo 256: 256 is 0x100 with a low byte of 0, 257 is 0x101 with 1, and -1
    // has 0xFF. Text that is no number counts as 0. An empty value is not an absent key, for which
    // the kind is offered.
    const struct
    {
        const char* text;
        bool offered;
    } cases[] = {{"0", false}, {"abc", false}, {"256", false}, {"2", true},
                 {"1", true},  {"257", true},  {"-1", true},   {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // All four kinds get the same text, so each getter is checked against every row.
        Put(QStringLiteral("EnableAddDeviceType/IPC"), QString::fromLatin1(c.text));
        Put(QStringLiteral("EnableAddDeviceType/DVR3"), QString::fromLatin1(c.text));
        Put(QStringLiteral("EnableAddDeviceType/Tarn"), QString::fromLatin1(c.text));
        Put(QStringLiteral("EnableAddDeviceType/P2P"), QString::fromLatin1(c.text));
        EXPECT_EQ(Config()->IsEnableAddIPC(), c.offered);
        EXPECT_EQ(Config()->IsEnableAddDVR3(), c.offered);
        EXPECT_EQ(Config()->IsEnableAddTarn(), c.offered);
        EXPECT_EQ(Config()->IsEnableAddP2P(), c.offered);
    }
}

TEST_F(AppBasicConfigTest, P2PServerAddressIsCutToTheBufferAndPortMustBeANumber)
{
    Put(QStringLiteral("P2PServer/P2PAddr"), QStringLiteral("nat.example.org"));
    Put(QStringLiteral("P2PServer/P2PPort"), QStringLiteral("7000"));
    char address[8];
    // The buffer starts without any zero byte, so the terminator after "nat.exa" must come from
    // the call: seven characters and one zero fill the eight bytes.
    std::memset(address, 'x', sizeof(address));
    EXPECT_TRUE(Config()->GetP2PAddr(address, sizeof(address)));
    EXPECT_STREQ(address, "nat.exa");
    EXPECT_EQ(Config()->GetP2PPort(), 7000);
    // The default port 8989 applies to a missing key only. A value that is present but not a
    // number gives 0.
    Put(QStringLiteral("P2PServer/P2PPort"), QStringLiteral("port"));
    EXPECT_EQ(Config()->GetP2PPort(), 0);
}

TEST_F(AppBasicConfigTest, DeviceConnectionLimitsAreBoundedAndZeroKeepsTheSdkDefault)
{
    // Values above zero are held between 500 and 3600000, so 100 is raised and 99999999999
    // lowered. The latter does not fit 32 bits and must not wrap around to some smaller number.
    // Negative, empty and unreadable values give 0, as an absent key does.
    const struct
    {
        const char* text; // null: the key is absent
        unsigned int ms;
    } cases[] = {{nullptr, 0},  {"abc", 0},        {"", 0},         {"-5", 0},
                 {"0", 0},      {"100", 500},      {"15000", 15000}, {"99999999999", 3600000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(absent)");
        for (const char* key : {"ConnectLimitMs", "KeepAliveMs", "SilenceLimitMs"}) {
            const QString path = QStringLiteral("DeviceConnection/") + QLatin1String(key);
            if (c.text)
                Put(path, QString::fromLatin1(c.text));
            else
                QSettings(IniPath(), QSettings::IniFormat).remove(path);
        }
        // Starting from 1, which no row expects, shows that the call really writes all three
        // values, the zeros included.
        unsigned int connect = 1, keepAlive = 1, silence = 1;
        Config()->GetDeviceConnectionLimits(connect, keepAlive, silence);
        EXPECT_EQ(connect, c.ms);
        EXPECT_EQ(keepAlive, c.ms);
        EXPECT_EQ(silence, c.ms);
    }
}

TEST_F(AppBasicConfigTest, HistoryKeepsNamesOfAtMost127BytesOnCharacterBoundaries)
{
    // The longest name that fits: 127 bytes and the terminator fill a field of 128.
    const QString exact = QString(127, QLatin1Char('a'));
    // 126 ASCII bytes and a two-byte letter: the letter would straddle byte 127.
    const QString straddling = QString(126, QLatin1Char('b')) + QString::fromUtf8("é");
    const struct
    {
        const char* name;
        QString stored;
        QString read;
    } cases[] = {
        {"127 bytes kept", exact, exact},
        {"128 bytes cut to 127", exact + QLatin1Char('z'), exact},
        {"a letter across the limit is dropped whole", straddling, QString(126, QLatin1Char('b'))},
        {"UTF-8 name", QString::fromUtf8("値班員 Ørsted"), QString::fromUtf8("値班員 Ørsted")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The short name in front shows that a cut name leaves the record before it intact and
        // that the order is kept.
        std::list<QString> names = {QStringLiteral("first"), c.stored};
        Config()->SetHistoryLoginUser(names);
        EXPECT_EQ(History(), (std::list<QString>{QStringLiteral("first"), c.read}));
    }
}

TEST_F(AppBasicConfigTest, ElevenNamesKeepTheLastTenOldestFirst)
{
    std::list<QString> names;
    for (int i = 1; i <= 11; ++i)
        names.push_back(QStringLiteral("user%1").arg(i));
    Config()->SetHistoryLoginUser(names);
    std::list<QString> expected;
    // The loop starts at 2 because user1, the oldest, is the one dropped.
    for (int i = 2; i <= 11; ++i)
        expected.push_back(QStringLiteral("user%1").arg(i));
    EXPECT_EQ(History(), expected);
}

TEST_F(AppBasicConfigTest, HistoryIsTenFixedRecordsAsPythonReadsThem)
{
    std::list<QString> names = {QStringLiteral("admin"), QStringLiteral("guard")};
    Config()->SetHistoryLoginUser(names);
    const std::map<QString, QString> ini = ReadIniWithPython(IniPath());
    ASSERT_EQ(ini.count(QStringLiteral("LoginServerList/LOGIN_USERNAME")), 1u);
    const QString value = ini.at(QStringLiteral("LoginServerList/LOGIN_USERNAME"));
    ASSERT_TRUE(value.startsWith(QLatin1String("bytes:")));
    // The helper marks binary values with "bytes:" and gives them in hex; mid(6) skips these six
    // characters.
    const QByteArray blob = QByteArray::fromHex(value.mid(6).toLatin1());
    // Ten records of 132 bytes each. The size stays the same however many names there are, here
    // two.
    ASSERT_EQ(blob.size(), 1320);
    auto record = [&blob](int i) { return blob.mid(i * 132, 132); };
    QByteArray admin(132, '\0');
    admin.replace(0, 5, "admin");
    // The name field takes bytes 0 to 127, and the byte behind it marks the record as in use. The
    // three bytes after that stay zero.
    admin[128] = 1;
    QByteArray guard(132, '\0');
    guard.replace(0, 5, "guard");
    guard[128] = 1;
    EXPECT_EQ(record(0), admin);
    EXPECT_EQ(record(1), guard);
    // Free slots must be zero throughout, so nothing of an earlier name can remain in them.
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(record(i), QByteArray(132, '\0')) << "slot " << i;
}

TEST_F(AppBasicConfigTest, HandEditedHistoryIsReadOnlyAsFarAsItGoes)
{
    // One whole record of 132 bytes and 68 bytes of a second. The second has a readable name at
    // its start but ends before its mark at offset 128, so it must be left out.
    QByteArray oneAndAHalf(200, '\0');
    oneAndAHalf.replace(0, 4, "root");
    oneAndAHalf[128] = 1;
    oneAndAHalf.replace(132, 5, "cut o");
    // Without a zero in the name field, reading must stop at its end: 128 letters are expected,
    // and neither the mark nor the "n" bytes behind it may join them.
    QByteArray unterminated(132, 'n');
    unterminated[128] = 1;
    // Two whole records. The first has a name but no mark at offset 128, so the mark decides
    // whether a slot counts, not the text in it.
    QByteArray unusedSlot(264, '\0');
    unusedSlot.replace(0, 5, "ghost");
    unusedSlot.replace(132, 4, "live");
    unusedSlot[132 + 128] = 1;
    const struct
    {
        const char* name;
        QByteArray blob;
        std::list<QString> names;
    } cases[] = {
        {"a record and a half: only the whole record", oneAndAHalf, {QStringLiteral("root")}},
        {"shorter than one record", QByteArray("admin"), {}},
        {"empty value", QByteArray(), {}},
        {"no terminator in the name field", unterminated, {QString(128, QLatin1Char('n'))}},
        {"a slot not in use is skipped", unusedSlot, {QStringLiteral("live")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(QStringLiteral("LoginServerList/LOGIN_USERNAME"), c.blob);
        EXPECT_EQ(History(), c.names);
    }
}

TEST_F(AppBasicConfigTest, ProtectionAnswersAreStoredAsHashesAndTheQuestionsReadable)
{
    const QString question = QString::fromUtf8("What is your favorite food?");
    ASSERT_TRUE(Config()->SetPWDProtectedGroup1(question, QStringLiteral("Dumplings 42")));
    QString readQuestion, stored;
    // The getter returns the question as text but the answer in its stored form; the plain answer
    // cannot be had back from it.
    EXPECT_TRUE(Config()->GetPWDProtectedGroup1(readQuestion, stored));
    EXPECT_EQ(readQuestion, question);
    EXPECT_TRUE(stored.startsWith(QLatin1String("$pb2$"))) << stored.toStdString();

    const std::map<QString, QString> ini = ReadIniWithPython(IniPath());
    EXPECT_EQ(ini.at(QStringLiteral("PWD_PROTECTED_SECTION/QUESTION_1")), question);
    EXPECT_EQ(ini.at(QStringLiteral("PWD_PROTECTED_SECTION/ANSWER_1")), stored);
    // Searching the raw bytes covers the whole file, so a plain copy of the answer under some
    // other key would be found as well.
    EXPECT_FALSE(FileBytes(IniPath()).contains("Dumplings"));
    EXPECT_EQ(Mode(), 0600u);
}

TEST_F(AppBasicConfigTest, QuestionWithoutAnswerIsNotAPair)
{
    Put(QStringLiteral("PWD_PROTECTED_SECTION/QUESTION_1"), QStringLiteral("Pet?"));
    // Both start with a value the file does not hold, which shows that they are overwritten even
    // when the call returns false.
    QString question = QStringLiteral("old"), answer = QStringLiteral("old");
    EXPECT_FALSE(Config()->GetPWDProtectedGroup1(question, answer));
    EXPECT_EQ(question, QStringLiteral("Pet?"));
    EXPECT_TRUE(answer.isEmpty());
}

TEST_F(AppBasicConfigTest, ProtectionCountsAsRegisteredByTheRule)
{
    const QString a = QStringLiteral("Question A"), b = QStringLiteral("Question B");
    // It has only the beginning of a stored answer and would match nothing. That is enough here,
    // as registration depends on an answer being present and not on its content.
    const QString x = QStringLiteral("$pb2$stored");
    // A complete first pair is enough. Otherwise the second must be complete and its question must
    // differ from the first one, even if that one has no answer: A without answer and then A with
    // one does not count, while A and then B with one does.
    const struct
    {
        const char* name;
        QString q1, a1, q2, a2;
        bool registered;
    } cases[] = {
        {"nothing", {}, {}, {}, {}, false},
        {"first pair complete", a, x, {}, {}, true},
        {"only the second pair complete", {}, {}, b, x, true},
        {"first question without answer, second pair repeats it", a, {}, a, x, false},
        {"first question without answer, second pair differs", a, {}, b, x, true},
        {"two complete pairs with one question count through the first", a, x, a, x, true},
        {"answer without question", {}, x, {}, x, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four keys are written for every row, the empty ones too, so nothing of the row
        // before remains.
        Put(QStringLiteral("PWD_PROTECTED_SECTION/QUESTION_1"), c.q1);
        Put(QStringLiteral("PWD_PROTECTED_SECTION/ANSWER_1"), c.a1);
        Put(QStringLiteral("PWD_PROTECTED_SECTION/QUESTION_2"), c.q2);
        Put(QStringLiteral("PWD_PROTECTED_SECTION/ANSWER_2"), c.a2);
        EXPECT_EQ(Config()->HasPWDProtection(), c.registered);
    }
}

TEST_F(AppBasicConfigTest, AnswerMatchesExactlyAsTypedFirstPairFirst)
{
    // Stored forms of few iterations: checked the same way, in a fraction of the time.
    const QString same = QStringLiteral("Favorite movie?");
    // Both pairs share one question, so the question cannot settle which pair is meant; the answer
    // has to be tried against the first and then against the second.
    Put(QStringLiteral("PWD_PROTECTED_SECTION/QUESTION_1"), same);
    Put(QStringLiteral("PWD_PROTECTED_SECTION/ANSWER_1"),
        QString::fromStdString(FastHash(" Casablanca")));
    Put(QStringLiteral("PWD_PROTECTED_SECTION/QUESTION_2"), same);
    Put(QStringLiteral("PWD_PROTECTED_SECTION/ANSWER_2"),
        QString::fromStdString(FastHash("Metropolis")));
    // The expected number is the pair that matched, with 0 for none. The rows differ from a right
    // answer by one space, by case or by the question, so any trimming or folding of the input
    // would show.
    const struct
    {
        const char* name;
        QString question;
        QString answer;
        int pair;
    } cases[] = {
        {"first answer with its leading space", same, QStringLiteral(" Casablanca"), 1},
        {"second answer to the same question", same, QStringLiteral("Metropolis"), 2},
        {"leading space missing", same, QStringLiteral("Casablanca"), 0},
        {"extra trailing space", same, QStringLiteral("Metropolis "), 0},
        {"other case", same, QStringLiteral("metropolis"), 0},
        {"right answer, other question", QStringLiteral("Favorite song?"),
         QStringLiteral("Metropolis"), 0},
        {"empty answer", same, QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Config()->MatchPWDProtected(c.question, c.answer), c.pair);
    }
}

TEST_F(AppBasicConfigTest, EveryWriteLeavesTheFileToItsOwner)
{
    // A file left readable by others, by an older client or by hand.
    Put(QStringLiteral("P2PServer/P2PPort"), QStringLiteral("8989"));
    // Sets the mode to 0644. The write below has to narrow the rights of a file that already
    // exists, not just create new ones with narrow rights.
    ASSERT_TRUE(QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ReadGroup | QFile::ReadOther));
    std::list<QString> names = {QStringLiteral("admin")};
    Config()->SetHistoryLoginUser(names);
    EXPECT_EQ(Mode(), 0600u);
    // The other keys survive the write.
    EXPECT_EQ(Config()->GetP2PPort(), 8989);

    // With the file gone, the next write has to create it, and the mode must be 0600 in this case
    // too. It also goes through another setter than the first half.
    QFile::remove(IniPath());
    ASSERT_TRUE(Config()->SetPWDProtectedGroup2(QStringLiteral("Q"), QStringLiteral("A")));
    EXPECT_EQ(Mode(), 0600u);
}

} // namespace
} // namespace user_test
