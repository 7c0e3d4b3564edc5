/*
 * Tags widgets with the object names and the property by which the style sheet finds them; no
 * colour or font is set here, so a renamed tag loses its look.
 */
#include "PageTitleStyle.h"

#include <QLabel>
#include <QVariant>
#include <QWidget>

QLabel* PageTitleStyle::MainTitle(QWidget* parent, const QString& text)
{
    QLabel* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("mainTitle"));
    return label;
}

QLabel* PageTitleStyle::ChildTitle(QWidget* parent, const QString& text)
{
    QLabel* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("childTitle"));
    return label;
}

QWidget* PageTitleStyle::SectionRule(QWidget* line)
{
    // Asks Qt to paint the style sheet's background on this widget.
    line->setAttribute(Qt::WA_StyledBackground);
    line->setProperty("sectionRule", true);
    return line;
}
