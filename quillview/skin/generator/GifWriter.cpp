/*
 * Turns a list of images into an animated GIF with one global palette. A first pass over the
 * frames collects their colours, coarsening them until they fit; a second pass writes each frame
 * as palette indices, using the same reduction so that each lookup finds its entry. Failures put a
 * text into error, which must not be null, and return false.
 */
#include "GifWriter.h"

#include <QHash>

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace {

// Palette slot kept for transparent pixels; real colours start at 1.
const int kTransparentIndex = 0;

// Closes the file on the early error returns, where a close error no longer matters.
struct GifCloser
{
    void operator()(GifFileType* gif) const
    {
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
    }
};

// Rounds each channel to the middle of its step. With 5 bits, drop is 3 and 200 becomes 200 | 4 =
// 204; with 8 bits, drop is 0 and the value stays as it is. qRgb sets full opacity, so pixels that
// differ only in alpha share a palette entry.
QRgb reduce(QRgb rgb, int bits)
{
    const int drop = 8 - bits;
    auto level = [drop](int v) { return ((v >> drop) << drop) | ((1 << drop) >> 1); };
    return qRgb(level(qRed(rgb)), level(qGreen(rgb)), level(qBlue(rgb)));
}

} // namespace

bool GifWriter::write(const QString& path, const QVector<QImage>& frames, int delayMs,
                      QString* error)
{
    if (frames.isEmpty()) {
        *error = QStringLiteral("no frames");
        return false;
    }
    QVector<QImage> images;
    // ARGB32 is not premultiplied, so a half-transparent pixel gives its true colour, and its
    // lines can be read as QRgb.
    for (const QImage& frame : frames)
        images.append(frame.convertToFormat(QImage::Format_ARGB32));
    const int width = images.first().width();
    const int height = images.first().height();

    // Exact colours while they fit the palette, fewer bits per channel otherwise.
    QHash<QRgb, int> palette;
    int bits = 8;
    // Starts afresh with one bit less whenever a 256th colour turns up. It ends at 2 bits at the
    // latest, where 4 x 4 x 4 = 64 colours are possible.
    for (;; --bits) {
        palette.clear();
        bool fits = true;
        for (const QImage& image : images) {
            for (int y = 0; y < height && fits; ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < width; ++x) {
                    if (qAlpha(line[x]) < 128)
                        continue;
                    const QRgb key = reduce(line[x], bits);
                    if (!palette.contains(key)) {
                        if (palette.size() == 255) {
                            fits = false;
                            break;
                        }
                        // The size is read before the insertion, so indices run from 1 to 255.
                        palette.insert(key, palette.size() + 1);
                    }
                }
            }
        }
        if (fits)
            break;
    }

    // giflib wants a power of two as the map size; unused entries stay black.
    std::vector<GifColorType> colors(256, GifColorType{0, 0, 0});
    for (auto it = palette.constBegin(); it != palette.constEnd(); ++it)
        colors[it.value()] = GifColorType{GifByteType(qRed(it.key())), GifByteType(qGreen(it.key())),
                                          GifByteType(qBlue(it.key()))};
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(256, colors.data()), GifFreeMapObject);

    int code = 0;
    // Declared after map, so on an early return the file is closed before the map is freed.
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileName(path.toLocal8Bit().constData(), false, &code));
    if (!gif || !map) {
        *error = QString::fromLatin1(GifErrorString(code));
        return false;
    }
    EGifSetGifVersion(gif.get(), true);
    auto failed = [&]() {
        *error = QString::fromLatin1(GifErrorString(gif->Error));
        return false;
    };
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_ERROR)
        return failed();
    // Loop for ever.
    const GifByteType loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), 3, loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif.get()) == GIF_ERROR)
        return failed();

    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (const QImage& image : images) {
        GraphicsControlBlock control;
        // Clears the frame before the next one; otherwise old pixels would show through the next
        // frame's transparent ones.
        control.DisposalMode = DISPOSE_BACKGROUND;
        control.UserInputFlag = false;
        // GIF counts in hundredths of a second: 80 ms gives 8, and anything under 20 ms gives 1,
        // never 0.
        control.DelayTime = qMax(1, delayMs / 10);
        control.TransparentColor = kTransparentIndex;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR ||
            EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR)
            return failed();
        for (int y = 0; y < height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x)
                row[size_t(x)] = qAlpha(line[x]) < 128 ? kTransparentIndex
                                                       : GifPixelType(palette.value(reduce(line[x], bits)));
            if (EGifPutLine(gif.get(), row.data(), width) == GIF_ERROR)
                return failed();
        }
    }
    // Released first so that the deleter does not close the file a second time; closing by hand
    // lets a failure of the final write reach the caller.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &code) == GIF_ERROR) {
        *error = QString::fromLatin1(GifErrorString(code));
        return false;
    }
    return true;
}
