/*
 * Hands the thermal tool's window calls, each with its camera id, on to static functions of
 * TestTemperatureWidget, and puts the one object that does so on the registry or takes it off.
 */
#include "VeskThermalToolService.h"

#include "TestTemperatureWidget.h"

#include <COMMONINTERFACE.h>

VeskThermalToolService* VeskThermalToolService::service()
{
    // Its address never changes, which the comparisons in install and uninstall rely on.
    static VeskThermalToolService s_service;
    return &s_service;
}

void VeskThermalToolService::install()
{
    IVeskThermalTool* registered = COMMONINTERFACE::thermalTool();
    if (!registered || registered == service())
        COMMONINTERFACE::setThermalTool(service());
}

void VeskThermalToolService::uninstall()
{
    if (COMMONINTERFACE::thermalTool() == service())
        COMMONINTERFACE::setThermalTool(nullptr);
}

void VeskThermalToolService::StartWindows(long cameraId)
{
    TestTemperatureWidget::StartWindows(cameraId);
}

void VeskThermalToolService::HideWindows(long cameraId)
{
    TestTemperatureWidget::HideWindows(cameraId);
}
