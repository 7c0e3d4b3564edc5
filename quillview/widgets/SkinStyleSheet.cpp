#include "SkinStyleSheet.h"

#include <QApplication>
#include <QDebug>
#include <QFile>

const char* const SkinStyleSheet::ResourcePath = ":/skin/qss/stylesheet.css";

bool SkinStyleSheet::read(QString* text, QString* error)
{
    QFile file(QString::fromLatin1(ResourcePath));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    *text = QString::fromLatin1(bytes);
    return true;
}

bool SkinStyleSheet::apply(QApplication* app)
{
    QString text, error;
    if (!read(&text, &error)) {
        qDebug() << error;
        return false;
    }
    app->setStyleSheet(text);
    return true;
}
