// The screening tool's alarm and display pages on the GUI thread, offscreen:
//   AlarmPageBuild     building the alarm page (2 headers, 22 region rows,
//                      4 rules), as the tool does once
//   BareAlarmListBuild bare Qt building a list of 28 items holding the same
//                      plain controls (label, check box, 3 combo boxes, 2
//                      edits, a button), without skin or rules
//   SkinnedAlarmListBuild the same list of the skin library's controls, to
//                      tell the page's own share from the controls'
//   AlarmPageLoadSave  loading a camera's 22 regions and 4 rules into a built
//                      page and reading them back, as opening and saving do
//   DisplayPageBuild   building the display page with its five windows
//   DisplayPageLoadSave offering the regions in use, loading the five windows
//                      and the basic settings and reading them back
#include "SkinFiles.h"

#include <AlarmFeature.h>
#include <DisplayFeature.h>

#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Never destroyed: the skin library's statics go first at exit. The
// program's Default skin is loaded, as the tool's pages are built under one.
void application()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "thermal_bench";
    static char* argv[] = { name, nullptr };
    static QApplication* s_app = nullptr;
    if (s_app)
        return;
    s_app = new QApplication(argc, argv);
    if (!SkinFiles::load("Default"))
        std::fprintf(stderr, "the Default skin files are missing: timings without a skin\n");
}

void AlarmPageBuild(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        AlarmFeature page;
        benchmark::DoNotOptimize(page.listWidget());
    }
}
BENCHMARK(AlarmPageBuild)->Unit(benchmark::kMillisecond);

void BareAlarmListBuild(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        QListWidget list;
        for (int i = 0; i < 28; ++i) {
            auto* item = new QListWidgetItem(&list);
            item->setSizeHint(QSize(272, 40));
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->addWidget(new QLabel(QStringLiteral("3.Point"), row));
            layout->addWidget(new QCheckBox(row));
            for (int b = 0; b < 3; ++b) {
                auto* box = new QComboBox(row);
                box->addItems({ QStringLiteral("Maximum"), QStringLiteral("Minimum"),
                    QStringLiteral("Average"), QStringLiteral("Variation") });
                layout->addWidget(box);
            }
            layout->addWidget(new QLineEdit(QStringLiteral("0.0"), row));
            layout->addWidget(new QLineEdit(QStringLiteral("1.0"), row));
            layout->addWidget(new QPushButton(row));
            list.setItemWidget(item, row);
        }
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BareAlarmListBuild)->Unit(benchmark::kMillisecond);

void SkinnedAlarmListBuild(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        CustomListWidget list;
        for (int i = 0; i < 28; ++i) {
            auto* item = new QListWidgetItem(&list);
            item->setSizeHint(QSize(272, 40));
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->addWidget(new CustomLabel(QStringLiteral("3.Point"), row));
            layout->addWidget(new CustomCheckBox(row, CustomCheckBox::GraySwitch));
            for (int b = 0; b < 3; ++b) {
                auto* box = new CustomComboBox(row, CustomComboBox::GrayWhite, false);
                box->addItems({ QStringLiteral("Maximum"), QStringLiteral("Minimum"),
                    QStringLiteral("Average"), QStringLiteral("Variation") });
                layout->addWidget(box);
            }
            layout->addWidget(new CustomLineEdit(QStringLiteral("0.0"), row, CustomLineEdit::GrayWhite));
            layout->addWidget(new CustomLineEdit(QStringLiteral("1.0"), row, CustomLineEdit::GrayWhite));
            layout->addWidget(new CustomPushButton(row));
            list.setItemWidget(item, row);
        }
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(SkinnedAlarmListBuild)->Unit(benchmark::kMillisecond);

void AlarmPageLoadSave(benchmark::State& state)
{
    application();
    AlarmFeature page;
    TempRegionRowParam regions[22];
    for (int slot = 0; slot < 22; slot += 2) {
        regions[slot].bEnable = true;
        regions[slot].bAlarm = slot % 4 == 0;
        regions[slot].stAlarmReference.fCurValue = 30.0f + float(slot);
    }
    MultiAlarmRowParam rules[4];
    for (int n = 0; n < 4; ++n) {
        rules[n].bEnable = n % 2 == 0;
        rules[n].nRegionOne = 2 * n;
        rules[n].nRegionTwo = 2 * n + 2;
    }
    for (auto _ : state) {
        for (int slot = 0; slot < 22; ++slot)
            page.SetSingleAlarmParam(slot, &regions[slot]);
        page.Reset();
        page.UpdateMultiAlarmROIOption();
        for (int n = 0; n < 4; ++n)
            page.SetMultiAlarmParam(n, &rules[n]);
        for (int slot = 0; slot < 22; ++slot)
            page.GetSingleAlarmParam(slot, &regions[slot]);
        for (int n = 0; n < 4; ++n)
            page.GetMultiAlarmParam(n, &rules[n]);
        benchmark::DoNotOptimize(regions[0].stAlarmReference.fCurValue);
    }
}
BENCHMARK(AlarmPageLoadSave)->Unit(benchmark::kMicrosecond);

void DisplayPageBuild(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        DisplayFeature page;
        benchmark::DoNotOptimize(page.window(4));
    }
}
BENCHMARK(DisplayPageBuild)->Unit(benchmark::kMillisecond);

void DisplayPageLoadSave(benchmark::State& state)
{
    application();
    DisplayFeature page;
    DisplayWindowParam windows[DisplayFeature::kWindows];
    for (int n = 0; n < DisplayFeature::kWindows; ++n) {
        windows[n].bEnable = n % 2 == 0;
        windows[n].nRegionID = 4 * n;
    }
    for (auto _ : state) {
        for (int slot = 0; slot < 22; ++slot)
            page.SetROIChooseEnable(slot, slot % 2 == 0);
        page.UpdateROIOption();
        page.SetOtherParam(true, 1);
        page.SetDisplayWindowParam(windows);
        bool bar = false;
        int overlap = 0;
        page.GetOtherParam(bar, overlap);
        page.GetDisplayWindowParam(windows);
        benchmark::DoNotOptimize(windows[4].nRegionID);
    }
}
BENCHMARK(DisplayPageLoadSave)->Unit(benchmark::kMicrosecond);

} // namespace
