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
    // The right mask of the view kind's main page (its first row; the function pane's home
    // page): what a user needs to open a view of the kind. 0 for a kind without rows.
    static unsigned long long MainPageRight(unsigned int viewKind);
};
