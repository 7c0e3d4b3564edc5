/*
 * Builds a plain QFrame with no window flags of its own.
 */
#include "DisplayFrame.h"

DisplayFrame::DisplayFrame(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
{
}
