// The pictures of the skin by file name, as the generator writes them.
#pragma once

#include <QImage>
#include <QString>
#include <QVector>

struct SkinPicture
{
    QString name;           // file name under the skin folder; its suffix picks the format
    QVector<QImage> frames; // one picture, or the frames of an animation
    int frameDelayMs = 0;   // between the frames of an animation
};

class SkinCatalog
{
public:
    void add(const QString& name, const QImage& image);
    void addAnimation(const QString& name, const QVector<QImage>& frames, int delayMs);
    const QVector<SkinPicture>& pictures() const { return m_pictures; }

    // The pictures compiled into the program under ":/skin/".
    static SkinCatalog resources();
    // The state pictures that the media library loads from "skin/" beside the executable.
    static SkinCatalog statePictures();

private:
    QVector<SkinPicture> m_pictures;
};

// The parts of the skin, each in its own file.
void addControlPictures(SkinCatalog& catalog); // the style sheet's strips and the edit slices
void addFramePictures(SkinCatalog& catalog);   // window, dialog, alert, bar and panel pieces
void addIconPictures(SkinCatalog& catalog);    // icons and the tool bar and PTZ button strips
void addStatePictures(SkinCatalog& catalog);   // badges drawn over video cells
