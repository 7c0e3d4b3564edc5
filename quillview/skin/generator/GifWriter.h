// Writes an endlessly looping GIF animation with giflib (Qt reads GIF but cannot write it).
#pragma once

#include <QImage>
#include <QString>
#include <QVector>

class GifWriter
{
public:
    // Pixels under half opacity become transparent; the others keep their colour, reduced to
    // one palette of at most 255 colours shared by all frames. All frames have one size.
    static bool write(const QString& path, const QVector<QImage>& frames, int delayMs,
                      QString* error);
};
