#include "PageTitleStyle.h"

#include <QLabel>
#include <QWidget>

QLabel* PageTitleStyle::MainTitle(QWidget* parent, const QString& text)
{
    QLabel* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("mainTitle"));
    label->setStyleSheet(
        QStringLiteral("QLabel {background: rgba(0,0,0,0); color: #00DD00; font: 20px;}"));
    return label;
}

QLabel* PageTitleStyle::ChildTitle(QWidget* parent, const QString& text)
{
    QLabel* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("childTitle"));
    label->setStyleSheet(
        QStringLiteral("QLabel {background: rgba(0,0,0,0); color: #BBBBBB; font: 14px;}"));
    return label;
}

QString PageTitleStyle::BodyStyle(bool classOnly)
{
    return QStringLiteral("%1QWidget{background-color: rgba(20,25,30,255);}")
        .arg(classOnly ? QStringLiteral(".") : QString());
}

QString PageTitleStyle::LineStyle(const QString& selector)
{
    return QStringLiteral("%1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                          "stop:0 rgba(0,0,0,0), stop:0.2 #BBBBBB, stop:0.8 #BBBBBB, "
                          "stop:1 rgba(0,0,0,0)); }")
        .arg(selector);
}

QWidget* PageTitleStyle::SectionRule(QWidget* line)
{
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #465768, stop:0.6 #465768, "
        "stop:1 transparent);"));
    return line;
}
