// What the thermal client tests share: the thermal camera's view, the
// screening tool caught once it shows, its tabs, check boxes, region rows and
// image clicks, the view's hand-offs to the temperature window page, and the
// virtual camera's node-write log.
#pragma once

#include <QMetaObject>
#include <QPoint>
#include <QString>
#include <QVector>

#include <functional>

class QCheckBox;
class QVeskMainWindow;
class TempDataRoot;
class QRenderWidget;
class QTabWidget;
class ROIEditItemWidget;
class TestTemperatureWidget;
class Viewpane;
class WindowDisplayItemWidget;
class QWidget;

namespace ClientThermal {

// The shipped set of virtual cameras, its files named absolutely, with the
// thermal cameras shipped without measurement regions of their own
// (StartRegions=0), written into the data root; empty when the set cannot
// be read. For walks that begin from an empty region list.
QString configWithoutStartRegions(const TempDataRoot& root);

// The camera's view, as the program registered it.
QRenderWidget* thermalView(long id);

// The thermal camera (VKTH0005) opened by a double-click on its row and
// grabbing by its view's button, its frames coming; its camera id in id.
bool openAndGrab(QVeskMainWindow* w, long* id);

// Runs body once the screening tool shows, inside the modal loop of the
// click that opened it.
void whenTheToolShows(const std::function<void(TestTemperatureWidget*)>& body);

// A click on the tab's label, and the tab made current.
void clickTabOf(QTabWidget* tabs, int index);
// A click on a shown, enabled box; whether it is checked after.
bool checkOn(QCheckBox* box);

// The tool's region rows: a row's widget, and the rows its filter shows.
ROIEditItemWidget* rowWidget(TestTemperatureWidget* tool, int row);
QVector<int> shownRegionRows(TestTemperatureWidget* tool);

// The widget the mouse reaches at a point of the image view, and a press
// and release there.
QWidget* drawingSurface(Viewpane* view, const QPoint& at);
void clickAt(Viewpane* view, const QPoint& at);

// The text of a temperature window row's label, by its object name; empty
// when the row or the label is missing.
QString labelOf(WindowDisplayItemWidget* row, const char* name);

struct NodeWrite {
    QString node, value;
    int status;
};
// Every node write the virtual camera logged, in order.
QVector<NodeWrite> nodeWritesOf(const QString& serial);

// The view's 500 ms hand-offs to the page, counted after the view's own
// handler has run (connected after it); after, when given, looks at the
// page right then, before the next frame's values reach the view.
class PageHandOffs {
public:
    explicit PageHandOffs(QRenderWidget* view, std::function<void()> after = {});
    ~PageHandOffs();
    PageHandOffs(const PageHandOffs&) = delete;
    PageHandOffs& operator=(const PageHandOffs&) = delete;
    // Waits for n more hand-offs, at most 5 s.
    bool waitMore(int n);

private:
    QMetaObject::Connection m_connection;
    int m_count = 0;
};

} // namespace ClientThermal
