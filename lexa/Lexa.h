// Language resource library: the user-interface texts of the chosen language by string id.
//
// Files, under the application directory given to LANGUAGE_SRC_Initial:
//   "language/LanguageIndex.ini"  [info] languagesSel, [languages] 0x<id as 4 hex digits>=name
//   "language/<name>.ini"         [text] <string id>=<text>
// Both are Qt ini files in UTF-8.
//
// Threads: none. Initialise on the main thread before any lookup; look texts up from one
// thread (the user-interface thread). Nothing is locked.
#pragma once

#include "lexa_global.h"

#include <QString>

extern "C" {

// Opens the index and the language file. The language comes from the index ("languagesSel"
// wins over the id); a name missing from the index, or one that is not a plain file name,
// falls back to "Chinese (PRC)" under the zh_CN locale and "English (United States)"
// otherwise. A missing language file gives empty texts. False only for a null directory
// (UTF-8). A second call replaces the open language file.
LEXA_API bool LANGUAGE_SRC_Initial(const char* appDir, unsigned long languageId);
// Closes the language file; nothing when already closed.
LEXA_API void LANGUAGE_SRC_Quit();
// Always 0: the library keeps no error codes.
LEXA_API unsigned long LANGUAGE_SRC_GetLastError();
// The text of a string id (UTF-8); empty for a null or empty id, an id the file does not hold,
// and before LANGUAGE_SRC_Initial or after LANGUAGE_SRC_Quit.
LEXA_API QString LANGUAGE_SRC_GetResourceString(const char* key);
}
