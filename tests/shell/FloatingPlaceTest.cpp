// Where a floated view opens: at the mouse, moved left and up as far as it takes to lie whole on
// the screen that holds the mouse, its frame included.
// Fixed: the 1024 x 768 window opened at the mouse as it was, so floated from a tab near the
// screen's right edge its right part and its title bar's buttons lay off the screen.
#include "shell/FloatingPlace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const QPoint& p)
{
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}

} // namespace

TEST(FloatingPlace, TheWindowOpensAtTheMouseMovedJustOntoItsScreen)
{
    const QRect wide(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    const QRect small(0, 0, 800, 600);
    const QSize size(1024, 768);
    const QMargins none;
    // A frame as openbox draws it: a thin border, a title bar above, a handle below.
    const QMargins frame(1, 22, 1, 6);
    const struct
    {
        const char* name;
        QPoint mouse;
        QMargins frame;
        QVector<QRect> screens;
        QPoint expected;
    } rows[] = {
        {"in the middle it stays at the mouse", {400, 200}, none, {wide}, {400, 200}},
        {"framed, in the middle it stays at the mouse", {400, 200}, frame, {wide}, {400, 200}},
        {"at the right edge (the reported place)", {1131, 234}, none, {wide}, {896, 234}},
        {"at the bottom edge", {300, 1000}, none, {wide}, {300, 312}},
        {"at the right and bottom edges", {1900, 1070}, none, {wide}, {896, 312}},
        {"framed, at the right and bottom edges", {1900, 1070}, frame, {wide}, {895, 306}},
        {"framed, at the top left corner", {0, 0}, frame, {wide}, {1, 22}},
        {"a screen smaller than the window", {700, 500}, none, {small}, {0, 0}},
        {"framed, a screen smaller than the window", {700, 500}, frame, {small}, {1, 22}},
        {"on a second screen to the right, at its right and bottom edges", {3100, 1000}, none,
         {wide, right}, {2176, 256}},
        {"on a second screen to the right, in its middle", {2000, 100}, none, {wide, right},
         {2000, 100}},
        {"on the first screen, a second to its right: it lies whole on the first", {1800, 100}, none,
         {wide, right}, {896, 100}},
        {"on a second screen below the first", {1500, 1900}, none, {wide, QRect(0, 1080, 1920, 1080)},
         {896, 1392}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QPoint at = FloatingPlace::At(row.mouse, size, row.frame, row.screens);
        EXPECT_EQ(Text(row.expected), Text(at));
    }
}

// A mouse on no screen (a screen gone meanwhile) takes the first, the primary; without any
// screen the window opens at the mouse as it is.
TEST(FloatingPlace, AMouseOnNoScreenTakesTheFirst)
{
    const QSize size(1024, 768);
    EXPECT_EQ(Text(QPoint(896, 312)),
              Text(FloatingPlace::At({5000, 5000}, size, {}, {QRect(0, 0, 1920, 1080)})));
    EXPECT_EQ(Text(QPoint(5000, 5000)), Text(FloatingPlace::At({5000, 5000}, size, {}, {})));
}
