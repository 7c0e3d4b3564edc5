/*
 * Builds a grid that shows each control once per row in up to four looks side by side: normal,
 * hover, pressed and disabled. One local helper fills a row by calling a factory for each column,
 * putting the new widget into that column's look and placing it beside the row's caption. All the
 * work happens in the constructor, and the widgets are children of the page, so Qt deletes them
 * with it.
 */
#include "ControlsPage.h"

#include "GalleryLooks.h"
#include "widgets/CustomButton.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluDoubleSpinBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPlainTextEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluRadioButton.h"
#include "widgets/QluSlider.h"
#include "widgets/QluSpinBox.h"
#include "widgets/QluTimeEdit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QIcon>
#include <QMouseEvent>

namespace {

// The values double as column numbers: the row loop casts its counter to this type, so the order
// must match the captions in looks[].
enum Look
{
    Normal,
    Hover,
    Pressed,
    Disabled,
};

// Normal changes nothing. Pressed acts only on a QAbstractButton; another widget keeps its normal
// look.
void apply(QWidget* w, Look look)
{
    if (look == Hover)
        GalleryLooks::hover(w);
    if (look == Pressed)
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            GalleryLooks::press(b);
    if (look == Disabled)
        w->setEnabled(false);
}

} // namespace

ControlsPage::ControlsPage(QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(30, 20, 30, 20);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(14);
    const char* looks[] = {"normal", "hover", "pressed", "disabled"};
    // Column 0 is kept for the control names, so look c sits in column c + 1: "normal" in 1,
    // "disabled" in 4.
    for (int c = 0; c < 4; ++c)
        grid->addWidget(GalleryLooks::caption(looks[c], this), 0, c + 1);

    int row = 1;
    auto addRow = [&](const char* name, auto make, bool pressable) {
        grid->addWidget(GalleryLooks::caption(name, this), row, 0);
        for (int c = 0; c < 4; ++c) {
            // The cell in column 3 stays empty, so the disabled widget still lands under its
            // caption in column 4.
            if (c == Pressed && !pressable)
                continue;
            QWidget* w = make(c);
            apply(w, Look(c));
            grid->addWidget(w, row, c + 1);
        }
        ++row;
    };

    addRow("QluPushButton", [this](int) {
        auto* b = new QluPushButton(QStringLiteral("OK"), this);
        b->setFixedSize(90, 32);
        return b;
    }, true);
    addRow("CustomButton", [this](int look) {
        auto* b = new CustomButton(QStringLiteral("Add resource"), this);
        b->setIcon(QIcon(QStringLiteral(":/skin/btn_add_resource.png")));
        b->setFixedSize(150, 30);
        // Here the factory uses its column argument: the events go straight to the button, and
        // apply() still runs on it afterwards. sendEvent() delivers before it returns, so an event
        // on the stack is enough. No release follows the press.
        if (look == Hover) {
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(b, &enter);
        } else if (look == Pressed) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(b, &press);
        }
        return b;
    }, true);
    for (bool checked : {false, true}) {
        addRow(checked ? "QluCheckBox checked" : "QluCheckBox", [this, checked](int) {
            auto* b = new QluCheckBox(QStringLiteral("Record on alarm"), this);
            b->setChecked(checked);
            return b;
        }, true);
        addRow(checked ? "QluRadioButton checked" : "QluRadioButton", [this, checked](int) {
            auto* b = new QluRadioButton(QStringLiteral("Main stream"), this);
            // Radio buttons with the same parent exclude each other by default. All of these share
            // the page, so without this line checking one would uncheck the one before it.
            b->setAutoExclusive(false);
            b->setChecked(checked);
            return b;
        }, true);
    }
    addRow("QluLineEdit", [this](int) {
        auto* e = new QluLineEdit(QStringLiteral("Front door"), this);
        e->setFixedSize(180, 26);
        return e;
    }, false);
    addRow("PortLineEdit", [this](int) {
        auto* e = new PortLineEdit(QStringLiteral("6036"), this);
        e->setFixedSize(120, 26);
        return e;
    }, false);
    addRow("QluComboBox", [this](int) {
        auto* c = new QluComboBox(this);
        c->addItems({QStringLiteral("Main stream"), QStringLiteral("Sub stream")});
        c->setFixedSize(180, 26);
        return c;
    }, false);
    addRow("QluSpinBox", [this](int) {
        auto* s = new QluSpinBox(this);
        s->setRange(1, 64);
        s->setValue(16);
        s->setFixedSize(120, 26);
        return s;
    }, false);
    addRow("QluDoubleSpinBox", [this](int) {
        auto* s = new QluDoubleSpinBox(this);
        s->setValue(2.5);
        s->setFixedSize(120, 26);
        return s;
    }, false);
    addRow("QluTimeEdit", [this](int) {
        auto* t = new QluTimeEdit(this);
        t->setTime(QTime(8, 30, 0));
        t->setFixedSize(120, 26);
        return t;
    }, false);
    addRow("QluDateTimeEdit", [this](int) {
        auto* d = new QluDateTimeEdit(QDateTime(QDate(2024, 3, 7), QTime(12, 0)), this);
        d->setFixedSize(190, 26);
        return d;
    }, false);
    addRow("QluSlider", [this](int) {
        auto* s = new QluSlider(Qt::Horizontal, this);
        s->setRange(1, 8);
        s->setValue(3);
        s->setFixedSize(180, 24);
        return s;
    }, false);
    addRow("QluPlainTextEdit", [this](int) {
        auto* t = new QluPlainTextEdit(QStringLiteral("Camera over the\nloading bay"), this);
        t->setFixedSize(180, 56);
        return t;
    }, false);
    addRow("QluLabel", [this](int) { return new QluLabel(QStringLiteral("Channel 01"), this); }, false);
    // The helper leaves row one past the last row filled, here 17 after 16 controls. That empty
    // row and the empty column 5 take the spare space, which keeps the controls together at the
    // top left.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(5, 1);
}
