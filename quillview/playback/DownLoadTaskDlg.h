// Placeholder until the download task list lands: the rows the download helper removes.
#pragma once

#include "BaseTypes.h"
#include "CSingleton.h"

class DownLoadTaskDlg : public CSingleton<DownLoadTaskDlg>
{
public:
    void Start() {}
    void Stop() {}
    void RemoveDownloadTask(tuint32) {}
    void RemoveAllDownloadTask() {}
};
