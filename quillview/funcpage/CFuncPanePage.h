// The function pane's home page, in the minimal form the shell needs until the home page's
// link boards are built: a page under the function pane's caption.
#pragma once

#include <QWidget>

class QLabel;

class CFuncPanePage : public QWidget
{
    Q_OBJECT
public:
    CFuncPanePage(QWidget* parent, unsigned int viewId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned int m_dwViewID;
    QLabel* m_pCaption;
};
