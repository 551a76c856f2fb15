// The library's own start: the records it hands out travel in queued
// signals and variants under their registered names from the first moment.

#include <scoutlist/LumoDeviceRecords.h>

#include <QCoreApplication>

namespace {
void registerRecords()
{
    registerLumoDeviceRecordTypes();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerRecords)
