// The task panel on the left of the task page bases: a link back to the function pane's home
// page at the top, a list of task links below it and a second list stacked from the bottom edge
// upwards, over a skin picture. Its links and picture come from the "subPage" element of
// "FuncPaneCfg.xml" whose id is the panel's name (pages use a CMDID name); the file is read
// again at every show. A link shows the caption its page was registered with and opens that
// page through the page registry. GUI thread only.
#pragma once

#include <QList>
#include <QWidget>

class CTaskButton;
class QFrame;
class QXmlStreamReader;

class CTaskPanel : public QWidget
{
    Q_OBJECT
public:
    CTaskPanel(const QString& name, QWidget* parent);

    QString panelName() const { return m_strName; }
    CTaskButton* homeButton() const { return m_pHomeBtn; }
    const QList<CTaskButton*>& topButtons() const { return m_TopList; }
    const QList<CTaskButton*>& bottomButtons() const { return m_BottomList; }
    // The background's style sheet: the picture of the last "taskPaneImgName" read.
    QString backgroundStyle() const;

    // Reads the panel named `name` from the file (from the built-in layout when the file is not
    // well-formed); false when the file cannot be opened.
    bool readyPanel(const QString& path, const QString& name);
    void resizeChild(int width, int height);

signals:
    void sig_CMDIDSel(QString cmdid);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void slot_CMDIDSel(const QString& txt);

private:
    void readSubPage(QXmlStreamReader& reader);
    void readTaskItem(QXmlStreamReader& reader);
    void clearButtons();

    QFrame* m_pBackground;
    CTaskButton* m_pHomeBtn;
    QList<CTaskButton*> m_TopList;
    QList<CTaskButton*> m_BottomList;
    QString m_strName;
};
