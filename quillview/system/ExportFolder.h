// Where a page's export file goes: the file dialog starts in the user's home, or in the folder
// the page's last export went to while that folder is still there (never in the program's own
// folder just because the program was started there); and an export never goes over one of the
// program's own files. GUI thread only.
#pragma once

#include <QString>

class ExportFolder
{
public:
    // The folder the next dialog starts in.
    QString StartFolder() const;
    // The export goes to `path`: its folder is where the next dialog starts.
    void Remember(const QString& path);

    // Whether `path` names a file of the program's own: any file that is in the application
    // directory (or below it), and there, also before they exist, the program's data files (the
    // database with its journals, the log files, the node id counter, the layout file and the
    // ini files). Links are followed: a link to such a file is one too.
    static bool IsProgramFile(const QString& path);

private:
    QString m_strLastFolder;
};
