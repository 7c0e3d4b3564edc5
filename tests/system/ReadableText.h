// Whether the labels of a page can be read as its window draws them: a label's text must stand
// out from the plate it sits on (fixed: "Start Time" and the page count of the log were dark
// grey on the log's near-black plate).
#pragma once

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace readable_text {

// The relative luminance of a colour on the screen (sRGB made linear, weighted by the eye).
inline double Luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

// How far the widget's text stands out from its plate, as the ratio of their luminances (1 for
// none, 21 for black on white; text is easy to read from 4.5): the widget's most common colour is
// taken for the plate, and the text is its pixel farthest from that.
inline double Contrast(QWidget* widget)
{
    QWidget* window = widget->window();
    const QImage shot = window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()))
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb plate = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            plate = it.key();
        }
    const double plateLuminance = Luminance(plate);
    double contrast = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double text = Luminance(it.key());
        contrast = std::max(contrast, (std::max(text, plateLuminance) + 0.05) /
                                          (std::min(text, plateLuminance) + 0.05));
    }
    return contrast;
}

// The labels shown on the page whose text stands out by less than `least`, as "text (contrast)".
inline QStringList Unreadable(QWidget* page, double least = 4.5)
{
    QStringList found;
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().trimmed().isEmpty())
            continue;
        const double contrast = Contrast(label);
        if (contrast < least)
            found << QStringLiteral("%1 (%2)").arg(label->text()).arg(contrast, 0, 'f', 1);
    }
    return found;
}

} // namespace readable_text
