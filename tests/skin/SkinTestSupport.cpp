/*
 * Lists source files by suffix for the text scans and averages the colour of a picture region for
 * telling frames apart.
 */
#include "SkinTestSupport.h"

#include <QDirIterator>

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
                    // Without the break, a file matching two suffixes would be listed twice.
                    break;
                }
            }
        }
    }
    files.sort();
    return files;
}

QColor meanColor(const QImage& image, const QRect& rect)
{
    // In ARGB32 a scan line can be read as QRgb values, whatever format the picture came in.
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
    // An image without pixels gives an invalid colour instead of a division by zero. Alpha is not
    // averaged.
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}
