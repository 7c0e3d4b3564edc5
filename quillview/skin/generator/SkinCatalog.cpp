/*
 * Collects named pictures in memory: single images and animations go through the two add functions
 * into one list, and the two factory functions each hand a new catalog to the part functions that
 * append to it.
 */
#include "SkinCatalog.h"

void SkinCatalog::add(const QString& name, const QImage& image)
{
    SkinPicture picture;
    picture.name = name;
    picture.frames.append(image);
    m_pictures.append(picture);
}

void SkinCatalog::addAnimation(const QString& name, const QVector<QImage>& frames, int delayMs)
{
    SkinPicture picture;
    picture.name = name;
    picture.frames = frames;
    picture.frameDelayMs = delayMs;
    m_pictures.append(picture);
}

SkinCatalog SkinCatalog::resources()
{
    SkinCatalog catalog;
    addControlPictures(catalog);
    addFramePictures(catalog);
    addIconPictures(catalog);
    return catalog;
}

SkinCatalog SkinCatalog::statePictures()
{
    SkinCatalog catalog;
    addStatePictures(catalog);
    return catalog;
}
