// What the screen shows, read back from the X server, beside what a window draws itself.
#pragma once

class QRect;
class QWidget;

// The pixels of the area (global coordinates) where the screen differs from what the window draws
// there itself; -1 when either cannot be read.
long DifferingPixels(QWidget* window, const QRect& global);
