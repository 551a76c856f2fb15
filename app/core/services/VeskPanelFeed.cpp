/*
 * Routes table updates either straight to a bound panel or into kept rows while a maker is
 * pending. The first call of panel() runs the maker, replays the kept rows into the new panel and
 * then drops them, after which updates go to its slots. While a maker is pending the feed also
 * listens on the bus, so that rows of removed camera views disappear. Slots are invoked by name,
 * so a renamed slot or changed argument type fails at run time, not at compile time.
 */
#include "VeskPanelFeed.h"

#include "VeskListenTools.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>

VeskPanelFeed::VeskPanelFeed(int columns)
    : m_columns(columns)
{
}

VeskPanelFeed::~VeskPanelFeed()
{
    // The bus holds a plain pointer to this feed, so it has to be taken off before the feed dies.
    listen(false);
}

void VeskPanelFeed::bind(QWidget* panel)
{
    forget();
    m_panel = panel;
}

void VeskPanelFeed::bindMaker(QObject* owner, Maker maker, RowName rowName)
{
    forget();
    m_panel = nullptr;
    m_owner = owner;
    m_maker = std::move(maker);
    m_rowName = std::move(rowName);
    // A null owner or an empty maker is not pending, so the feed then stays off the bus.
    listen(pending());
}

void VeskPanelFeed::removeMaker(QObject* owner)
{
    if (m_owner == owner && m_maker)
        forget();
}

void VeskPanelFeed::forget()
{
    listen(false);
    m_owner = nullptr;
    m_maker = nullptr;
    m_rowName = nullptr;
    m_rows.clear();
}

void VeskPanelFeed::listen(bool on)
{
    // Keeps registration balanced, and a feed that never listened does not create the bus just to
    // leave it.
    if (on == m_listening)
        return;
    m_listening = on;
    if (on)
        VeskListenTools::instance()->addListener(this, VeskListenTools::PriorityLevel1);
    else
        VeskListenTools::instance()->removeListener(this);
}

QWidget* VeskPanelFeed::panel()
{
    if (m_panel || !pending())
        return m_panel.data();
    // The local copy keeps the callable alive while it runs, even if the maker calls back into the
    // feed and forget() clears the member.
    const Maker maker = std::move(m_maker);
    QWidget* made = maker();
    if (made)
        fill(made);
    // Comes after fill(), which still reads the rows. The maker is spent even if it returned null,
    // so later calls then return null too.
    forget();
    m_panel = made;
    return made;
}

void VeskPanelFeed::fill(QWidget* panel) const
{
    // The row has to exist before its cells are set. Cells are replayed by ascending column, not
    // in the order they arrived.
    for (const Row& r : m_rows) {
        QMetaObject::invokeMethod(
            panel, "addNamedCameraRow", Qt::DirectConnection, Q_ARG(long, r.id), Q_ARG(QString, r.name));
        for (auto it = r.cells.cbegin(); it != r.cells.cend(); ++it)
            QMetaObject::invokeMethod(panel, "setData", Qt::DirectConnection, Q_ARG(long, r.id),
                Q_ARG(int, it.key()), Q_ARG(QString, it.value()));
        if (r.hasBandwidth)
            QMetaObject::invokeMethod(panel, "setBandwidthData", Qt::DirectConnection, Q_ARG(long, r.id),
                Q_ARG(unsigned int, r.value), Q_ARG(unsigned int, r.minimum), Q_ARG(unsigned int, r.maximum));
    }
}

// The pointer leads into m_rows and is valid only until that vector changes.
VeskPanelFeed::Row* VeskPanelFeed::row(long id)
{
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [id](const Row& r) { return r.id == id; });
    return it == m_rows.end() ? nullptr : &*it;
}

void VeskPanelFeed::addRow(long id)
{
    if (m_panel) {
        QMetaObject::invokeMethod(m_panel.data(), "addCameraRow", Qt::DirectConnection, Q_ARG(long, id));
        return;
    }
    QString name;
    // A repeated id keeps its first row, name and cells; rowName is not asked again.
    if (!pending() || row(id) || !m_rowName || !m_rowName(id, &name))
        return;
    Row r;
    r.id = id;
    r.name = name;
    m_rows.append(r);
}

void VeskPanelFeed::removeRow(long id)
{
    if (m_panel) {
        QMetaObject::invokeMethod(m_panel.data(), "removeCameraRow", Qt::DirectConnection, Q_ARG(long, id));
        return;
    }
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [id](const Row& r) { return r.id == id; }),
        m_rows.end());
}

void VeskPanelFeed::setData(long id, int column, const QString& text)
{
    if (m_panel) {
        QMetaObject::invokeMethod(m_panel.data(), "setData", Qt::DirectConnection, Q_ARG(long, id),
            Q_ARG(int, column), Q_ARG(QString, text));
        return;
    }
    Row* r = row(id);
    // With 10 columns, 0 to 9 are kept while -1 and 10 are ignored. A later text replaces the
    // earlier one.
    if (r && column >= 0 && column < m_columns)
        r->cells.insert(column, text);
}

void VeskPanelFeed::setBandwidth(long id, unsigned value, unsigned minimum, unsigned maximum)
{
    if (m_panel) {
        QMetaObject::invokeMethod(m_panel.data(), "setBandwidthData", Qt::DirectConnection, Q_ARG(long, id),
            Q_ARG(unsigned int, value), Q_ARG(unsigned int, minimum), Q_ARG(unsigned int, maximum));
        return;
    }
    if (Row* r = row(id)) {
        r->hasBandwidth = true;
        r->value = value;
        r->minimum = minimum;
        r->maximum = maximum;
    }
}

void VeskPanelFeed::notify(int event, void* data)
{
    // This event carries a pointer to a long. Only kept rows are dropped here; a bound panel is
    // not told of the event by the feed.
    if (event == VESK_EVENT_RENDER_WIDGET_REMOVE && data && !m_panel)
        removeRow(*static_cast<long*>(data));
}
