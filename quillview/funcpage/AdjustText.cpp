/*
 * Wraps greedily by measured width: AdjustText passes a label's text and font to WrapWords, writes
 * the result back and counts its breaks.
 */
#include "AdjustText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

QString WrapWords(const QString& text, const QFontMetrics& metrics, int width)
{
    QString plain = text;
    plain.remove(QLatin1Char('\n'));
    plain.remove(QLatin1Char('\r'));
    const QStringList words = plain.trimmed().split(QLatin1Char(' '), Qt::KeepEmptyParts);
    QString wrapped;
    QString line;
    for (const QString& word : words) {
        if (word.isEmpty() || word == QLatin1String(" "))
            continue;
        line += word;
        // The blank before the word is measured, the one after it is not.
        if (metrics.horizontalAdvance(line) > width) {
            wrapped += QLatin1Char('\n');
            line = word;
        }
        line += QLatin1Char(' ');
        wrapped += word + QLatin1Char(' ');
    }
    return wrapped;
}

int AdjustText(QLabel* label, int width)
{
    // Polishing applies a style sheet's font first, so the metrics match the drawn text.
    label->ensurePolished();
    const QString wrapped = WrapWords(label->text(), label->fontMetrics(), width);
    label->setText(wrapped);
    return 1 + wrapped.count(QLatin1Char('\n'));
}
