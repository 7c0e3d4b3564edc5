// The look the page bases share: the title labels, the dark body and the thin gradient line
// under the title band.
#pragma once

#include <QString>

class QLabel;
class QWidget;

class PageTitleStyle
{
public:
    // The large green main title and the smaller grey child title, transparent over the band.
    static QLabel* MainTitle(QWidget* parent, const QString& text = QString());
    static QLabel* ChildTitle(QWidget* parent, const QString& text = QString());
    // The dark body background; with classOnly false it reaches the widgets inside the body too.
    static QString BodyStyle(bool classOnly);
    // The line's background under `selector`: transparent at both ends, #BBBBBB from 0.2 to 0.8.
    static QString LineStyle(const QString& selector);
    // A section rule inside a page body: #465768 over the first 0.6 of the width, fading to
    // transparent at the end. Styles the given widget and returns it.
    static QWidget* SectionRule(QWidget* line);
};
