#include "GLCharacterSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <epoxy/gl.h>

#include <cstring>

bool GLCharacterSurface::Render(const char* text)
{
    if (!text || !*text)
        return false;
    // Fonts need the GUI application's font database.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString line = QString::fromUtf8(text);
    QFont font(QStringLiteral("Lucida Grande"));
    font.setPixelSize(FONT_PIXELS);
    const QFontMetricsF metrics(font);
    const int width = static_cast<int>(metrics.horizontalAdvance(line));
    const int height = static_cast<int>(metrics.ascent() + metrics.descent());
    if (width / 2 <= 0 || height / 2 <= 0)
        return false;

    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addText(0.0, metrics.ascent(), font, line);
        painter.fillPath(path, Qt::white);
        painter.strokePath(path, QPen(Qt::white, 1.0));
    }
    // Bottom-up rows, as the texture wants them.
    const QImage flipped = image.mirrored(false, true);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + row * static_cast<size_t>(y), flipped.constScanLine(y), row);
    SetPixels(std::move(pixels), width, height, GL_RGBA, width / 2, height / 2);
    return true;
}
