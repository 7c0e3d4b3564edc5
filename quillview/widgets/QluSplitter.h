// A splitter that resizes its children when a move ends (no live resize), never collapses
// them, and relays its handles' end-of-move signal.
#pragma once

#include <QSplitter>

class QluSplitter : public QSplitter
{
    Q_OBJECT
public:
    explicit QluSplitter(QWidget* parent = nullptr);
    explicit QluSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

    void init();

signals:
    void sig_moveFinished();

protected:
    QSplitterHandle* createHandle() override;
};
