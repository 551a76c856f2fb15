#include "VeskAnalysisTools.h"

#include <FlatFiledCorrectDlg.h>
#include <VeskAWBWidget.h>
#include <VeskDeadPixelDialog.h>
#include <VeskHistogramSubWidget.h>
#include <VeskHistogramWidget.h>

#include <Pixmill.h>

#include <QPointer>
#include <QtDebug>

#include <new>

void VeskAnalysisTools::execDeadPixelDialog(long cameraId, QWidget* parent)
{
    // A local object for one modal run; its destructor waits for a transfer
    // still running.
    try {
        VeskDeadPixelDialog dialog(cameraId, parent);
        dialog.exec();
    } catch (const std::bad_alloc&) {
        qCritical() << "The dead-pixel correction dialog could not be built.";
    }
}

QWidget* VeskAnalysisTools::createFlatFieldDialog(long cameraId, QWidget* parent)
{
    auto* dialog = new FlatFiledCorrectDlg(cameraId, parent);
    dialog->hide();
    return dialog;
}

void VeskAnalysisTools::flatFieldBeforeDelete(QWidget* dialog)
{
    if (auto* tool = qobject_cast<FlatFiledCorrectDlg*>(dialog))
        tool->OnBeforeDelete();
}

int VeskAnalysisTools::execWhiteBalanceAssistant(_VESK_WHITE_BALANCE_PARAM_* record, long cameraId,
    int minimum, int maximum, float frameRate, QWidget* parent)
{
    if (!record)
        return 0;
    // The assistant deletes itself when it closes, and with its parent when
    // that goes first: its answer is taken as it finishes.
    QPointer<VeskAWBWidget> dialog = new VeskAWBWidget(parent);
    int answer = 0;
    QObject::connect(dialog.data(), &QDialog::finished, [&answer](int result) { answer = result; });
    // The record is written only on Apply; a copy keeps the caller's as it
    // was on every other way out.
    _VESK_WHITE_BALANCE_PARAM_ ratios = *record;
    dialog->setParams(&ratios, cameraId, minimum, maximum, frameRate);
    dialog->exec();
    if (dialog)
        delete dialog.data();
    if (answer != 1)
        return 0;
    *record = ratios;
    return 1;
}

QWidget* VeskAnalysisTools::createHistogramWidget(long cameraId, QWidget* parent)
{
    auto* window = new (std::nothrow) VeskHistogramWidget(cameraId, parent);
    if (window)
        window->hide();
    return window;
}

QWidget* VeskAnalysisTools::createHistogramSubWidget(QRenderWidget* view, QWidget* parent)
{
    auto* overlay = new (std::nothrow) VeskHistogramSubWidget(view, parent);
    if (overlay)
        overlay->hide();
    return overlay;
}

void VeskAnalysisTools::histogramSetWork(QWidget* histogram, bool on)
{
    if (auto* window = qobject_cast<VeskHistogramWidget*>(histogram))
        window->SetWork(on);
}

void VeskAnalysisTools::histogramLocalFileSetCallBack(QWidget* histogram, QLocalTask* task)
{
    if (auto* window = qobject_cast<VeskHistogramWidget*>(histogram))
        window->LocalFileSetCallBack(task);
}
