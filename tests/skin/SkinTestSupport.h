// What the skin tests share: one QApplication for the test program, the source tree, and a
// capture of the messages that Qt writes.
#pragma once

#include <QImage>
#include <QStringList>

class QApplication;

// The application of the test program, created on first use (offscreen, the program's font).
QApplication* skinTestApp();
// Applies the skin style sheet to the application; false when it does not load.
bool applySkinStyleSheet();

// Files under the source tree whose names end in one of `suffixes`, build folders left out.
QStringList sourceFiles(const QStringList& folders, const QStringList& suffixes);

// Collects Qt's debug, warning and critical messages while it lives.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    QStringList messages() const;
    // The messages that mention style sheets, parsing or pictures that did not load.
    QStringList styleProblems() const;
};

// The mean colour of a rectangle of an image.
QColor meanColor(const QImage& image, const QRect& rect);
