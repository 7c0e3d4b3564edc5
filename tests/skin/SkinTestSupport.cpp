#include "SkinTestSupport.h"

#include "widgets/SkinStyleSheet.h"

#include <QApplication>
#include <QDirIterator>
#include <QFont>
#include <QMutex>

namespace {

QMutex g_lock;
QStringList* g_messages = nullptr;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&g_lock);
    if (g_messages)
        g_messages->append(message);
}

} // namespace

QApplication* skinTestApp()
{
    static int argc = 1;
    static char name[] = "skin_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        QFont font(QStringLiteral("Lucida Grande"));
        font.setPixelSize(13);
        QApplication::setFont(font);
        return a;
    }();
    return app;
}

bool applySkinStyleSheet()
{
    return SkinStyleSheet::apply(skinTestApp());
}

QStringList sourceFiles(const QStringList& folders, const QStringList& suffixes)
{
    QStringList files;
    for (const QString& folder : folders) {
        QDirIterator it(QStringLiteral(QV_SOURCE_ROOT "/") + folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("/build/")) || path.contains(QLatin1String("/build-")))
                continue;
            for (const QString& suffix : suffixes) {
                if (path.endsWith(suffix)) {
                    files << path;
                    break;
                }
            }
        }
    }
    files.sort();
    return files;
}

MessageCapture::MessageCapture()
{
    QMutexLocker lock(&g_lock);
    g_messages = new QStringList;
    g_previous = qInstallMessageHandler(collect);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(g_previous);
    QMutexLocker lock(&g_lock);
    delete g_messages;
    g_messages = nullptr;
}

QStringList MessageCapture::messages() const
{
    QMutexLocker lock(&g_lock);
    return g_messages ? *g_messages : QStringList();
}

QStringList MessageCapture::styleProblems() const
{
    QStringList problems;
    for (const QString& m : messages()) {
        if (m.contains(QLatin1String("style"), Qt::CaseInsensitive) ||
            m.contains(QLatin1String("parse"), Qt::CaseInsensitive) ||
            m.contains(QLatin1String("pixmap"), Qt::CaseInsensitive) ||
            m.contains(QLatin1String("Could not"), Qt::CaseInsensitive))
            problems << m;
    }
    return problems;
}

QColor meanColor(const QImage& image, const QRect& rect)
{
    const QImage part = image.copy(rect).convertToFormat(QImage::Format_ARGB32);
    qint64 r = 0, g = 0, b = 0;
    const qint64 n = qint64(part.width()) * part.height();
    for (int y = 0; y < part.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(part.constScanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
        }
    }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}
