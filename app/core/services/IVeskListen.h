#pragma once

// A receiver of the listener bus (VeskListenTools). Listener classes inherit
// it beside their widget base and register themselves with the bus.
class IVeskListen {
public:
    virtual void notify(int event, void* data) = 0;

protected:
    // Listeners are never deleted through this interface.
    ~IVeskListen() = default;
};
