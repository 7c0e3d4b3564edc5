// A frame that shows one skin picture fitted into its area on a transparent background
// (icons). The picture comes from the frame's style sheet, so swapping it is one call.
#pragma once

#include <QFrame>

class AdaptImage : public QFrame
{
    Q_OBJECT
public:
    explicit AdaptImage(const QString& path, QWidget* parent = nullptr);

    // Shows another picture; a path that names no resource leaves the frame transparent.
    void load(const QString& path);
};
