// The base of every page the page registry opens: the registry hands it the jump's node id and
// parameter through SetExeParam each time the page is opened or shown again.
#pragma once

#include "FuncPageJumpParam.h"

#include <QWidget>

class CFuncPageViewLayerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CFuncPageViewLayerWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    virtual bool SetExeParam(unsigned int, _tagFunc_Page_Jump_Param) { return true; }
};
