// The status bar's download count: hidden below one running download, otherwise the count's
// text; the mouse entering it shows the download task list just above it.
//
// User-interface thread only.
#pragma once

#include "CSingleton.h"

#include <QLabel>

class DownloadTipsLabel : public QLabel, public CSingleton<DownloadTipsLabel>
{
    Q_OBJECT
public:
    DownloadTipsLabel();

    void updateTips(int count);
    int Count() const { return m_nCount; }

protected:
    void enterEvent(QEvent* event) override;

private:
    int m_nCount;
};
