// The word wrap of task buttons, page titles and other labels that must fit a given width:
// the text is rebuilt from its words each time, so wrapping it again at the same width gives
// the same text. Every word is followed by a blank; a line break goes before each word that
// would make its line wider than the width (also before a first word that is wider by itself).
#pragma once

#include <QString>

class QFontMetrics;
class QLabel;

// The text wrapped to width: line breaks removed, ends trimmed, split at single blanks (empty
// parts skipped).
QString WrapWords(const QString& text, const QFontMetrics& metrics, int width);

// Wraps the label's text to width in the label's font, sets it and returns the number of
// lines (1 for an empty text).
int AdjustText(QLabel* label, int width);
