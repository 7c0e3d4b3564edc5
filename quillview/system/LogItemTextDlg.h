// The detail of one log row: the row's header-and-value lines in a read-only text box.
#pragma once

#include "widgets/CustomDialog.h"

class QluPlainTextEdit;
class QluPushButton;

class LogItemTextDlg : public CustomDialog
{
    Q_OBJECT
public:
    LogItemTextDlg(const QString& text, QWidget* parent);

    QString text() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QluPlainTextEdit* m_pText;
    QluPushButton* m_pClose;
};
