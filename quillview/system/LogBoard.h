// A row of type toggles under a title: an "all" toggle and one OptionButton per type. It
// reports the chosen mask: the selected toggles' masks, or every mask while "all" is chosen.
#pragma once

#include <QLabel>
#include <QList>

#include "BaseTypes.h"

class OptionButton;

class LogBoard : public QLabel
{
    Q_OBJECT
public:
    explicit LogBoard(QWidget* parent);
    ~LogBoard() override;

    void setTitle(const QString& title);
    void addSubButton(const QString& text, unsigned int mask);
    tuint32 getSelectMask() const;
    // "All" chosen again; no signal.
    void resetAllButtonState();
    // Every toggle removed, "all" chosen with an empty mask; no signal.
    void removeAllButton();
    void clear();
    // Lays the toggles out in rows within width; only the width is used.
    void resizeItem(int x, int y, int width, int height);
    int boardHeight() const { return m_nHeight; }
    const QList<OptionButton*>& subButtons() const { return m_subButtons; }
    OptionButton* allButton() const { return m_pAllButton; }

signals:
    void sig_sendMask(tuint32 mask);

public slots:
    void slot_clickedAllBtn();
    void slot_clickedSubBtn(bool select, tuint32 mask);

private:
    QLabel* m_pTitle;
    OptionButton* m_pAllButton;
    QList<OptionButton*> m_subButtons;
    int m_nHeight;
    tuint32 m_selectMask;
};
