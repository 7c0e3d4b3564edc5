// The program's modal message box: a skinned dialog with an icon, a text and a row of buttons
// chosen by bit flags; the bit of the button that ended the box is its result. Escape,
// Ctrl+Period and the title bar's close button all answer as the box's "no" would: cancel,
// else no, else all no; a box without any of them keeps its default button's bit.
#pragma once

#include "CustomDialog.h"

class AdaptImage;
class QButtonGroup;
class QLabel;

// Icon of a box: 1 warning, 2 error, 3 information, 4 question; any other value shows none.
typedef int Vyre_MSG_BOX_ICON;
// One button bit (see Vyre_MessageBox::Button); a box's button set is an OR of them.
typedef int Vyre_MSG_BOX_RETURN;

class Vyre_MessageBox : public CustomDialog
{
    Q_OBJECT
public:
    enum Button
    {
        Yes = 0x01,
        No = 0x02,
        AllYes = 0x04,
        AllNo = 0x08,
        Ok = 0x10,
        Cancel = 0x20,
    };
    enum Icon
    {
        NoIcon = 0,
        WarningIcon = 1,
        ErrorIcon = 2,
        InformationIcon = 3,
        QuestionIcon = 4,
    };

    Vyre_MessageBox(const QString& text, int buttons, Vyre_MSG_BOX_ICON icon,
                    QWidget* parent = nullptr);

    // Runs a modal box and returns its result; 0 when the box went with its parent before a
    // button ended it.
    static int message(const QString& text, int buttons, Vyre_MSG_BOX_ICON icon,
                       QWidget* parent = nullptr);
    static void Warning(const QString& text, QWidget* parent = nullptr);
    static void Error(const QString& text, QWidget* parent = nullptr);
    static void Information(const QString& text, QWidget* parent = nullptr);
    static int Question(const QString& text, QWidget* parent = nullptr); // OK, cancel
    static int Choice(const QString& text, QWidget* parent = nullptr);   // yes, no

    // The picture of an icon value; empty for values outside 1 to 4.
    static QString iconPath(Vyre_MSG_BOX_ICON icon);

    void AddButton(Vyre_MSG_BOX_RETURN value, QString text);
    // The bit of the button that ended the box (the default button's bit until then; 0 for a
    // box without buttons).
    int resultValue() const { return m_nResult; }
    int buttonFlags() const { return m_nFlags; }

public slots:
    void slot_Finish(int btnValue);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Escape, Ctrl+Period and the close button.
    void takeEscapeResult();

    AdaptImage* m_pIcon;
    QLabel* m_pText;
    QWidget* m_pSeparator;
    QButtonGroup* m_pButtons;
    int m_nResult = 0;
    int m_nFlags = 0;
};
