// Form rows: the rectangles of a row from its columns (pages keep their pixel positions), the
// placing of a row with missing parts, and the label and hint of a string id.
#include "WidgetTestSupport.h"

#include "widgets/FormRow.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"

#include "Lexa.h"

#include <gtest/gtest.h>

// Checks form rows in three steps: the rectangles computed from columns and a top, those
// rectangles applied to widgets, and the labels and hints made for a row. The first test needs
// neither widgets nor an application, since Geometry works on plain numbers. Place then gives the
// same rectangles to whichever parts a row has.
TEST(FormRow, GeometryKeepsThePagesPixels)
{
    const struct
    {
        const char* name;
        // In order: x and width of label, field and hint, the field height, then optionally the
        // text height and the text's offset from the top. Left out, the texts share the field's
        // height and top. With 26, 30, -1 and top 40 the field is at y 40 and 26 high, the texts
        // at y 39 and 30 high.
        FormRow::Columns columns;
        int top;
        QRect label;
        QRect field;
        // A row with no hint columns still yields a rectangle, of zero width at x 0 but with the
        // texts' usual y and height.
        QRect hint;
    } cases[] = {
        {"device change page, second row", {0, 290, 300, 180, 490, 420, 28}, 60,
         {0, 60, 290, 28}, {300, 60, 180, 28}, {490, 60, 420, 28}},
        {"add-user choice row", {0, 275, 293, 180, 480, 180, 24}, 150,
         {0, 150, 275, 24}, {293, 150, 180, 24}, {480, 150, 180, 24}},
        {"user page: taller texts one pixel above the field",
         {0, 220, 231, 198, 438, 300, 26, 30, -1}, 40,
         {0, 39, 220, 30}, {231, 40, 198, 26}, {438, 39, 300, 30}},
        {"password page: texts two pixels above", {0, 305, 315, 180, 505, 250, 26, 30, -2}, 65,
         {0, 63, 305, 30}, {315, 65, 180, 26}, {505, 63, 250, 30}},
        {"description: a tall field, the label at its top",
         {0, 240, 250, 400, 0, 0, 150, 30, 0}, 25,
         {0, 25, 240, 30}, {250, 25, 400, 150}, {0, 25, 0, 30}},
        {"dialog indented from the left", {10, 130, 150, 220, 0, 0, 26}, 260,
         {10, 260, 130, 26}, {150, 260, 220, 26}, {0, 260, 0, 26}},
        {"a row above the first pitch", {0, 110, 125, 200, 0, 0, 26}, -5,
         {0, -5, 110, 26}, {125, -5, 200, 26}, {0, -5, 0, 26}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FormRow::Rects rects = FormRow::Geometry(c.columns, c.top);
        EXPECT_EQ(c.label, rects.label);
        EXPECT_EQ(c.field, rects.field);
        EXPECT_EQ(c.hint, rects.hint);
    }
}

TEST(FormRow, PlaceLeavesOutMissingPartsAndTouchesNothingElse)
{
    widgetTestApp();
    QWidget page;
    QluLabel* label = FormRow::Label("IDCS_USER_NAME", &page);
    auto* field = new QluLineEdit(&page);
    QluLabel* hint = FormRow::Hint("IDCS_NAME_INFO", &page);
    // A rectangle the columns below could not produce, so any placing of the hint would show.
    hint->setGeometry(1, 2, 3, 4);
    const FormRow::Columns columns = {0, 210, 220, 200, 430, 200, 26};

    FormRow(label, field).Place(columns, 66);
    EXPECT_EQ(QRect(0, 66, 210, 26), label->geometry());
    EXPECT_EQ(QRect(220, 66, 200, 26), field->geometry());
    EXPECT_EQ(QRect(1, 2, 3, 4), hint->geometry()) << "not part of the row";

    // Null parts are skipped. The row is a temporary that only positions the widgets: they stay
    // the page's children and are still read after it is gone.
    FormRow(nullptr, nullptr, hint).Place(columns, 106);
    EXPECT_EQ(QRect(430, 106, 200, 26), hint->geometry());
    EXPECT_EQ(QRect(0, 66, 210, 26), label->geometry());
    FormRow().Place(columns, 0); // an empty row places nothing
}

TEST(FormRow, LabelsAndHintsTakeTheirTextAndSide)
{
    widgetTestApp();
    QWidget page;
    QluLabel* label = FormRow::Label("IDCS_USER_NAME", &page);
    QluLabel* hint = FormRow::Hint("IDCS_NAME_INFO", &page);
    // A QString is taken as finished text, while the calls above pass a string id that is looked
    // up.
    QluLabel* typed = FormRow::Hint(QStringLiteral("%1 bytes").arg(32), &page);
    EXPECT_EQ(LANGUAGE_SRC_GetResourceString("IDCS_USER_NAME"), label->text());
    // Without this, an id missing from the resources could pass the comparison above with two
    // empty texts.
    EXPECT_FALSE(label->text().isEmpty());
    EXPECT_EQ(Qt::AlignRight | Qt::AlignVCenter, label->alignment());
    EXPECT_EQ(LANGUAGE_SRC_GetResourceString("IDCS_NAME_INFO"), hint->text());
    EXPECT_EQ(Qt::AlignLeft | Qt::AlignVCenter, hint->alignment());
    EXPECT_EQ(QStringLiteral("32 bytes"), typed->text());
    EXPECT_EQ(&page, label->parentWidget());
}
