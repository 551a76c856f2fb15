/*
 * Shows logged events in a table and, when saving is on, appends them to a file. A new event is
 * written to the file at once and queued; the timer then moves the queue to the model in batches,
 * so the model is not touched by the logging call. One mutex guards the queue and its flags, the
 * other the file, its stream and the saving flag; no method holds both together. The timer runs
 * only after updating has been switched on.
 */
#include "VeskEventLogTableView.h"

#include <skinkit/Custom.h>

#include <QDateTime>
#include <QHeaderView>
#include <QScrollBar>
#include <QTextCodec>
#include <QTimer>

VeskEventLogTableView::VeskEventLogTableView(QWidget* parent)
    : QTableView(parent)
    , m_pModel(new VeskEventLogModel(this))
    , m_pUpdateTimer(new QTimer(this))
{
    m_pUpdateTimer->setInterval(kUpdateIntervalMs);
    connect(m_pUpdateTimer, &QTimer::timeout, this, &VeskEventLogTableView::onUpdateLog);
    setModel(m_pModel);

    setColumnWidth(0, 150);
    setColumnWidth(2, 190);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    setStyleSheet(Custom::styleSheet(Custom::CustomTableView));
    horizontalHeader()->setStyleSheet(Custom::styleSheet(Custom::CustomHeaderView));
    horizontalHeader()->setFixedHeight(38);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
}

VeskEventLogTableView::~VeskEventLogTableView()
{
    m_pUpdateTimer->stop();
    QMutexLocker lock(&m_fileMutex);
    closeLogFileLocked();
}

// The file is written before the accepting flag is checked, so events are still saved while the
// table is not updating.
void VeskEventLogTableView::addLog(const QString& content, const QString& eventTime)
{
    const QString systemTime
        = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz"));
    {
        QMutexLocker lock(&m_fileMutex);
        if (m_bSaving && m_logFile.isOpen()) {
            m_logStream << eventTime << ' ' << content << ' ' << systemTime << "\r\n";
            m_logStream.flush();
        }
    }
    QMutexLocker lock(&m_mutex);
    if (!m_bAccepting)
        return;
    m_lstPending.append(OneEventLogInfo { eventTime, systemTime, content });
    // A GUI thread that cannot keep up must not let the queue grow without
    // bound: past the table's cap only the newest rows would be shown anyway.
    if (m_lstPending.size() > VeskEventLogModel::kMaxRows) {
        // Keeps the newest kKeptRows entries. The subtraction stays inside the vector only while
        // kKeptRows is at most kMaxRows + 1.
        m_lstPending.erase(m_lstPending.begin(), m_lstPending.end() - VeskEventLogModel::kKeptRows);
        // Tells the next timer run that rows were dropped, so the batch replaces the table instead
        // of being added after a gap.
        m_bPendingOverflow = true;
    }
}

void VeskEventLogTableView::onUpdateLog()
{
    QVector<OneEventLogInfo> rows;
    bool overflow = false;
    {
        QMutexLocker lock(&m_mutex);
        // Swapping keeps the lock short: the model works on the local batch while other callers
        // can go on queueing.
        rows.swap(m_lstPending);
        overflow = m_bPendingOverflow;
        m_bPendingOverflow = false;
    }
    if (rows.isEmpty())
        return;
    if (overflow)
        m_pModel->replaceLogs(std::move(rows));
    else
        m_pModel->addLogs(std::move(rows));
}

// Switching off discards the queued rows under the same lock as the flag, so none can slip in
// between; rows already in the model stay. Call it on the view's own thread, because a QTimer may
// not be started or stopped from another.
void VeskEventLogTableView::setIsUpdate(bool update)
{
    {
        QMutexLocker lock(&m_mutex);
        m_bAccepting = update;
        if (!update) {
            m_lstPending.clear();
            m_bPendingOverflow = false;
        }
    }
    if (update)
        m_pUpdateTimer->start();
    else
        m_pUpdateTimer->stop();
}

void VeskEventLogTableView::clearLog()
{
    {
        QMutexLocker lock(&m_mutex);
        // The queue is emptied as well, or the next timer run would bring old events back. The log
        // file is left alone.
        m_lstPending.clear();
        m_bPendingOverflow = false;
    }
    m_pModel->clearLog();
}

void VeskEventLogTableView::updateInfo()
{
    m_pModel->updateTitle();
}

bool VeskEventLogTableView::setIsSavingLog(bool saving)
{
    QMutexLocker lock(&m_fileMutex);
    // The flag stays set even if opening fails, so a later change of file name tries to open
    // again.
    m_bSaving = saving;
    if (!saving) {
        closeLogFileLocked();
        return true;
    }
    return openLogFileLocked();
}

bool VeskEventLogTableView::setSaveLogFile(const QString& name)
{
    QMutexLocker lock(&m_fileMutex);
    // An unchanged name neither closes nor reopens the file; the result just reports whether
    // saving, if wanted, has an open file.
    if (name == m_logFile.fileName())
        return !m_bSaving || m_logFile.isOpen();
    closeLogFileLocked();
    m_logFile.setFileName(name);
    return !m_bSaving || openLogFileLocked();
}

void VeskEventLogTableView::saveLogs(const QString& text)
{
    QMutexLocker lock(&m_fileMutex);
    if (!m_logFile.isOpen())
        return;
    m_logStream << text;
    m_logStream.flush();
}

QString VeskEventLogTableView::saveLogFile() const
{
    QMutexLocker lock(&m_fileMutex);
    return m_logFile.fileName();
}

bool VeskEventLogTableView::isSavingLog() const
{
    QMutexLocker lock(&m_fileMutex);
    return m_bSaving;
}

bool VeskEventLogTableView::isLogFileOpen() const
{
    QMutexLocker lock(&m_fileMutex);
    return m_logFile.isOpen();
}

bool VeskEventLogTableView::isUpdating() const
{
    QMutexLocker lock(&m_mutex);
    return m_bAccepting;
}

int VeskEventLogTableView::pendingCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_lstPending.size();
}

void VeskEventLogTableView::doItemsLayout()
{
    // Follow new events only while the user looks at the newest ones.
    QScrollBar* bar = verticalScrollBar();
    // Must be read before the base layout, which can change the maximum. At 40 of 40, growth to 45
    // moves the bar to 45; at 30 of 40 it is not moved.
    const bool atEnd = bar->value() == bar->maximum();
    QTableView::doItemsLayout();
    if (atEnd)
        bar->setValue(bar->maximum());
}

// The caller must hold m_fileMutex, here and in closeLogFileLocked. Existing file content is kept,
// and an empty name fails without an attempt to open.
bool VeskEventLogTableView::openLogFileLocked()
{
    if (m_logFile.isOpen())
        return true;
    if (m_logFile.fileName().isEmpty() || !m_logFile.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    m_logStream.setDevice(&m_logFile);
    m_logStream.setCodec(QTextCodec::codecForLocale());
    return true;
}

void VeskEventLogTableView::closeLogFileLocked()
{
    if (!m_logFile.isOpen())
        return;
    // Flush and detach come before the close, so buffered text reaches the file while it is still
    // open.
    m_logStream.flush();
    m_logStream.setDevice(nullptr);
    m_logFile.close();
}
