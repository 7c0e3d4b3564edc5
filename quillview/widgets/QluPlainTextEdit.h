// A multi-line edit without focus ring or context menu; the style sheet draws its frame.
#pragma once

#include <QPlainTextEdit>

class QluPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit QluPlainTextEdit(QWidget* parent = nullptr);
    explicit QluPlainTextEdit(const QString& text, QWidget* parent = nullptr);

private:
    void init();
};
