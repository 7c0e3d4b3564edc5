// One display cell of a video grid: a label whose native view receives the decoded video. It
// keeps the index of the cell it shows (the grid renumbers it when cells are swapped), and
// after every paint it reports that index through sig_Refresh (a zero-delay single shot, so never
// inside the paint), and so after every expose of its native window (which the toolkit answers
// with no paint); when its parent is a video area (DisplayFrame) the notice is passed to that
// area's sig_Refresh, queued.
#pragma once

#include <QLabel>

class CPictureDisplayStatic : public QLabel
{
    Q_OBJECT
public:
    explicit CPictureDisplayStatic(QWidget* parent = nullptr);

    void SetIndex(int index) { m_nIndex = index; }
    int GetIndex() const { return m_nIndex; }

signals:
    void sig_Refresh(int cell);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slot_Refresh();

private:
    int m_nIndex;
};
