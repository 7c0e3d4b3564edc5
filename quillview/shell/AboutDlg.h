// The about box: the software's name, version, build date and rights notice.
#pragma once

#include "widgets/CustomDialog.h"

#include <QVector>

class AdaptImage;
class QluLabel;
class QluPushButton;

class AboutDlg : public CustomDialog
{
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent = nullptr);

    // "Ver" and four numbers, fixed at build time.
    static QString versionText();
    // A compile date such as "Mar  7 2024" written "03/07/2024"; empty when it does not read.
    static QString buildDate(const QString& compileDate);

    QString lineText(int line) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AdaptImage* m_pIcon;
    QVector<QluLabel*> m_lines;
    QluPushButton* m_pOk;
};
