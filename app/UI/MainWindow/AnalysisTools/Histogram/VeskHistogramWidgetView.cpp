// The tool window's drawing of a computed set, its buttons and the CSV export.
#include "VeskHistogramWidget.h"

#include "CurveTracker.h"
#include "HistogramPlot.h"
#include "VeskHistogramIntake.h"
#include "VeskHistogramWorker.h"

#include <COMMONINTERFACE.h>
#include <QFunction.h>
#include <basekit/VeskClientStatus.h>
#include <basekit/VeskErrorDefine.h>
#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSaveDoneHintDlg.h>
#include <skinkit/CustomSpinBox.h>
#include <skinkit/CustomTableWidget.h>

#include <qwt_plot_curve.h>
#include <qwt_scale_engine.h>
#include <qwt_symbol.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// The rows drawn for a format, with the channel each shows.
struct RowGroup {
    // Channel k of a set is shown in table row firstRow + k, and the plot's curve has the same
    // index. With { 1, 3 }, channels 0, 1 and 2 go to rows 1, 2 and 3.
    int firstRow;
    int rows;
};

// The packed formats and the unpacked ones share a group, as only the number of channels and the
// row labels matter here. Just the grey group starts at row 0, which refreshView uses to tell grey
// from colour.
RowGroup groupOf(VeskGvspPixelType type)
{
    switch (type) {
    case VeskPixel::Mono8:
    case VeskPixel::Mono10:
    case VeskPixel::Mono12:
    case VeskPixel::Mono16:
    case VeskPixel::Mono10_Packed:
    case VeskPixel::Mono12_Packed:
        return { 0, 1 };
    case VeskPixel::BayerRG8:
    case VeskPixel::BayerRG10:
    case VeskPixel::BayerRG12:
    case VeskPixel::BayerRG10_Packed:
    case VeskPixel::BayerRG12_Packed:
    case VeskPixel::BayerRG16:
    case VeskPixel::RGB8:
    case VeskPixel::BGR8:
    case VeskHistogram::BGRA8:
        return { 1, 3 };
    default:
        return { 4, 3 };
    }
}

// Indexed by table row, not by channel, and without a bounds check: row must lie in 0 to kRows -
// 1. Rows 5 and 6 borrow the grey and red keys.
const char* colourKeyOf(int row)
{
    static const char* const keys[VeskHistogramWidget::kRows] = { "VeskHistogramWidgetColor_Gray",
        "VeskHistogramWidgetColor_Red", "VeskHistogramWidgetColor_Green", "VeskHistogramWidgetColor_Blue",
        "VeskHistogramWidgetColor_Y", "VeskHistogramWidgetColor_Gray", "VeskHistogramWidgetColor_Red" };
    return keys[row];
}

// A quarter turn makes a frame row appear as a displayed column, so callers exchange line with
// column and width with height. At 0 and 180 degrees both stay as they are.
bool quarterTurned(uint32_t rotation)
{
    return rotation == 90 || rotation == 270;
}

} // namespace

// ---- a computed set ----------------------------------------------------------------------

void VeskHistogramWidget::onGenrated(bool pSuc)
{
    // The worker stays busy while the export runs, so that nothing it
    // reads changes; the export's end releases it.
    if (!m_bNotExporting)
        return;
    const _HISTOGRAM_CHANNEL_SET* set = m_pIntake ? m_pIntake->getDisplayChannels() : nullptr;
    if (pSuc && set && m_pViewMode) {
        // The set's mode is in the frame's terms, the combo box in those of the displayed image.
        // At 90 degrees a displayed line is computed as a frame column, mode 2, and 3 - 2 = 1
        // matches the box's line entry again.
        int mode = set->mode;
        if (quarterTurned(set->rotation) && mode != 0)
            mode = 3 - mode;
        // A result computed for the mode before a switch is not drawn.
        if (mode == m_pViewMode->currentIndex()) {
            // The controls are fitted before drawing. If the mode did not match, the request stays
            // pending and the next matching result serves it.
            if (m_pIntake->isRangeResetPending())
                resetRange(*set);
            refreshView();
        }
    }
    // Also reached for failed and outdated results: the worker skips its passes while busy, so a
    // result left unanswered would stop the histogram for good.
    if (m_pWorker)
        m_pWorker->releaseBusy();
}

