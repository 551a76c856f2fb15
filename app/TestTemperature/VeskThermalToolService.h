#pragma once

#include <IVeskThermalTool.h>

// The temperature screening tool as the central window reaches it, through
// COMMONINTERFACE::thermalTool(): one service for the program's life,
// registered at start-up. GUI thread only.
class VeskThermalToolService final : public IVeskThermalTool {
public:
    // Registers the service unless another tool is registered.
    static void install();
    // Takes the service off the registry, if it is the one registered.
    static void uninstall();
    static VeskThermalToolService* service();

    void StartWindows(long cameraId) override;
    void HideWindows(long cameraId) override;

private:
    VeskThermalToolService() = default;
    ~VeskThermalToolService() = default;
};
