/*
 * Works a thermal camera's view and the screening tool with real mouse events, and reads back what
 * the virtual camera logged. Waits go through QTest::qWaitFor, which keeps the event loop turning
 * while a condition is polled and gives up after a time limit. The tool runs a modal loop, so code
 * meant for it is put on a timer before the click that opens it. PageHandOffs listens to a timer
 * owned by the view and drops its connection when it goes out of scope.
 */
#include "ClientThermal.h"

#include "ClientProgram.h"

#include "COMMONINTERFACE.h"
#include "QRenderWidget.h"
#include "TestTemperatureWidget.h"
#include "WindowDisplayItemWidget.h"

#include <ROIEditItemWidget.h>

#include <skinkit/CustomLabel.h>
#include <skinkit/CustomListWidget.h>
#include <viewpane/Viewpane.h>

#include <VeskCameraSim.h>

#include "TempDataRoot.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace ClientThermal {

QString configWithoutStartRegions(const TempDataRoot& root)
{
    const QString sim
        = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/vesksim");
    QFile shipped(sim + QStringLiteral("/default.ini"));
    if (!shipped.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(shipped.readAll());
    text.replace(QStringLiteral("XML=models/"), QStringLiteral("XML=%1/models/").arg(sim));
    text.replace(
        QStringLiteral("Dictionary=dictionaries/"), QStringLiteral("Dictionary=%1/dictionaries/").arg(sim));
    // The newline on either side ties the match to a whole line, so a key that merely ends in
    // "Thermal=1" is left alone.
    text.replace(QStringLiteral("\nThermal=1\n"), QStringLiteral("\nThermal=1\nStartRegions=0\n"));
    const QString path = root.filePath(QStringLiteral("no_start_regions.ini"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) != text.toUtf8().size())
        return QString();
    return path;
}

QRenderWidget* thermalView(long id)
{
    return qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
}

bool openAndGrab(QVeskMainWindow* w, long* id)
{
    using namespace ClientProgram;
    const QString serial = QStringLiteral("VKTH0005");
    QTreeWidget* tree = listedCamera(w, serial, id);
    // Each step runs only if the one before it succeeded, and id has to be filled by listedCamera
    // before the waits use it.
    return tree && doubleClickRow(tree, serial) && QTest::qWaitFor([&] { return connected(*id); }, 10000)
        && QTest::qWaitFor([&] { return thermalView(*id) != nullptr; }, 5000)
        && clickViewButton(*id, "VeskGrabbing")
        && QTest::qWaitFor([&] { return grabbing(*id) && framesOf(*id) > 10; }, 5000);
}

void whenTheToolShows(const std::function<void(TestTemperatureWidget*)>& body)
{
    auto* poll = new QTimer;
    poll->setInterval(50);
    // poll and body are copied, as this function has returned by the time the timer fires.
    QObject::connect(poll, &QTimer::timeout, [poll, body] {
        TestTemperatureWidget* tool = TestTemperatureWidget::instance();
        if (!tool || !tool->isVisible())
            return;
        // Stopped before body runs: body may turn the event loop, and a live timer would enter it
        // a second time.
        poll->stop();
        poll->deleteLater();
        body(tool);
    });
    poll->start();
}

void clickTabOf(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QTest::qWaitFor([&] { return tabs->currentIndex() == index; }, 2000);
}

// The click toggles, so a box that was checked beforehand ends up unchecked and gives false.
bool checkOn(QCheckBox* box)
{
    if (!box || !box->isVisible() || !box->isEnabled())
        return false;
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    return box->isChecked();
}

ROIEditItemWidget* rowWidget(TestTemperatureWidget* tool, int row)
{
    CustomListWidget* list = tool->regionList();
    return qobject_cast<ROIEditItemWidget*>(list->itemWidget(list->item(row)));
}

QVector<int> shownRegionRows(TestTemperatureWidget* tool)
{
    QVector<int> rows;
    for (int r = 0; r < tool->regionList()->count(); ++r) {
        if (!tool->regionList()->isRowHidden(r))
            rows.append(r);
    }
    return rows;
}

QWidget* drawingSurface(Viewpane* view, const QPoint& at)
{
    // childAt gives null where no child covers the point; the view itself then takes the click.
    QWidget* target = view->childAt(at);
    return target ? target : view;
}

void clickAt(Viewpane* view, const QPoint& at)
{
    QWidget* target = drawingSurface(view, at);
    const QPoint local = target->mapFrom(view, at);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, local);
    QTest::qWait(30);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local);
    QTest::qWait(60);
}

QString labelOf(WindowDisplayItemWidget* row, const char* name)
{
    auto* label = row ? row->findChild<CustomLabel*>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QString();
}

QVector<NodeWrite> nodeWritesOf(const QString& serial)
{
    QVector<NodeWrite> out;
    const QByteArray s = serial.toLatin1();
    const uint32_t n = VeskSim_NodeWriteCount(s.constData());
    for (uint32_t i = 0; i < n; ++i) {
        VESKSIM_NODE_WRITE w {};
        // An entry that cannot be fetched is left out, so the result can be shorter than n.
        if (VeskSim_NodeWriteEntry(s.constData(), i, &w) == 0)
            out.append({ QString::fromLatin1(w.strNode), QString::fromLatin1(w.strValue), w.nStatus });
    }
    return out;
}

PageHandOffs::PageHandOffs(QRenderWidget* view, std::function<void()> after)
{
    // Without a view or its timer nothing is connected: the count stays at 0 and waitMore gives
    // false after its 5 s.
    if (view && view->tempInfoTimer())
        m_connection = QObject::connect(view->tempInfoTimer(), &QTimer::timeout, [this, after] {
            ++m_count;
            if (after)
                after();
        });
}

PageHandOffs::~PageHandOffs()
{
    // The lambda holds this, so the connection must not outlive the object.
    QObject::disconnect(m_connection);
}

bool PageHandOffs::waitMore(int n)
{
    // Counted from now, not from construction: with 3 hand-offs seen, waitMore(2) waits for the
    // fifth.
    const int until = m_count + n;
    return QTest::qWaitFor([&] { return m_count >= until; }, 5000);
}

} // namespace ClientThermal
