// One group of links of the channel function pane: an icon, a main link and a row (or rows)
// of child links separated by "|". Every link sends its CMDID up through sig_CMDIDSel.
#pragma once

#include "widgets/QluButton.h"

#include <QList>

class LinkButton;
class QLabel;

class MonitorSpotLinkBoard : public QluButton
{
    Q_OBJECT
public:
    explicit MonitorSpotLinkBoard(QWidget* parent);
    ~MonitorSpotLinkBoard() override;

    void setIconPath(const QString& path);
    void setMainLink(const QString& cmdId, const QString& caption);
    void addChildLink(const QString& cmdId, const QString& caption);
    // Lays the board out for the width (the other values are not used) and keeps its height.
    void resizeItem(int x, int y, int width, int height);
    // Deletes every child link and separator.
    void clear();

    int boardHeight() const { return m_nHeight; }
    LinkButton* mainLink() const { return m_pMainLink; }
    const QList<LinkButton*>& childLinks() const { return m_ChildLinks; }
    const QList<QLabel*>& separators() const { return m_Separators; }

signals:
    void sig_CMDIDSel(const QString& cmdId);

public slots:
    void slClicked(bool checked);

protected:
    // Mouse moves over a board are swallowed.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* m_pIcon;
    LinkButton* m_pMainLink;
    QList<LinkButton*> m_ChildLinks;
    QList<QLabel*> m_Separators;
    int m_nHeight;
};
