/*
 * Runs pending Qt events only when an application object exists.
 */
#include "core/events.h"

#include <QCoreApplication>

namespace darvel {

void ProcessEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace darvel
