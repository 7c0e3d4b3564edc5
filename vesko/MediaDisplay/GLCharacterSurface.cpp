/*
 * Turns a text into an RGBA image and passes its pixels to the overlay base class with SetPixels.
 * Render stores the text and lays it out on one line; NeedsLayout then compares the result with
 * the view's width, and Layout can run again from the stored text to wrap it. The wrap width of
 * the last layout is remembered, so the same width is not laid out twice. Sizes are in image
 * pixels while drawing and in points, two pixels each, towards the view.
 */
#include "GLCharacterSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStringList>
#include <epoxy/gl.h>

#include <cmath>
#include <cstring>

namespace {

// Around the lines, in image pixels (half of it shown).
const int PADDING = 6;

// Greedy lines of at most `width` pixels: words stay whole where they fit, a word longer
// than a line is cut between characters.
QStringList WrapLines(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    if (width <= 0)
        return {text};
    QStringList lines;
    QString line;
    // Runs of spaces collapse to one here, unlike in the unwrapped case above, which keeps the
    // text as it is.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        // The word starts a new line and is added character by character. Its tail stays open for
        // the next word: with room for 5 equal characters, "ab cdefghi jk" becomes "ab", "cdefg",
        // "hi jk".
        line.clear();
        for (int i = 0; i < word.size(); ++i) {
            // Never between the two halves of a surrogate pair.
            const int n = word.at(i).isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
            const QString piece = word.mid(i, n);
            // The test for an empty line gives each line at least one character, even one wider
            // than the limit, so no empty lines are emitted.
            if (!line.isEmpty() && metrics.horizontalAdvance(line + piece) > width) {
                lines << line;
                line.clear();
            }
            line += piece;
            i += n - 1;
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

} // namespace

bool GLCharacterSurface::Render(const char* text)
{
    if (!text || !*text)
        return false;
    m_strText = text;
    return Layout(0);
}

bool GLCharacterSurface::NeedsLayout(int viewWidth) const
{
    if (viewWidth <= 0 || m_strText.empty())
        return false;
    // Once wrapped, a wider view also asks for a new layout, since lines may then join again.
    return m_iWrapWidth != 0 ? m_iWrapWidth != viewWidth : GetWidth() > viewWidth;
}

bool GLCharacterSurface::Layout(int viewWidth)
{
    // Fonts need the GUI application's font database.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // Stored before the checks below, so a width at which nothing can be drawn is not asked for
    // again and again.
    m_iWrapWidth = viewWidth;
    QFont font(QStringLiteral("Lucida Grande"));
    font.setPixelSize(FONT_PIXELS);
    const QFontMetricsF metrics(font);
    // A view of 200 points is 400 pixels, less 12 for padding, so lines may take 388. At 6 points
    // or less nothing remains and the text stays on one line.
    const QStringList lines = WrapLines(QString::fromUtf8(m_strText.c_str()), metrics,
                                        viewWidth > 0 ? viewWidth * 2 - 2 * PADDING : 0);
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // An even size, so that the shown half loses nothing.
    const int width = (static_cast<int>(std::ceil(widest)) + 2 * PADDING + 1) & ~1;
    const int height =
        (static_cast<int>(std::ceil(metrics.lineSpacing() * lines.size())) + 2 * PADDING + 1) & ~1;
    // A text of spaces alone wraps to one empty line of width 0 and ends here.
    if (widest <= 0 || width / 2 <= 0 || height / 2 <= 0)
        return false;

    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        painter.drawRoundedRect(QRectF(0, 0, width, height), PADDING, PADDING);
        QPainterPath path;
        for (int i = 0; i < lines.size(); ++i)
            path.addText(PADDING, PADDING + metrics.ascent() + i * metrics.lineSpacing(), font,
                         lines.at(i));
        // The 4-pixel pen is centred on the glyph edge. The white fill must come second: it covers
        // the inner half and leaves a 2-pixel dark rim.
        painter.strokePath(path, QPen(QColor(0, 0, 0, 220), 4.0, Qt::SolidLine, Qt::RoundCap,
                                      Qt::RoundJoin));
        painter.fillPath(path, Qt::white);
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
