/*
 * Marks the run for the race checker, then calls RenderImage; a null widget ends the thread at
 * once.
 */
#include "LumoRenderThread.h"

#include "RenderWidget.h"

#include <basekit/VeskRaceCheck.h>

LumoRenderThread::LumoRenderThread(RenderWidget* widget)
    : QThread(widget)
    , m_pRenderWidget(widget)
{
}

void LumoRenderThread::run()
{
    VeskRaceCheck::ThreadRun mark(this);
    if (m_pRenderWidget)
        m_pRenderWidget->RenderImage();
}
