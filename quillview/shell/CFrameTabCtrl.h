// The tab strip across the top of the main window: one tab per tabbed view (its value is the
// view id), an add button that asks for a new live view, and a list button with a menu of all
// tabs while not all of them fit. A tab dragged out of the strip detaches its view into a
// floating window (a half-transparent snapshot follows the cursor meanwhile). The strip knows
// nothing of views but for the drag: it reports clicks, closes, adds and drops by signals, and
// the view manager inserts, removes, selects and renames tabs. GUI thread only.
#pragma once

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QWidget>

class CTabButton;
class GhostWindow;
class QAction;
class QMenu;
class QluButton;
class StretchImage;

class CFrameTabCtrl : public QWidget
{
    Q_OBJECT
public:
    static const int FIRST_TAB_X = 100;
    static const int TAB_STEP = 143;

    explicit CFrameTabCtrl(QWidget* parent);
    ~CFrameTabCtrl() override;

    // Appends a tab and selects it (no sgTabChanged).
    void InsertItem(quint32 value, const QString& text, const QIcon& icon);
    void DeleteItem(quint32 value);
    void DeleteAllItem();
    // Returns the previous current value.
    quint32 SelectItem(quint32 value);
    // 0 when there are no tabs.
    quint32 SelectLastItem();
    bool FindItem(quint32 value) const;
    void SetTabWindowText(quint32 value, const QString& text);
    void HideAddButton();
    void HideCloseBtn();

    quint32 CurrentValue() const { return m_dwCurValue; }
    int Count() const { return m_TabList.size(); }
    CTabButton* TabAt(int position) const { return m_TabList.value(position); }
    CTabButton* FindTab(quint32 value) const;
    int FirstShownPosition() const { return m_nFirstShown; }
    QluButton* addButton() const { return m_pAddBtn; }
    QluButton* listButton() const { return m_pListBtn; }
    QMenu* listMenu() const { return m_pMenu; }

signals:
    void sgAddTab();
    void sgTabChanged(quint32 oldData, quint32 newData);
    void sgCloseTab(quint32);
    void OnDetachTab(quint32);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void slot_menuSelect(QAction* action);
    void slot_selectTab(quint32 dwData);
    void slot_closeTab(quint32 dwData);

private:
    void updateMenu();
    void repairPosition();
    void ClearDrag();

    QList<CTabButton*> m_TabList;
    QluButton* m_pAddBtn;
    QluButton* m_pListBtn;
    QMenu* m_pMenu;
    QList<QAction*> m_MenuActions;
    StretchImage* m_pBottom;
    quint32 m_dwCurValue;
    int m_nCurPos;
    GhostWindow* m_pGhost;
    quint32 m_dwDragValue;
    QPoint m_ptPress;
    bool m_bDragging;
    bool m_bDragArmed;
    int m_nFirstShown;
};
