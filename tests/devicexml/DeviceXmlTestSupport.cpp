/*
 * Gives the tests loaded documents, comparable option lists and an XML check outside the DOM
 * library. Text enters through ReadFixture or Reply, goes through LoadXml into a document that the
 * caller owns, and comes back through Reparse when a test wants to see what was really printed.
 * SameTrees writes texts to temporary files and hands them, paired with golden files, to a Python
 * script run through the shell; exit status 0 means equal trees.
 */
#include "DeviceXmlTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/wait.h>

// Stays in the global namespace because googletest finds it through QString's own namespace;
// inside dxt it would not be picked up for failure messages.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toUtf8().constData() << '"';
}

namespace dxt
{

QByteArray ReadFixture(const QString& name)
{
    QFile file(QStringLiteral(DEVICEXML_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open fixture " << name.toStdString();
        // The failure is non-fatal, so the caller goes on with empty bytes, which LoadXml rejects
        // in turn.
        return QByteArray();
    }
    return file.readAll();
}

std::unique_ptr<CXmlParse> LoadFixture(const QString& name)
{
    std::unique_ptr<CXmlParse> doc(new CXmlParse);
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. The caller gets a
    // non-null document even after a failed load.
    EXPECT_TRUE(doc->LoadXml(ReadFixture(name))) << name.toStdString();
    return doc;
}

QByteArray Reply(const QByteArray& body)
{
    // The body goes in unescaped, so a test can also pass markup that is unbalanced on purpose.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><device_config_info>" + body + "</device_config_info>";
}

std::unique_ptr<CXmlParse> LoadBody(const QByteArray& body)
{
    std::unique_ptr<CXmlParse> doc(new CXmlParse);
    EXPECT_TRUE(doc->LoadXml(Reply(body))) << body.constData();
    return doc;
}

std::unique_ptr<CXmlParse> Reparse(const CXmlParse& doc)
{
    std::unique_ptr<CXmlParse> fresh(new CXmlParse);
    EXPECT_TRUE(fresh->LoadXml(doc.GetXml().toUtf8())) << doc.GetXml().toStdString();
    return fresh;
}

QDomElement Channel(const CXmlParse& doc, int channel)
{
    return doc.GetChannelNode(channel, QStringLiteral("channels"), QStringLiteral("channel")).toElement();
}

QDomElement Family(const CXmlParse& doc, int channel, const char* family)
{
    // A missing channel gives a null element, whose first child is null as well, so no check is
    // needed here.
    return Channel(doc, channel).firstChildElement(QString::fromLatin1(family));
}

Options ToOptions(const XML_DEVICE_INFO::ID_VALUE_LIST& list)
{
    Options options;
    for (const XML_DEVICE_INFO::_ID_VALUE_& option : list)
        options.emplace_back(option.id, option.value);
    return options;
}

Options Range(int first, int last)
{
    Options options;
    // The 64-bit counter lets the loop end when last is the largest int; an int would overflow at
    // ++n. With first above last the result is empty.
    for (qint64 n = first; n <= last; ++n)
        options.emplace_back(static_cast<int>(n), QString::number(n));
    return options;
}

namespace
{
QString ShellQuote(const QString& text)
{
    QString quoted = text;
    // Inside single quotes the shell leaves everything but the quote itself alone, so it's becomes
    // 'it'\''s'.
    quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
} // namespace

int RunPythonScript(const QString& script, const QStringList& args)
{
    QString command = ShellQuote(QStringLiteral(QV_PYTHON3)) + QLatin1Char(' ') +
                      ShellQuote(QStringLiteral(DEVICEXML_SCRIPT_DIR "/") + script);
    for (const QString& arg : args)
        command += QLatin1Char(' ') + ShellQuote(arg);
    const int status = std::system(command.toUtf8().constData());
    // A child killed by a signal has no exit code and counts as -1. A command the shell cannot
    // find still exits normally, with 127.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

::testing::AssertionResult SameTree(const QString& xml, const QString& goldenName)
{
    return SameTrees({{xml, goldenName}});
}

::testing::AssertionResult SameTrees(const std::vector<std::pair<QString, QString>>& pairs)
{
    // Must live until the script has finished, because its destructor deletes the files.
    QTemporaryDir dir;
    QStringList args;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const QString produced = dir.path() + QStringLiteral("/produced%1.xml").arg(i);
        QFile file(produced);
        if (!file.open(QIODevice::WriteOnly))
            return ::testing::AssertionFailure() << "cannot write " << produced.toStdString();
        file.write(pairs[i].first.toUtf8());
        // Closing flushes the buffer, so Python reads the complete file.
        file.close();
        // The arguments alternate: produced file, golden file, next produced file.
        args << produced << QStringLiteral(DEVICEXML_DATA_DIR "/") + pairs[i].second;
    }
    const int status = RunPythonScript(QStringLiteral("compare_trees.py"), args);
    if (status == 0)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "trees differ (status " << status << ")";
    if (pairs.size() == 1)
        failure << " from " << pairs.front().second.toStdString() << ":\n" << pairs.front().first.toStdString();
    return failure;
}

} // namespace dxt
