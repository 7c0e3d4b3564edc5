/*
 * Implements the fixture and helpers that the configuration tests share. SetUp points the
 * application directory at a temporary one before the manager starts, so the ini file lies there,
 * and TearDown undoes this in reverse. Packs applied by a test reach the recorder as notices, and
 * the saved file can be read back by a Python script that does not rely on the program's own
 * reader. One application object is created for the whole run, because Qt's event handling needs
 * it.
 */
#include "ConfigTestSupport.h"

#include "CAppHelper.h"
#include "CCfgItemIterator.h"
#include "Tessel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The queued roads of the local configuration need an application object.
class QtApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these must outlast this function.
        static int argc = 1;
        static char name[] = "config_tests";
        static char* argv[] = {name, nullptr};
        m_pApp.reset(new QCoreApplication(argc, argv));
    }
    void TearDown() override { m_pApp.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_pApp;
};

::testing::Environment* const g_qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace

void NoticeRecorder::Update(QDomDocument& doc, CSyncObservable<QDomDocument&>* from)
{
    Notice notice;
    const QDomElement root = doc.documentElement();
    // Notices come in two forms. Under a "root" element the values are the text of child elements;
    // otherwise they are taken as node values of the elements with those names. A value that is
    // not found is recorded as an empty string.
    if (root.tagName() == QLatin1String("root")) {
        notice.strOperator = root.firstChildElement(QStringLiteral("Operator")).text();
        notice.strInfoType = root.firstChildElement(QStringLiteral("Info_Type")).text();
    } else {
        notice.strOperator = doc.elementsByTagName(QStringLiteral("Operator")).item(0).nodeValue();
        notice.strInfoType = doc.elementsByTagName(QStringLiteral("Info_Type")).item(0).nodeValue();
    }
    notice.pSource = from;
    notice.threadID = std::this_thread::get_id();
    m_Notices.push_back(notice);
    if (m_OnNotice)
        m_OnNotice();
}

std::vector<QString> NoticeRecorder::InfoTypes() const
{
    std::vector<QString> types;
    for (const Notice& notice : m_Notices)
        types.push_back(notice.strInfoType);
    return types;
}

QMap<QString, QString> ReadIniWithPython(const QString& path)
{
    QMap<QString, QString> values;
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // EXPECT with an explicit return, because the ASSERT macros can only be used in functions that
    // return void.
    EXPECT_FALSE(python.isEmpty()) << "python3 is needed to read the ini file";
    if (python.isEmpty())
        return values;
    QProcess process;
    process.start(python, QStringList()
                              << QStringLiteral(QV_CONFIG_TEST_DIR "/ini_dump.py") << path);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(0, process.exitCode()) << process.readAllStandardError().constData();
    const QJsonObject object = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        values.insert(it.key(), it.value().toString());
    return values;
}

QString LE32Hex(std::initializer_list<tuint32> values)
{
    QString hex;
    // Lowest byte first, two digits each: 0x01020304 becomes "bytes:04030201".
    for (tuint32 v : values)
        for (int shift = 0; shift < 32; shift += 8)
            hex += QStringLiteral("%1").arg((v >> shift) & 0xFF, 2, 16, QLatin1Char('0'));
    return QStringLiteral("bytes:") + hex;
}

QString ElementValue(const QDomDocument& doc, const char* name)
{
    // If no element has that name, item(0) is a null node and the result is empty, the same as for
    // an element without a value.
    const QDomNode node = doc.elementsByTagName(QString::fromLatin1(name)).item(0);
    return node.nodeValue().isEmpty() ? node.toElement().text() : node.nodeValue();
}

void ConfigTest::SetUp()
{
    m_pAppDir.reset(new QTemporaryDir);
    ASSERT_TRUE(m_pAppDir->isValid());
    CAppHelper::SetApplicationDir(m_pAppDir->path());
    // New node ids are counted in the temporary directory.
    ASSERT_TRUE(TESSEL_SetExePath(m_pAppDir->path().toUtf8().constData()));
    ASSERT_EQ(0, Manager()->Initial(&m_Factory));
    Manager()->AddObserver(&m_Observer);
}

void ConfigTest::TearDown()
{
    // The observer leaves while the manager still exists, and the directory goes last, after the
    // manager that works in it has been released.
    Manager()->DeleteObserver(&m_Observer);
    Manager()->Quit();
    CSingleton<CLocalConfigManager>::ReleaseInstance();
    CAppHelper::SetApplicationDir(QString());
    m_pAppDir.reset();
}

CLocalConfigManager* ConfigTest::Manager()
{
    // Fetched anew on every call. Reload releases the instance, so a pointer kept across it would
    // dangle.
    return CSingleton<CLocalConfigManager>::GetInstance();
}

QString ConfigTest::IniPath() const
{
    return m_pAppDir->filePath(QStringLiteral("AppBasicCfg.ini"));
}

void ConfigTest::WriteIni(const std::string& text) const
{
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
    // Qt keeps read ini files cached by size and time: give every rewrite its own time.
    static qint64 s_rewrites = 0;
    file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++s_rewrites),
                     QFileDevice::FileModificationTime);
}

void ConfigTest::Reload()
{
    // Nothing is saved here, so changes a test has not saved itself are dropped. Tests rely on
    // this to get back to the state of the file.
    Manager()->Quit();
    CSingleton<CLocalConfigManager>::ReleaseInstance();
    ASSERT_EQ(0, Manager()->Initial(&m_Factory));
    Manager()->AddObserver(&m_Observer);
    Manager()->LoadConfig();
    // Cleared after loading, so notices caused by the load are not counted as results of the next
    // pack.
    m_Observer.m_Notices.clear();
}

CConfigItemBase* ConfigTest::ItemBase(unsigned int id)
{
    // Takes the first item with that id, or gives a null pointer when there is none.
    CCfgItemIterator it(id);
    return it.HasNext() ? it.GetNext() : nullptr;
}

QDomDocument ConfigTest::ItemDoc(unsigned int id)
{
    QDomDocument doc;
    CConfigItemBase* item = ItemBase(id);
    EXPECT_NE(nullptr, item);
    if (item)
        item->GetItemInfo(doc);
    return doc;
}
