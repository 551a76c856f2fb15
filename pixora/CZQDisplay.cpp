/*
 * Opens the default X display; the pointer stays null on failure.
 */
#include "CZQDisplay.h"

CZQDisplay::CZQDisplay()
    : m_pDisplay(XOpenDisplay(nullptr))
{
}

CZQDisplay::~CZQDisplay()
{
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
    m_pDisplay = nullptr;
}