// Fits axis label, location boxes and X range boxes to a new kind of set. It needs a set whose
// mode agrees with the combo box, which onGenrated has checked.
void VeskHistogramWidget::resetRange(const _HISTOGRAM_CHANNEL_SET& set)
{
    if (!m_pLocationRow || !m_pLocationX || !m_pLocationY || !m_pFrom || !m_pTo || !m_pAxisLabel)
        return;
    // For a profile the worker leaves yMax as the set brought it, so the axis can be settled here.
    // A histogram's yMax is counted anew for each frame, and refreshView follows it.
    if (set.mode != 0) {
        m_nYMax = static_cast<int>(set.yMax);
        applyYAxis();
    }
    m_pLocationRow->setVisible(set.mode != 0);
    // Taken from the box, not from set.mode, so that the label names the axis as the user sees it
    // on a turned image.
    const int mode = m_pViewMode->currentIndex();
    m_pAxisLabel->setText(mode == 1 ? tr("Line Axis") : mode == 2 ? tr("Column Axis") : tr("Axis X"));
    if (m_pTracker)
        m_pTracker->SetTipPrefix(m_pAxisLabel->text());
    // The location boxes count displayed pixels: a 1920 x 1080 frame turned by 90 degrees gives X
    // 0 to 1079 and Y 0 to 1919.
    const bool turned = quarterTurned(set.rotation);
    const int across = static_cast<int>(turned ? set.height : set.width);
    const int down = static_cast<int>(turned ? set.width : set.height);
    m_pLocationX->setRange(0, std::max(across - 1, 0));
    m_pLocationY->setRange(0, std::max(down - 1, 0));
    const int start = static_cast<int>(set.rangeStart);
    const int end = static_cast<int>(set.rangeEnd);
    // Both boxes are first opened to the full range, so that the limits of the previous set do not
    // hold back the new values.
    m_pFrom->setRange(0, end);
    m_pTo->setRange(0, end);
    if (start != end) {
        m_pFrom->setValue(start);
        m_pTo->setValue(end);
    }
    // Now each box is bounded by the other's value, which keeps From below To. For a set from 0 to
    // 255, To allows 1 to 255 and From 0 to 254.
    m_pTo->setRange(m_pFrom->value() + 1, end);
    m_pFrom->setRange(0, m_pTo->value() - 1);
    for (CustomSpinBox* box : { m_pLocationX, m_pLocationY, m_pFrom, m_pTo })
        setRangeTip(box);
    keepRangeValues();
    keepLocation();
    // Cleared last: the early return above leaves the request standing for a later result.
    m_pIntake->clearRangeResetPending();
}

void VeskHistogramWidget::applyYAxis()
{
    if (!m_pPlot || !m_pLogCheck)
        return;
    const bool log = m_pLogCheck->isChecked();
    if (m_pPlot->isLogScale() != log)
        m_pPlot->SetLogScaleEngine(log);
    // A maximum of 1234 gives 123.4, rounded up to 124, so the axis ends at 1240; 1230 stays 1230.
    const double top = std::ceil(static_cast<float>(m_nYMax) / 10.0f) * 10.0;
    // A logarithmic axis has no place for 0, hence the lower end of 1.
    m_pPlot->setAxisScale(QwtPlot::yLeft, log ? 1.0 : 0.0, top);
}

