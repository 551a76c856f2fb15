#pragma once

#include <IVeskAnalysisTools.h>

// The analysis tools as the other windows open them. Start-up registers
// one instance for the program's life. GUI thread only.
class VeskAnalysisTools : public IVeskAnalysisTools {
public:
    void execDeadPixelDialog(long cameraId, QWidget* parent) override;
    QWidget* createFlatFieldDialog(long cameraId, QWidget* parent) override;
    void flatFieldBeforeDelete(QWidget* dialog) override;
    int execWhiteBalanceAssistant(_VESK_WHITE_BALANCE_PARAM_* record, long cameraId, int minimum, int maximum,
        float frameRate, QWidget* parent) override;
    QWidget* createHistogramWidget(long cameraId, QWidget* parent) override;
    QWidget* createHistogramSubWidget(QRenderWidget* view, QWidget* parent) override;
    void histogramSetWork(QWidget* histogram, bool on) override;
    void histogramLocalFileSetCallBack(QWidget* histogram, QLocalTask* task) override;
};
