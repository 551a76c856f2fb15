#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVector>

// One row of the event monitor.
struct OneEventLogInfo {
    QString strEventTime; // column 0: the event's time stamp in seconds
    QString strSystemTime; // column 2: when the program received it
    QString strContent; // column 1
};
Q_DECLARE_TYPEINFO(OneEventLogInfo, Q_MOVABLE_TYPE);

// The rows of one event monitor: events are only ever appended, in batches,
// and the table is cut back when it grows past its cap. GUI thread only.
class VeskEventLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Past this many rows a batch resets the table to the newest kKeptRows.
    static constexpr int kMaxRows = 40000;
    static constexpr int kKeptRows = 20000;

    explicit VeskEventLogModel(QObject* parent = nullptr);
    ~VeskEventLogModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Re-reads the translated column titles.
    void updateTitle();
    // Appends one batch: a single insertion, or a single reset when the cap
    // is passed.
    void addLogs(QVector<OneEventLogInfo> rows);
    // Replaces every row by the newest kKeptRows of rows, in one reset.
    void replaceLogs(QVector<OneEventLogInfo> rows);
    void clearLog();

    const QVector<OneEventLogInfo>& rows() const { return m_rows; }

private:
    void appendRows(QVector<OneEventLogInfo>&& rows);

    QVector<OneEventLogInfo> m_rows;
    QStringList m_titles;
};
