// A frame that shows one skin picture stretched over its whole area (border pieces, bands,
// strips). The picture comes from the frame's style sheet, so swapping it is one call.
#pragma once

#include <QFrame>

class StretchImage : public QFrame
{
    Q_OBJECT
public:
    explicit StretchImage(const QString& path, QWidget* parent = nullptr);

    // Shows another picture; a path that names no resource leaves the frame empty.
    void load(const QString& path);
};
