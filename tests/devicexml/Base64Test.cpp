// The Base64 of free texts, checked against Python's base64 module.
#include "DeviceXmlTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace dxt;

namespace
{

// Checks CXmlParse's Base64 coder in both directions against output from a Python script, so the
// expected values do not come from the code under test. Samples supplies the texts, PythonBase64
// passes them through a temporary directory and returns one line per text, and the tests pair the
// two lists by index. The last test covers irregular input with results written by hand.
QStringList Samples()
{
    QStringList samples = {
        QString(), QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("abcd"),
        QStringLiteral("CAM1"), QStringLiteral("???"), QStringLiteral("?>>"), // alphabet ends "/" and "+"
        QStringLiteral("T\u00fcr S\u00fcd"), QStringLiteral("\u5317\u95e8 \u6444\u50cf\u673a"),
        QStringLiteral("\U0001F600 smile"), QStringLiteral("line\nbreak\ttab"),
    };
    QString longText;
    // Adds 300 pairs of a one-byte and a three-byte character: 1200 UTF-8 bytes, or 1600 Base64
    // characters, enough for the MIME form to break lines inside the text.
    for (int i = 0; i < 300; ++i)
        longText += QChar(0x20 + i % 90) + QString(QChar(0x4e00 + i));
    samples << longText;
    return samples;
}

// Runs the Python helper over the samples' UTF-8 bytes; one output line per sample.
QStringList PythonBase64(const QStringList& samples, const char* mode)
{
    QTemporaryDir dir;
    const QString in = dir.path() + QStringLiteral("/in.txt");
    const QString out = dir.path() + QStringLiteral("/out.txt");
    QFile input(in);
    // EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(input.open(QIODevice::WriteOnly));
    // Hex keeps a line break inside a sample from splitting its line, and an empty sample still
    // gets a line.
    for (const QString& sample : samples)
        input.write(sample.toUtf8().toHex() + "\n");
    // Closing flushes the buffered lines before the script reads them.
    input.close();
    EXPECT_EQ(0, RunPythonScript(QStringLiteral("base64_lines.py"), {QString::fromLatin1(mode), in, out}));
    QFile output(out);
    EXPECT_TRUE(output.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromLatin1(output.readAll()).split(QLatin1Char('\n'));
    lines.removeLast(); // after the last line break
    return lines;
}

} // namespace

TEST(Base64Test, EncodingMatchesPython)
{
    const QStringList samples = Samples();
    const QStringList expected = PythonBase64(samples, "encode");
    ASSERT_EQ(samples.size(), expected.size());
    for (int i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(samples[i].toStdString());
        EXPECT_EQ(expected[i], CXmlParse::QStringToSBase64Coder(samples[i]));
        EXPECT_EQ(samples[i], CXmlParse::Base64CoderToQString(expected[i]));
    }
}

TEST(Base64Test, DecodingSkipsLineBreaksOfTheMimeForm)
{
    const QStringList samples = Samples();
    const QStringList mime = PythonBase64(samples, "encodebytes");
    ASSERT_EQ(samples.size(), mime.size());
    for (int i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(samples[i].toStdString());
        QString text = mime[i];
        // The helper's lines carry each break as a backslash and an n; real line breaks are
        // restored here.
        text.replace(QLatin1String("\\n"), QLatin1String("\n"));
        EXPECT_EQ(samples[i], CXmlParse::Base64CoderToQString(text));
    }
}

TEST(Base64Test, TextsThatAreNotPlainBase64)
{
    struct Case {
        const char* name;
        QString input;
        QString decoded;
    };
    // QQBC decodes to the bytes 41 00 42, so the text is A; RUZH would add EFG if decoding went
    // past the padding.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"stops at the first padding", QStringLiteral("QUJD=RUZH"), QStringLiteral("ABC")},
        {"skips blanks and foreign bytes", QStringLiteral(" QU\u00e4JD "), QStringLiteral("ABC")},
        {"not Base64 at all", QStringLiteral("!!!"), QString()},
        {"ends at a decoded zero byte", QStringLiteral("QQBC"), QStringLiteral("A")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.decoded, CXmlParse::Base64CoderToQString(c.input));
    }
    // Encoding stops at the first zero character.
    EXPECT_EQ(CXmlParse::QStringToSBase64Coder(QStringLiteral("ab")),
              CXmlParse::QStringToSBase64Coder(QString::fromLatin1("ab\0cd", 5)));
}
