// The page registration table: every page the client registers with the page registry, one
// row per registration (command id, CMDID name, caption string id, command class, element id,
// right mask, the view kind whose factory registers it). The view factories' registration
// functions (CreateAndRegisterFuncPage, UnRegisterAndDestoryFuncPage) build and register the
// rows of their kind; the function pane carries 99 rows, every other kind its main page.
#pragma once

#include <QString>

class FuncPageRegistration
{
public:
    // Whether the name is the CMDID name of a row of the table (registered now or not).
    static bool IsCmdName(const QString& name);
};
