// What the live page's channel-group and scheme panels share: the entries of one kind of the
// dwell settings item above, the members of the entry pressed last below, a refill on every
// change of the dwell item, and opening a dwell by double-click or by a drop of the panel's
// format on the grid (the panel is an event filter on the grid's video area).
//
// User-interface thread only; the dwell item notifies from CLocalConfigManager::Update there.
#pragma once

#include "Observer.h"

#include <QFrame>

class CLivePreviewOPCtrl;
class CheckBoxTreeWidget;
class QDomDocument;
class QTreeWidgetItem;
class QluSplitter;
class VistaTreeWidget;

class Vyre_LiveDwellPanelUI : public QFrame, public CSyncObserver<QDomDocument&>
{
    Q_OBJECT
public:
    static constexpr unsigned int NO_ENTRY = 0xFFFFFFFF;

    ~Vyre_LiveDwellPanelUI() override;

    void Update(QDomDocument& document, CSyncObservable<QDomDocument&>* source) override;

    CLivePreviewOPCtrl* GetViewOPCtrl() const;
    CheckBoxTreeWidget* EntryList() const { return m_pEntryList; }
    VistaTreeWidget* MemberList() const { return m_pMemberList; }
    unsigned int LastPressed() const { return m_dwLastPressed; }

public slots:
    void slot_itemPressed(QTreeWidgetItem* item, int column);
    void slot_itemDoubleClicked(QTreeWidgetItem* item, int column);

protected:
    // scheme: the panel of dwell schemes, else of channel groups.
    Vyre_LiveDwellPanelUI(bool scheme, unsigned int viewId, QWidget* parent);

    void Refill();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The entry exists and is of the panel's kind.
    bool IsOwnEntry(unsigned int id) const;
    void Open(unsigned int id, int cell);
    QString Mime() const;

    bool m_bScheme;
    CheckBoxTreeWidget* m_pEntryList;
    VistaTreeWidget* m_pMemberList;
    QluSplitter* m_pSplitter;
    unsigned int m_dwLastPressed;
    unsigned int m_dwViewID;
};
