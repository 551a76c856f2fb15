/*
 * Holds the event rows and column titles behind the table and tells attached views about each
 * change. New batches come in through addLogs, which either inserts them at the end or drops the
 * oldest rows under one model reset; replaceLogs and clearLog exchange the whole content. The rows
 * are changed only between the matching begin and end calls, as Qt's model contract demands.
 */
#include "VeskEventLogModel.h"

#include <QCoreApplication>

VeskEventLogModel::VeskEventLogModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    updateTitle();
}

VeskEventLogModel::~VeskEventLogModel() = default;

int VeskEventLogModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : m_rows.size();
}

int VeskEventLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_titles.size();
}

QVariant VeskEventLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= m_rows.size())
        return QVariant();
    const OneEventLogInfo& row = m_rows.at(index.row());
    switch (index.column()) {
    case 0:
        return row.strEventTime;
    case 1:
        return row.strContent;
    case 2:
        return row.strSystemTime;
    default:
        return QVariant();
    }
}

QVariant VeskEventLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return QVariant();
    return m_titles.at(section);
}

Qt::ItemFlags VeskEventLogModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index);
}

void VeskEventLogModel::updateTitle()
{
    // The whole monitor shares one translation context.
    m_titles = QStringList { QCoreApplication::translate("VeskEventLogWidget", "Event Timestamp(sec)"),
        QCoreApplication::translate("VeskEventLogWidget", "Content"),
        QCoreApplication::translate("VeskEventLogWidget", "System Time") };
    emit headerDataChanged(Qt::Horizontal, 0, m_titles.size() - 1);
}

void VeskEventLogModel::addLogs(QVector<OneEventLogInfo> rows)
{
    if (rows.isEmpty())
        return;
    const int present = m_rows.size();
    const int total = present + rows.size();
    if (total > kMaxRows) {
        if (rows.size() >= kKeptRows) {
            replaceLogs(std::move(rows));
            return;
        }
        beginResetModel();
        // Leaves 20000 minus the batch size, so the append below ends at kKeptRows: 39900 rows and
        // a batch of 200 make 40100, 20100 are erased, 19800 stay and 200 follow.
        m_rows.erase(m_rows.begin(), m_rows.begin() + (total - kKeptRows));
        appendRows(std::move(rows));
        endResetModel();
        return;
    }
    // The last row is inclusive: 5 rows present and 3 new ones announce rows 5 to 7.
    beginInsertRows(QModelIndex(), present, total - 1);
    appendRows(std::move(rows));
    endInsertRows();
}

// Has to run between the begin and end calls of addLogs, since it sends no signals itself.
void VeskEventLogModel::appendRows(QVector<OneEventLogInfo>&& rows)
{
    if (m_rows.isEmpty()) {
        m_rows = std::move(rows);
        return;
    }
    // The batch is the model's now: its texts move over.
    for (OneEventLogInfo& row : rows)
        m_rows.append(std::move(row));
}

void VeskEventLogModel::replaceLogs(QVector<OneEventLogInfo> rows)
{
    beginResetModel();
    if (rows.size() > kKeptRows)
        rows.erase(rows.begin(), rows.end() - kKeptRows);
    m_rows = std::move(rows);
    endResetModel();
}

void VeskEventLogModel::clearLog()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}
