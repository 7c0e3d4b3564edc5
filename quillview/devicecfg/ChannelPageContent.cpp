/*
 * Subtracts LEFT from body x coordinates, so that body x 400 becomes 10 inside the area, whose top
 * stays at 0.
 */
#include "ChannelPageContent.h"

ChannelPageContent::ChannelPageContent(QWidget* body) : QWidget(body)
{
    setObjectName(QStringLiteral("pageContent"));
    Fit(500);
}

void ChannelPageContent::Place(QWidget* child, int x, int y, int width, int height)
{
    child->setGeometry(x - LEFT, y, width, height);
}

void ChannelPageContent::Fit(int height)
{
    setGeometry(LEFT, 0, WIDTH, height);
    lower();
}
