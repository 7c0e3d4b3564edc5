/*
 * Forwards the exported C functions to one CLanguageSrc object, so callers in the process share
 * the same open language file; the error query returns a constant.
 */
#include "Lexa.h"

#include "CLanguageSrc.h"

namespace {

// Lives from the library's load to its unload.
CLanguageSrc g_languageSrc;

} // namespace

extern "C" {

bool LANGUAGE_SRC_Initial(const char* appDir, unsigned long languageId)
{
    return g_languageSrc.Initial(appDir, languageId);
}

void LANGUAGE_SRC_Quit()
{
    g_languageSrc.Quit();
}

unsigned long LANGUAGE_SRC_GetLastError()
{
    return 0;
}

QString LANGUAGE_SRC_GetResourceString(const char* key)
{
    return g_languageSrc.GetResourceString(key);
}
}
