// The title labels the page bases share and the section rule of page bodies; the skin's sheet
// draws them by their names ("mainTitle", "childTitle") and property ("sectionRule").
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
    // A section rule inside a page body: #465768 over the first 0.6 of the width, fading to
    // transparent at the end. Styles the given widget and returns it.
    static QWidget* SectionRule(QWidget* line);
};
