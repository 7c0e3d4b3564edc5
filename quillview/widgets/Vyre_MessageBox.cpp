/*
 * Builds a dialog from a set of button bits and turns the way it ends into one of those bits. Each
 * button's id in the QButtonGroup is its bit, so a click carries its result straight to
 * slot_Finish, which stores it and accepts. Escape and the close button choose the stored result
 * through takeEscapeResult instead. Child positions are set in resizeEvent alone, and message()
 * wraps construction, exec() and deletion for the static helpers.
 */
#include "Vyre_MessageBox.h"

#include "skin/SkinPictures.h"
#include "QluPushButton.h"
#include "AdaptImage.h"

#include <Lexa.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>

namespace {

// Ties a button's bit, which also becomes its group id, to the resource id of its caption.
struct ButtonText
{
    int bit;
    const char* stringId;
};

// Created in this order; the row then reads all no, all yes, cancel, OK, no, yes.
const ButtonText kButtons[] = {
    {Vyre_MessageBox::AllNo, "IDCS_ALL_NOT"}, {Vyre_MessageBox::AllYes, "IDCS_ALL_YES"},
    {Vyre_MessageBox::Cancel, "IDCS_CANCEL"}, {Vyre_MessageBox::Ok, "IDCS_OK"},
    {Vyre_MessageBox::No, "IDCS_NO"},         {Vyre_MessageBox::Yes, "IDCS_YES"},
};

} // namespace

Vyre_MessageBox::Vyre_MessageBox(const QString& text, int buttons, Vyre_MSG_BOX_ICON icon,
                                 QWidget* parent)
    : CustomDialog(parent)
    , m_nResult(0)
    , m_nFlags(buttons)
{
    m_pIcon = new AdaptImage(iconPath(icon), this);
    m_pIcon->setObjectName(QStringLiteral("messageIcon"));
    m_pText = new QLabel(text, this);
    m_pText->setObjectName(QStringLiteral("messageText"));
    m_pText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pSeparator = new QWidget(this);
    m_pSeparator->setAttribute(Qt::WA_StyledBackground);
    m_pSeparator->setObjectName(QStringLiteral("messageSeparator"));
    m_pButtons = new QButtonGroup(this);
    connect(m_pButtons, &QButtonGroup::idClicked, this, &Vyre_MessageBox::slot_Finish);

    QAbstractButton* last = nullptr;
    for (const ButtonText& b : kButtons) {
        if (buttons & b.bit) {
            AddButton(b.bit, LANGUAGE_SRC_GetResourceString(b.stringId));
            last = m_pButtons->button(b.bit);
        }
    }
    // Yes wins whenever it is there; otherwise the button created last does. For Ok | Cancel that
    // is OK, because kButtons lists Cancel first. Without buttons the cast yields null and the
    // result stays 0.
    QAbstractButton* chosen = m_pButtons->button(Yes) ? m_pButtons->button(Yes) : last;
    if (auto* def = qobject_cast<QPushButton*>(chosen)) {
        def->setDefault(true);
        m_nResult = m_pButtons->id(def);
    }

    QFont font = QApplication::font();
    font.setPixelSize(15);
    setFont(font);
    // The margins match resizeEvent: a text of 200 x 18 gives a box of 300 x 168, in which the
    // label gets 300 - 100 = 200 pixels of width and 168 - 95 = 73 of height.
    const QSize textSize = QFontMetrics(font).size(Qt::TextShowMnemonic, text);
    resize(textSize.width() + 100, textSize.height() + 150);
}

QString Vyre_MessageBox::iconPath(Vyre_MSG_BOX_ICON icon)
{
    switch (icon) {
    case WarningIcon:
        return SkinPicture::Warning;
    case ErrorIcon:
        return SkinPicture::Error;
    case InformationIcon:
        return SkinPicture::Information;
    case QuestionIcon:
        return SkinPicture::Question;
    default:
        return QString();
    }
}