// Brings the display set into the table, the curves and the copy kept for the export. It must run
// before the worker is released, as it reads the bins in place.
void VeskHistogramWidget::refreshView()
{
    const _HISTOGRAM_CHANNEL_SET* set = m_pIntake ? m_pIntake->getDisplayChannels() : nullptr;
    if (!m_bNotExporting || !m_pIntake->isWork() || !m_pPlot || !set || !m_pTable)
        return;
    const RowGroup group = groupOf(set->pixelType);
    const _DataRange_ range { double(set->rangeStart), double(set->rangeEnd) };
    if (!m_bHaveDrawnFormat || set->pixelType != m_lastDrawnFormat) {
        // All rows are hidden before the new group is shown, so no row of the former format stays
        // behind. The flag m_bHaveDrawnFormat makes the first refresh take this path whatever the
        // format.
        for (int row = 0; row < kRows; ++row)
            m_pTable->setRowHidden(row, true);
        m_bHaveDrawnFormat = true;
        m_lastDrawnFormat = set->pixelType;
        m_pIntake->setLastDrawnFormat(set->pixelType);
        for (int row = group.firstRow; row < group.firstRow + group.rows; ++row)
            m_pTable->setRowHidden(row, false);
        m_range = range;
        m_pPlot->setAxisScale(QwtPlot::xBottom, m_range.lower, m_range.upper);
    } else if (range != m_range) {
        // Without a change of format or range the X scale is left alone; the restore button sets
        // it again from this same m_range.
        m_range = range;
        m_pPlot->setAxisScale(QwtPlot::xBottom, m_range.lower, m_range.upper);
    }
    // Every curve comes off first, including those of a former format; buildCurve attaches again
    // the ones that are to be seen.
    for (int row = 0; row < m_pPlot->curveCount(); ++row)
        m_pPlot->GetPlotCurve(row)->detach();

    // What the export writes is what this refresh shows.
    m_drawn = VeskHistogramCsv::Values();
    m_drawn.colour = group.firstRow != 0;
    m_drawn.channels = group.rows;
    for (int k = 0; k < group.rows; ++k) {
        // The worker has already sorted the bytes: for BGR8 the first byte of a pixel goes to
        // channel 2. Channel 0 is therefore red for RGB and BGR frames alike.
        const _HISTOGRAM_CHANNEL& channel = set->channels[k];
        fillRow(group.firstRow + k, channel);
        buildCurve(group.firstRow + k, channel, *set);
        m_drawn.start[k] = channel.start;
        // Both ends are inclusive, so 10 to 20 copies 11 entries. The check on the order keeps the
        // difference from going below zero.
        if (channel.bins && channel.end >= channel.start)
            m_drawn.entries[k].assign(channel.bins, channel.bins + (channel.end - channel.start + 1));
    }
    m_bHaveDrawn = true;
    // Compared first, so that the axis is set again only when the maximum moves.
    if (static_cast<int>(set->yMax) != m_nYMax) {
        m_nYMax = static_cast<int>(set->yMax);
        applyYAxis();
    }
    m_pPlot->replot();
}

// Writes columns 2 to 5: minimum, maximum, mean and deviation. Column 0 holds the row's check box
// and is not touched. The export later reads these texts back, so their format is also that of the
// file.
void VeskHistogramWidget::fillRow(int row, const _HISTOGRAM_CHANNEL& channel)
{
    auto put = [this, row](int column, const QString& text) {
        if (QTableWidgetItem* item = m_pTable->item(row, column))
            item->setData(Qt::DisplayRole, text);
    };
    // -1 is the marker initChannel sets for "no value yet"; it must not reach the user as a pixel
    // value.
    put(2, channel.min == -1 ? QStringLiteral("0") : QString::number(channel.min));
    put(3, QString::number(channel.max));
    // Six significant digits, not six decimals: 12345.678 is shown as 12345.7.
    put(4, QString::number(channel.mean, 'g', 6));
    put(5, QString::number(channel.stddev, 'g', 6));
}

