/*
 * Builds the application with its guard keyed by id, restart off.
 */
#include "QtSingleApplication.h"

QtSingleApplication::QtSingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv), m_Guard(id), m_bRestart(false)
{
}
