// A fresh application directory for the benches that start the program or its main window: the
// build's directory without what a run leaves in it, and a database with the first-run content
// and the bench's own devices.
#pragma once

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "Tessel.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

// Copies the application directory (QV_APP_DIR) into the target; false when the copy fails.
inline bool CopyApplication(const std::string& target)
{
    std::fflush(stdout);
    if (std::system(("cp -a '" QV_APP_DIR "/.' '" + target + "'").c_str()) != 0)
        return false;
    for (const char* left : {"NodeIDValue.dat", "AppBasicCfg.ini", "Quillview.ini", "SystemLog.dat",
                             "AbnormalLog.dat"})
        std::remove((target + "/" + left).c_str());
    return true;
}

// The super administrator and what the fill adds to the pack (false: a step failed), written
// through the program's own database manager and node-id store. In a child process, so that the
// node-id store and the database are let go before the program starts. 0 when done, else the
// failed step: 2 the administrator, 3 the fill, 4 the write.
inline int FillDatabase(const std::string& app, unsigned int nodeType, const char* user,
                        const char* password, const std::function<bool(CConfigPack&)>& fill)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        TESSEL_SetExePath(app.c_str());
        CDatabaseManager manager;
        manager.Initial(nodeType, QString::fromStdString(app + "/SystemDb.db3"));
        if (!manager.CreateDefaultInfo(user, password))
            _exit(2);
        CConfigPack pack;
        if (!fill(pack))
            _exit(3);
        _exit(manager.UpdateDataToDataBase(&pack) ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace bench