// Turns a channel's entries into points and hands them to the row's curve and, while the window is
// hidden, to the overlay. Any early return leaves the curve detached and so not drawn.
void VeskHistogramWidget::buildCurve(
    int row, const _HISTOGRAM_CHANNEL& channel, const _HISTOGRAM_CHANNEL_SET& set)
{
    if (!channel.bins)
        return;
    QwtPlotCurve* curve = m_pPlot->GetPlotCurve(row);
    if (!curve)
        return;
    curve->detach();
    const bool histogram = set.mode == 0;
    // Before the window has been shown once, being invisible does not count as hidden, and nothing
    // is sent.
    const bool feedOverlay = m_bShownOnce && !isVisible();
    // The check box governs the curve alone: the row's statistics and its values for the export
    // are still taken.
    if (m_pTable->cellCheckState(row, 0) != Qt::Checked) {
        // Empty vectors with visible set to false tell the receiver that this row has no curve
        // now.
        if (feedOverlay)
            emit sigPlotDataOut(QVector<double>(), QVector<double>(), m_range, row, false, histogram);
        return;
    }
    // Widened to 64 bits before the subtraction, so that a reversed range comes out as zero or
    // less instead of wrapping to a huge size.
    const int64_t n = int64_t(set.rangeEnd) - int64_t(set.rangeStart) + 1;
    if (n <= 0)
        return;
    // Written through plain pointers and cut to the pairs found: a 16-bit
    // histogram has up to 65536 of them at every refresh.
    QVector<double> x(static_cast<int>(n));
    QVector<double> y(static_cast<int>(n));
    double* px = x.data();
    double* py = y.data();
    int64_t pairs = 0;
    // The smaller of the two lengths bounds the loop, so it overruns neither the channel's bins
    // nor the vectors sized from the set.
    const int64_t entries = std::min<int64_t>(int64_t(channel.end) - int64_t(channel.start) + 1, n);
    const int32_t* bins = channel.bins;
    for (int64_t i = 0; i < entries; ++i) {
        const int32_t entry = bins[i];
        // Entries of 0 give no point. With start 10 and bins 5, 0, 7 the points are (10, 5) and
        // (12, 7), and in histogram mode the line runs straight between them. In a profile, black
        // pixels are left out the same way.
        if (entry == 0)
            continue;
        px[pairs] = double(int64_t(channel.start) + i);
        py[pairs] = double(entry);
        ++pairs;
    }
    // The unused tail is filled with zeros and would otherwise be drawn as points at the origin.
    x.resize(static_cast<int>(pairs));
    y.resize(static_cast<int>(pairs));
    const QColor colour = Custom::getDataBaseColor(QLatin1String(colourKeyOf(row))).color();
    const QPen pen(QBrush(colour), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    curve->setPen(pen);
    curve->setBrush(QBrush(colour, Qt::SolidPattern));
    // A histogram is a line, filled by the brush set above; a profile is drawn as separate dots.
    if (m_pViewMode->currentIndex() == 0) {
        curve->setStyle(QwtPlotCurve::Lines);
        curve->setSymbol(nullptr);
    } else {
        curve->setStyle(QwtPlotCurve::NoCurve);
        // The curve takes ownership of the symbol and deletes the one before, so a new one per
        // refresh does not pile up.
        curve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, curve->brush(), curve->pen(), QSize(1, 2)));
    }
    curve->attach(m_pPlot);
    curve->setSamples(x, y);
    if (feedOverlay)
        emit sigPlotDataOut(x, y, m_range, row, true, histogram);
}

void VeskHistogramWidget::onCheckStateChanged(int)
{
    if (!m_pPlot || !m_pLogCheck)
        return;
    // The box itself is asked, not the argument. When the plot already has the wanted scale there
    // is nothing to redraw.
    if (m_pPlot->isLogScale() == m_pLogCheck->isChecked())
        return;
    applyYAxis();
    m_pPlot->replot();
}

void VeskHistogramWidget::onComboboxChanged(int)
{
    // A new view mode takes effect with the next frame.
}

