/*
 * Loads the application's style sheet from a resource and re-applies style rules when a property
 * they may depend on changes. apply() uses read() and leaves the present style sheet alone if
 * reading fails.
 */
#include "SkinStyleSheet.h"

#include "skin/SkinPictures.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QStyle>
#include <QVariant>
#include <QWidget>

const char* const SkinStyleSheet::ResourcePath = SkinPicture::StyleSheet;

bool SkinStyleSheet::read(QString* text, QString* error)
{
    QFile file(QString::fromLatin1(ResourcePath));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    // Text ends at the first zero byte, if there is one; anything after it is not passed on.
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

void SkinStyleSheet::setLook(QWidget* widget, const char* property, const QVariant& value)
{
    // An unchanged value returns early and spares the whole subtree a costly repolish.
    if (widget->property(property) == value)
        return;
    widget->setProperty(property, value);
    // Descendants at every depth are included, as rules can select them through this widget's
    // property.
    QList<QWidget*> widgets = widget->findChildren<QWidget*>();
    widgets.prepend(widget);
    // Widgets not polished yet (being built) are polished once and marked so, and their first
    // showing does not polish them again; polishing one also polishes its children.
    QList<QWidget*> polished;
    // Collected before any polishing: after the next loop all widgets carry the mark, and the new
    // ones would be polished twice.
    for (QWidget* w : qAsConst(widgets))
        if (w->testAttribute(Qt::WA_WState_Polished))
            polished.append(w);
    for (QWidget* w : qAsConst(widgets))
        if (!w->testAttribute(Qt::WA_WState_Polished))
            w->ensurePolished();
    for (QWidget* w : qAsConst(polished)) {
        // Qt does not re-evaluate property selectors when a property changes; taking the style off
        // and putting it on again forces that.
        w->style()->unpolish(w);
        w->style()->polish(w);
        w->update();
    }
}
