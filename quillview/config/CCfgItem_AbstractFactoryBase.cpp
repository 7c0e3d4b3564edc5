/*
 * Defines the virtual destructor that lets a factory be deleted through its base.
 */
#include "CCfgItem_AbstractFactoryBase.h"

CCfgItem_AbstractFactoryBase::~CCfgItem_AbstractFactoryBase()
{
}
