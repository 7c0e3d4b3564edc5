// The open language file and the lookups in it; one instance serves the LANGUAGE_SRC_ functions.
#pragma once

#include <QString>

class QSettings;

class CLanguageSrc
{
public:
    CLanguageSrc();
    ~CLanguageSrc();
    CLanguageSrc(const CLanguageSrc&) = delete;
    CLanguageSrc& operator=(const CLanguageSrc&) = delete;

    // Opens the language chosen by the index under appDir (UTF-8); false for a null appDir.
    bool Initial(const char* appDir, unsigned long languageId);
    // The same with the system locale's name given instead of asked.
    bool Initial(const char* appDir, unsigned long languageId, const QString& systemLocale);
    void Quit();

    QString GetResourceString(const char* key) const;

    // Writes "<directory>/language/<file>"; false (buffer untouched) when an argument is null
    // or the text and its terminator do not fit in size bytes.
    bool GetSysResourseFullPath(char* buffer, int size, const char* directory,
                                const char* file) const;
    QString GetSkinPath(const char* name) const;

    // A language name from the index may only name a file inside the language folder.
    static bool IsPlainFileName(const QString& name);

private:
    QString LanguageNameFromIndex(unsigned long languageId) const;

    QSettings* m_pSettings;
    QString m_strAppDir;
    QString m_strLanguageName;
};
