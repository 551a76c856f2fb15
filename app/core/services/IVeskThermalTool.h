#pragma once

// What the central window needs of the thermal screening tool. The thermal
// tool implements it and registers it with COMMONINTERFACE::setThermalTool;
// while nothing is registered command 89 and the hiding of a lost camera's
// windows are skipped (logged once). GUI thread only.
class IVeskThermalTool {
public:
    // Opens the temperature screening tool for the camera (TestTemperatureWidget::StartWindows).
    virtual void StartWindows(long cameraId) = 0;
    // Hides the camera's screening windows (TestTemperatureWidget::HideWindows).
    virtual void HideWindows(long cameraId) = 0;

protected:
    // Registered for the program's life, never deleted through this interface.
    ~IVeskThermalTool() = default;
};
