#pragma once

#include "IVeskListen.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

// The multi-camera panel one status-table forwarder feeds. Either a panel is
// bound, and each call goes to its slot of the same name, or the panel is
// still to be made: the window that owns it leaves a maker, and the panel is
// made when it is first asked for (a user opening it). Until then the feed
// keeps what the panel would have been told, by the panel's own rules, and
// fills the new panel with it, so that it shows what it would have shown had
// it been made at start-up:
// - a row only for a camera the panel takes (rowName: a camera with a task,
//   under the name it has then), one row per camera, in the order they came;
// - the last text of each cell of a row, a column outside the table or a
//   camera without a row changing nothing;
// - the last spin-box values of a row (the bandwidth panel);
// - a camera's row gone with its removal and with its view (listener event 2).
// Without panel and maker every call is dropped. GUI thread only.
class VeskPanelFeed : public IVeskListen {
public:
    using RowName = std::function<bool(long id, QString* name)>;
    using Maker = std::function<QWidget*()>;

    explicit VeskPanelFeed(int columns);
    ~VeskPanelFeed();
    VeskPanelFeed(const VeskPanelFeed&) = delete;
    VeskPanelFeed& operator=(const VeskPanelFeed&) = delete;

    // A panel made elsewhere; null leaves the feed without panel and maker.
    void bind(QWidget* panel);
    // The panel owner will make; kept only while the owner lives.
    void bindMaker(QObject* owner, Maker maker, RowName rowName);
    // Drops the maker if it is owner's.
    void removeMaker(QObject* owner);
    // The bound panel; null while it is still to be made.
    QWidget* bound() const { return m_panel.data(); }
    // The bound panel, made and filled now if it was still to be made.
    QWidget* panel();

    void addRow(long id);
    void removeRow(long id);
    void setData(long id, int column, const QString& text);
    void setBandwidth(long id, unsigned value, unsigned minimum, unsigned maximum);

    void notify(int event, void* data) override;

private:
    struct Row {
        long id = 0;
        QString name;
        QMap<int, QString> cells;
        bool hasBandwidth = false;
        unsigned value = 0, minimum = 0, maximum = 0;
    };

    bool pending() const { return m_owner && m_maker; }
    Row* row(long id);
    void fill(QWidget* panel) const;
    void forget();
    void listen(bool on);

    const int m_columns;
    QPointer<QWidget> m_panel;
    QPointer<QObject> m_owner;
    Maker m_maker;
    RowName m_rowName;
    QVector<Row> m_rows;
    bool m_listening = false;
};
