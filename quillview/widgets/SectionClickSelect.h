// Makes a click into a date or time edit's text select the section under the pointer, as the
// arrow keys do. Qt inserts a typed digit beside the ones of a full section and refuses the
// result, so after a plain click digits changed nothing until an arrow key selected a section.
#pragma once

#include <QObject>

class QDateTimeEdit;
class QLineEdit;

class SectionClickSelect : public QObject
{
    Q_OBJECT
public:
    // Watches `text`, the edit's own line edit; a child of the edit.
    SectionClickSelect(QDateTimeEdit* edit, QLineEdit* text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTimeEdit* m_pEdit;
    QLineEdit* m_pText;
};
