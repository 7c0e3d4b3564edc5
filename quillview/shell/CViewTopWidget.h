// The top widget of one view: a black frame that holds the view's pages as children and keeps
// every page filling it. A floating view moves it into its floating window, pages and all.
#pragma once

#include <QFrame>
#include <QList>

class CViewTopWidget : public QFrame
{
    Q_OBJECT
public:
    CViewTopWidget(QWidget* parent, unsigned int viewID);

    // The list owns nothing; the pages are children and go with the top widget. A page added
    // twice is listed twice.
    void AddPage(QWidget* page) { m_Pages.append(page); }
    void RemovePage(QWidget* page) { m_Pages.removeOne(page); }
    const QList<QWidget*>& Pages() const { return m_Pages; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> m_Pages;
};
