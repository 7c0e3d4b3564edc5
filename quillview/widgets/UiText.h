// Texts of the user interface by string id, in the language chosen at start. A source file
// writes `using UiText::Text;` once and then Text("IDCS_OK"), instead of a wrapper of its own.
#pragma once

#include "Lexa.h"

#include <QString>

namespace UiText {

inline QString Text(const char* stringId) { return LANGUAGE_SRC_GetResourceString(stringId); }

} // namespace UiText
