// Placeholder until the playback subsystem lands: the program's one download-count label.
#pragma once

#include "CSingleton.h"

#include <QLabel>

class DownloadTipsLabel : public QLabel, public CSingleton<DownloadTipsLabel>
{
    Q_OBJECT
public:
    DownloadTipsLabel() : QLabel(nullptr)
    {
        setAlignment(Qt::AlignCenter);
        hide();
    }
    // Hidden and empty below one running download.
    void updateTips(int count)
    {
        setVisible(count >= 1);
        setText(count >= 1 ? QString::number(count) : QString());
    }
};
