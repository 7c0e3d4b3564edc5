#include "MonitorSpotWnd.h"

#include "widgets/QluCheckBox.h"
#include "widgets/QluPushButton.h"

#include <Lexa.h>

#include <QFrame>

namespace DEVICE {

namespace {

const int kWidth = 500;
const int kColumns = 4;

} // namespace

MonitorSpotWnd::MonitorSpotWnd(QWidget* parent)
    : QMenu(parent)
{
    m_pBackground = new QFrame(this);
    m_pBackground->setObjectName(QStringLiteral("spotBackground"));
    m_pAll = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SELECT_ALL"), this);
    m_pAll->setObjectName(QStringLiteral("allButton"));
    m_pReverse = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_REVERSE_SELECT"), this);
    m_pReverse->setObjectName(QStringLiteral("reverseButton"));
    m_pOk = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_OK"), this);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    connect(m_pAll, &QluPushButton::clicked, this, &MonitorSpotWnd::slot_allSelect);
    connect(m_pReverse, &QluPushButton::clicked, this, &MonitorSpotWnd::slot_reverseSelect);
    connect(m_pOk, &QluPushButton::clicked, this, &MonitorSpotWnd::slot_Enter);
    LayOut();
}

void MonitorSpotWnd::AddAlarmOut(const ALARM_OUT_LIST& items)
{
    for (auto& entry : m_Boxes)
        delete entry.second;
    m_Boxes.clear();
    for (const _ALARM_OUT_ITEM_& item : items) {
        if (m_Boxes.count(item.id) != 0)
            continue;
        auto* box = new QluCheckBox(item.name, this);
        box->setChecked(item.selected);
        box->show();
        m_Boxes[item.id] = box;
    }
    LayOut();
}

void MonitorSpotWnd::GetAlarmOut(ALARM_OUT_LIST& items) const
{
    for (const auto& entry : m_Boxes) {
        _ALARM_OUT_ITEM_ item;
        item.id = entry.first;
        item.selected = entry.second->isChecked();
        item.name = entry.second->text().trimmed();
        items.append(item);
    }
}

void MonitorSpotWnd::LayOut()
{
    int index = 0;
    for (auto& entry : m_Boxes) {
        entry.second->setGeometry(5 + (index % kColumns) * 120, 5 + (index / kColumns) * 25, 120, 20);
        ++index;
    }
    // The row after the last one in use when that one is full.
    const int lastRowTop = 5 + 25 * (static_cast<int>(m_Boxes.size()) / kColumns);
    const int buttonsTop = lastRowTop + 70;
    m_pAll->setGeometry(285, buttonsTop, 65, 30);
    m_pReverse->setGeometry(355, buttonsTop, 65, 30);
    m_pOk->setGeometry(425, buttonsTop, 65, 30);
    const int height = lastRowTop + 110;
    m_pBackground->setGeometry(0, 0, kWidth, height);
    m_pBackground->lower();
    setFixedSize(kWidth, height);
}

void MonitorSpotWnd::slot_allSelect()
{
    for (auto& entry : m_Boxes)
        entry.second->setChecked(true);
}

void MonitorSpotWnd::slot_reverseSelect()
{
    for (auto& entry : m_Boxes)
        entry.second->setChecked(!entry.second->isChecked());
}

void MonitorSpotWnd::slot_Enter()
{
    emit sig_sendAlarmOut();
    hide();
}

} // namespace DEVICE