void Vyre_MessageBox::AddButton(Vyre_MSG_BOX_RETURN value, QString text)
{
    auto* button = new QluPushButton(text, this);
    m_pButtons->addButton(button, value);
    // A child added to a visible parent stays hidden until it is shown; before that, the box's own
    // show() brings it up.
    if (isVisible())
        button->show();
}

void Vyre_MessageBox::slot_Finish(int btnValue)
{
    m_nResult = btnValue;
    accept();
}

// Asks the button group rather than m_nFlags, so buttons added later through AddButton count too.
void Vyre_MessageBox::takeEscapeResult()
{
    if (m_pButtons->button(Cancel))
        m_nResult = Cancel;
    else if (m_pButtons->button(No))
        m_nResult = No;
    else if (m_pButtons->button(AllNo))
        m_nResult = AllNo;
}

void Vyre_MessageBox::keyPressEvent(QKeyEvent* event)
{
    // Escape with a modifier, such as Shift+Escape, goes on to the base class.
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    const bool commandPeriod =
        event->key() == Qt::Key_Period && event->modifiers() == Qt::ControlModifier;
    if (escape || commandPeriod) {
        takeEscapeResult();
        // QDialog closes on Ctrl+Period only on macOS; here both keys close the box.
        reject();
        return;
    }
    CustomDialog::keyPressEvent(event);
}

// If the box is already hidden, the stored result is left alone, so a button's answer is not
// replaced.
void Vyre_MessageBox::closeEvent(QCloseEvent* event)
{
    // The title bar's close button never confirms a question: it answers as Escape does.
    if (isVisible())
        takeEscapeResult();
    CustomDialog::closeEvent(event);
}

void Vyre_MessageBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    m_pIcon->setGeometry(20, 45, 48, 48);
    m_pText->setGeometry(80, 60, w - 100, h - 95);
    m_pSeparator->setGeometry(10, h - 65, w - 20, 1);

    // From the last button created to the first, right to left; a gap of 20 before the
    // all-no and all-yes pair.
    const QList<QAbstractButton*> buttons = m_pButtons->buttons();
    // Each button takes a slot of 100: 90 for itself and 10 of space on its right. In a box 300
    // wide with OK and Cancel, OK starts at 200 and Cancel at 100.
    int r = w;
    bool gap = false;
    for (int i = buttons.size() - 1; i >= 0; --i) {
        const int id = m_pButtons->id(buttons.at(i));
        // The flag keeps the gap to one per row. At width 500 with all four yes and no buttons,
        // Yes starts at 400, No at 300, all yes at 180 and all no at 80.
        if (!gap && (id == AllNo || id == AllYes)) {
            r -= 20;
            gap = true;
        }
        buttons.at(i)->setGeometry(r - 100, h - 50, 90, 32);
        r -= 100;
    }
}

int Vyre_MessageBox::message(const QString& text, int buttons, Vyre_MSG_BOX_ICON icon, QWidget* parent)
{
    // On the heap: a parent deleted while the box is open deletes the box with it.
    const QPointer<Vyre_MessageBox> box = new Vyre_MessageBox(text, buttons, icon, parent);
    box->exec();
    if (!box)
        return 0;
    const int result = box->resultValue();
    delete box.data();
    return result;
}

void Vyre_MessageBox::Warning(const QString& text, QWidget* parent)
{
    message(text, Ok, WarningIcon, parent);
}

void Vyre_MessageBox::Error(const QString& text, QWidget* parent)
{
    message(text, Ok, ErrorIcon, parent);
}

void Vyre_MessageBox::Information(const QString& text, QWidget* parent)
{
    message(text, Ok, InformationIcon, parent);
}

// Compare the result with Ok: Cancel is nonzero as well, so a plain truth test would take it for
// consent. The same holds for No in Choice().
int Vyre_MessageBox::Question(const QString& text, QWidget* parent)
{
    return message(text, Ok | Cancel, QuestionIcon, parent);
}

int Vyre_MessageBox::Choice(const QString& text, QWidget* parent)
{
    return message(text, Yes | No, QuestionIcon, parent);
}