void VeskHistogramWidget::onUpDateSpin()
{
    if (!m_pFrom || !m_pTo || !m_pIntake)
        return;
    // The intake took a value the boxes do not allow back to the range.
    const VeskHistogramIntake::XRangeValues kept = m_pIntake->xRangeValues();
    // A box with the focus is left alone, so that a number still being typed is not replaced.
    if (!m_pFrom->hasFocus() && kept.from != m_pFrom->value())
        m_pFrom->setValue(kept.from);
    if (!m_pTo->hasFocus() && kept.to != m_pTo->value())
        m_pTo->setValue(kept.to);
    // The tips follow the other box's value: with From at 10, To at 200 and an end of 255 they
    // read 11 to 255 and 0 to 199.
    m_pTo->setToolTip(tr("Range:%1 to %2").arg(m_pFrom->value() + 1).arg(m_pTo->maximum()));
    m_pFrom->setToolTip(tr("Range:%1 to %2").arg(m_pFrom->minimum()).arg(m_pTo->value() - 1));
}

// ---- buttons -----------------------------------------------------------------------------

void VeskHistogramWidget::onButtonClicked()
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot does
    // nothing. The button's user data picks the action: "0" full frame, "1" region, "2" export,
    // "3" restore.
    auto* button = qobject_cast<CustomPushButton*>(sender());
    if (!button || !m_pViewMode || !m_pTable || !m_pIntake)
        return;
    const QString which = button->cUserData().toString();
    // Export says itself that there is nothing to write yet.
    if (which == QLatin1String("2")) {
        exportRequested();
        return;
    }
    if (!m_pIntake->getDisplayChannels())
        return;
    if (which == QLatin1String("0")) {
        if (m_pRoiBtn) {
            m_pRoiBtn->cSetBackgroundImage(
                QStringLiteral(":/Vesk/btn/ROI_retangle_normal.png"), Custom::Normal);
            m_pRoiBtn->cSetBackgroundImage(
                QStringLiteral(":/Vesk/btn/ROI_retangle_click.png"), Custom::Hover);
            m_pRoiBtn->cSetBackgroundImage(
                QStringLiteral(":/Vesk/btn/ROI_retangle_click.png"), Custom::Pressed);
            m_pRoiBtn->update();
        }
        m_bFullFrame = true;
        // A rectangle of zero width and height, as m_roi starts out, stands for no region.
        m_roi = QRect(QPoint(0, 0), QPoint(-1, -1));
        m_pIntake->setFullFrame(true);
        m_pIntake->setRoi(m_roi);
        emit sigROIVisible(false, false);
    } else if (which == QLatin1String("1")) {
        if (m_pRoiBtn) {
            // The pressed image as the normal one keeps the button looking held down until full
            // frame is chosen.
            m_pRoiBtn->cSetBackgroundImage(
                QStringLiteral(":/Vesk/btn/ROI_retangle_click.png"), Custom::Normal);
            m_pRoiBtn->update();
        }
        m_bFullFrame = false;
        m_pIntake->setFullFrame(false);
        // From here isVisible() is false, which makes buildCurve send the curves to the overlay
        // with the next refresh.
        hide();
        emit sigROIVisible(true, false);
        emit sigShow(false);
    } else if (which == QLatin1String("3")) {
        if (!m_pPlot || !m_pLogCheck)
            return;
        applyYAxis();
        m_pPlot->setAxisScale(QwtPlot::xBottom, m_range.lower, m_range.upper);
        if (m_pFrom && m_pTo) {
            // Each box goes to its own limit, so the result does not depend on where the other
            // stands.
            m_pFrom->setValue(m_pFrom->minimum());
            m_pTo->setValue(m_pTo->maximum());
        }
        m_pPlot->replot();
    }
}

// ---- CSV export --------------------------------------------------------------------------

