// Placeholder until the playback subsystem lands: the download task list.
#pragma once

#include "CSingleton.h"

class DownLoadTaskDlg : public CSingleton<DownLoadTaskDlg>
{
public:
    void Start() {}
    void Stop() {}
};
