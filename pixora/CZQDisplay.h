#pragma once

#include <X11/Xlib.h>

// The library's own connection to the X server, shared by every window of
// every handle and separate from any connection the caller holds.
class CZQDisplay {
public:
    CZQDisplay();
    ~CZQDisplay();
    CZQDisplay(const CZQDisplay&) = delete;
    CZQDisplay& operator=(const CZQDisplay&) = delete;

    Display* GetDispaly() const { return m_pDisplay; }

private:
    Display* m_pDisplay;
};