void VeskHistogramWidget::exportRequested()
{
    const QString name = m_pViewMode->currentText() + QLatin1Char('_')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".csv");
    const QString path = VeskInterface::getSaveFileName(
        COMMONINTERFACE::mainWindow(), tr("Export"), QString(), name, QStringLiteral("csv(*.csv)"));
    // Checked after the dialog has returned, so that the state counts as it is once the user has
    // answered.
    if (m_bTaskGone || !m_bHaveDrawn || !m_pTable || !m_pIntake->getDisplayChannels()) {
        QFunction::ShowMessage(this, tr("Exporting failed. Empty data."), QString(), QString(), 3);
        return;
    }
    if (path.isEmpty())
        return;
    // The table's texts and the drawn values are copied here, on the GUI
    // thread, before the pool job starts.
    auto values = std::make_shared<VeskHistogramCsv::Values>(m_drawn);
    values->colour = m_pTable->isRowHidden(0);
    static const char* const kGrey[] = { "grey" };
    static const char* const kColour[] = { "r", "g", "b" };
    const int firstRow = values->colour ? 1 : 0;
    const int lines = values->colour ? 3 : 1;
    for (int k = 0; k < lines; ++k) {
        // One line is the channel's name and the four texts from fillRow, such as "grey", minimum,
        // maximum, mean, deviation. A missing cell drops the whole line, as a shorter one would
        // shift the columns.
        QStringList line { QLatin1String(values->colour ? kColour[k] : kGrey[k]) };
        bool whole = true;
        for (int column = 2; column < kColumns; ++column) {
            const QTableWidgetItem* item = m_pTable->item(firstRow + k, column);
            if (!item) {
                whole = false;
                break;
            }
            line << item->text();
        }
        if (whole)
            values->statistics.append(line);
    }
    m_pExport = values;
    CustomLoadingDialog::showLoading(tr("Exporting..."), 0);
    // Flag and result are set before the job starts; set afterwards, they could overwrite what the
    // job reports.
    m_bNotExporting = false;
    m_nExportResult = VeskHistogramCsv::NotOpened;
    m_exportJob.start([this, path] { ExportCsvProc(path); });
}

void VeskHistogramWidget::ExportCsvProc(QString const& path)
{
    // An own reference keeps the values alive for the whole write, whatever happens to m_pExport.
    const std::shared_ptr<const VeskHistogramCsv::Values> values = m_pExport;
    m_nExportResult = values ? VeskHistogramCsv::write(path, *values) : VeskHistogramCsv::NotOpened;
    // Emitted after the result is stored, since OnEndExportCSV reads m_nExportResult.
    emit SigEndExportCSV(path);
}

void VeskHistogramWidget::OnEndExportCSV(QString const& path)
{
    m_bNotExporting = true;
    m_pExport.reset();
    // Answers a result that onGenrated left waiting during the export. It is not drawn; the
    // worker's next pass brings a newer one.
    if (m_pWorker)
        m_pWorker->releaseBusy();
    CustomLoadingDialog::hideLoading(0);
    const QFileInfo file(path);
    const int result = m_nExportResult;
    if (result == VeskHistogramCsv::Written && file.isFile() && file.size() > 0) {
        // exec() runs an event loop in which this window, the dialog's parent, may be destroyed
        // together with the dialog. The QPointer is then null, and deleting null does nothing.
        QPointer<CustomSaveDoneHintDlg> hint = new CustomSaveDoneHintDlg(this, QString(), QString());
        hint->SetMsgText(tr("Exported."), path, false);
        hint->exec();
        delete hint.data();
        return;
    }
    // Only a file this export wrote goes: a path that could not be opened
    // may name someone else's file, and one that was may be a device.
    if (result != VeskHistogramCsv::NotOpened && file.isFile())
        QFile::remove(path);
    QFunction::ShowMessage(this, VeskInterface::GenerateErrorDesc(static_cast<int>(VESK_CLIENT_WRITE_FAILED)),
        QString(), QString(), 3);
}
