// Badges that the media library draws in the top-right corner of a video cell: the sound
// badge, the digital zoom level and the play speed. They sit on live video, so each is a dark
// translucent plate with white marks.
#include "SkinArt.h"
#include "SkinCatalog.h"
#include "SkinGlyph.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {

const int kHeight = 24;

QFont badgeFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setBold(true);
    return font;
}

// A plate with an optional symbol at the left and a text.
QImage plate(Glyph glyph, bool withGlyph, const QString& text)
{
    const QFont font = badgeFont();
    const int textWidth = text.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(text);
    const int glyphWidth = withGlyph ? 20 : 0;
    int width = 8 + glyphWidth + textWidth + (text.isEmpty() ? 0 : 8) - (withGlyph && !text.isEmpty() ? 2 : 0);
    width = qMax(width, kHeight);
    width += width % 2;
    QImage image = SkinArt::canvas(width, kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, kHeight - 1), 5, 5);
    int x = text.isEmpty() ? (width - glyphWidth) / 2 : 5;
    if (withGlyph) {
        SkinGlyph::draw(p, QRectF(x, 2, 20, 20), glyph, QColor(255, 255, 255), 2.0);
        x += glyphWidth - 2;
    }
    if (!text.isEmpty()) {
        p.setFont(font);
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRect(x, 0, width - x - 4, kHeight), Qt::AlignCenter, text);
    }
    return image;
}

} // namespace

void addStatePictures(SkinCatalog& catalog)
{
    const QString times = QString(QChar(0x00D7));
    catalog.add(QStringLiteral("AudioState.ico"), plate(Glyph::SpeakerOn, true, QString()));
    for (int zoom : {2, 4, 8, 16})
        catalog.add(QStringLiteral("ZoomState_%1.ico").arg(zoom),
                    plate(Glyph::Magnifier, true, QString::number(zoom) + times));
    for (int speed : {32, 16, 8, 4, 2})
        catalog.add(QStringLiteral("playSpeed_1-%1.ico").arg(speed),
                    plate(Glyph::Play, false, QStringLiteral("1/%1").arg(speed) + times));
    for (int speed : {2, 4, 8, 16, 32})
        catalog.add(QStringLiteral("playSpeed_%1.ico").arg(speed),
                    plate(Glyph::Play, false, QString::number(speed) + times));
}
