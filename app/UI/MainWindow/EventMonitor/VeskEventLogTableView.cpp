/*
 * Shows camera events in a table and, when asked, appends them to a log file. An event enters
 * through addLog, which writes its line at once and queues its row; the timer then calls
 * onUpdateLog, which hands the queued rows to the model as one batch, so the view is updated per
 * batch and not per event. setIsUpdate starts and stops the queue, setIsSavingLog the file,
 * independently of each other. Methods ending in Locked expect the caller to hold m_fileMutex,
 * which is not recursive.
 */
#include "VeskEventLogTableView.h"

#include <skinkit/Custom.h>

#include <QDateTime>
#include <QHeaderView>
#include <QScrollBar>
#include <QTextCodec>
#include <QTimer>

#include <algorithm>
#include <limits>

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
    // A translated title longer than the column widens it rather than
    // being cut.
    connect(
        m_pModel, &QAbstractItemModel::headerDataChanged, this, &VeskEventLogTableView::fitTimestampColumn);
    fitTimestampColumn();
}

void VeskEventLogTableView::fitTimestampColumn()
{
    setColumnWidth(0, std::max(150, horizontalHeader()->sectionSizeHint(0)));
}

void VeskEventLogTableView::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // The skin's header font is known once the view is shown.
    fitTimestampColumn();
}

VeskEventLogTableView::~VeskEventLogTableView()
{
    m_pUpdateTimer->stop();
    // Taking the lock lets a line that is being written finish before the file closes.
    std::lock_guard<std::mutex> lock(m_fileMutex);
    closeLogFileLocked();
}

QString VeskEventLogTableView::systemTimeText()
{
    // Events come in bursts: the date and time down to the second are
    // formatted once a second per thread (time zones are whole seconds
    // off, so the milliseconds are those of the clock).
    thread_local qint64 s_second = std::numeric_limits<qint64>::min();
    thread_local QString s_prefix;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Division truncates toward zero, so a clock before 1970 needs the correction below: -1 ms
    // gives 0 and -1, which becomes second -1 and 999 ms.
    qint64 second = now / 1000;
    qint64 milliseconds = now % 1000;
    if (milliseconds < 0) {
        milliseconds += 1000;
        --second;
    }
    if (second != s_second) {
        s_second = second;
        s_prefix
            = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:"));
    }
    QString text = s_prefix;
    // Three fixed digits keep the leading zeros: 7 ms is written as 007.
    text += QLatin1Char(char('0' + milliseconds / 100));
    text += QLatin1Char(char('0' + milliseconds / 10 % 10));
    text += QLatin1Char(char('0' + milliseconds % 10));
    return text;
}

namespace {

// The log line of an event in the locale's encoding. Time texts are plain
// ASCII; with an encoding that keeps ASCII as it is they are copied byte by
// byte, and only the content is encoded (once for a run of equal events).
QByteArray encodedLine(const QString& eventTime, const QString& content, const QString& systemTime)
{
    QTextCodec* codec = QTextCodec::codecForLocale();
    thread_local QTextCodec* s_codec = nullptr;
    thread_local bool s_asciiKept = false;
    thread_local QString s_content;
    thread_local QByteArray s_contentBytes;
    if (codec != s_codec) {
        static const QString ascii = QStringLiteral("0123456789.:- \r\n");
        // Tried out once per codec by encoding the characters that time texts use; an encoding
        // such as UTF-16 yields other bytes and takes the slower path below.
        s_asciiKept = codec && codec->fromUnicode(ascii) == ascii.toLatin1();
        s_codec = codec;
        s_content = QString();
    }
    if (!s_asciiKept) {
        const QString line
            = eventTime + QLatin1Char(' ') + content + QLatin1Char(' ') + systemTime + QLatin1String("\r\n");
        return codec ? codec->fromUnicode(line) : line.toUtf8();
    }
    // Compares buffers, not characters: contentText returns the same shared string for a repeated
    // event, and the copy kept in s_content holds that buffer alive, so an equal address means
    // equal text. Null strings share one buffer and would match an s_content just reset for a new
    // codec while s_contentBytes is still old, so they are encoded afresh.
    if (!content.isSharedWith(s_content) || content.isNull()) {
        s_content = content;
        s_contentBytes = codec->fromUnicode(content);
    }
    QByteArray line;
    // The 4 extra bytes are the two spaces and the CR LF.
    line.reserve(eventTime.size() + s_contentBytes.size() + systemTime.size() + 4);
    for (QChar c : eventTime)
        line += char(c.unicode());
    line += ' ';
    line += s_contentBytes;
    line += ' ';
    for (QChar c : systemTime)
        line += char(c.unicode());
    line += "\r\n";
    return line;
}

} // namespace

void VeskEventLogTableView::addLog(const QString& content, const QString& eventTime)
{
    // Taken once so that the file line and the table row carry the same time.
    const QString systemTime = systemTimeText();
    {
        std::lock_guard<std::mutex> lock(m_fileMutex);
        if (m_bSaving && m_logFile.isOpen()) {
            m_logFile.write(encodedLine(eventTime, content, systemTime));
            m_logFile.flush();
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bAccepting)
        return;
    m_lstPending.append(OneEventLogInfo { eventTime, systemTime, content });
    // A GUI thread that cannot keep up must not let the queue grow without
    // bound: past the table's cap only the newest rows would be shown anyway.
    if (m_lstPending.size() > VeskEventLogModel::kMaxRows) {
        // At 40001 rows the oldest 20001 go and 20000 stay, so this costly move comes once per
        // 20001 further events and not with each one.
        m_lstPending.erase(m_lstPending.begin(), m_lstPending.end() - VeskEventLogModel::kKeptRows);
        m_bPendingOverflow = true;
    }
}

void VeskEventLogTableView::onUpdateLog()
{
    QVector<OneEventLogInfo> rows;
    bool overflow = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping under the lock makes addLog wait for a moment only; the model work runs after
        // the lock is released.
        rows.swap(m_lstPending);
        overflow = m_bPendingOverflow;
        m_bPendingOverflow = false;
    }
    if (rows.isEmpty())
        return;
    // After an overflow there is a gap between the table's rows and the queued ones, so the old
    // rows are replaced rather than continued.
    if (overflow)
        m_pModel->replaceLogs(std::move(rows));
    else
        m_pModel->addLogs(std::move(rows));
}

void VeskEventLogTableView::setIsUpdate(bool update)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Flag and queue change under one lock, so no row can slip in after the queue is emptied.
        // Rows already in the table stay.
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
        std::lock_guard<std::mutex> lock(m_mutex);
        // The queue is emptied as well; otherwise the next timer tick would bring back events from
        // before the clearing.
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
    std::lock_guard<std::mutex> lock(m_fileMutex);
    // Stays true when the open below fails, so a later setSaveLogFile with another name tries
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
    std::lock_guard<std::mutex> lock(m_fileMutex);
    if (name == m_logFile.fileName())
        return !m_bSaving || m_logFile.isOpen();
    // QFile has to be closed before its name is changed.
    closeLogFileLocked();
    m_logFile.setFileName(name);
    return !m_bSaving || openLogFileLocked();
}

void VeskEventLogTableView::saveLogs(const QString& text)
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    if (m_logFile.isOpen())
        writeLocked(text);
}

void VeskEventLogTableView::writeLocked(const QString& text)
{
    // In the locale's encoding, and on disk after every line.
    m_logFile.write(QTextCodec::codecForLocale()->fromUnicode(text));
    m_logFile.flush();
}

QString VeskEventLogTableView::saveLogFile() const
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    return m_logFile.fileName();
}

bool VeskEventLogTableView::isSavingLog() const
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    return m_bSaving;
}

bool VeskEventLogTableView::isLogFileOpen() const
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    return m_logFile.isOpen();
}

bool VeskEventLogTableView::isUpdating() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bAccepting;
}

int VeskEventLogTableView::pendingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lstPending.size();
}

void VeskEventLogTableView::doItemsLayout()
{
    // Follow new events only while the user looks at the newest ones.
    QScrollBar* bar = verticalScrollBar();
    // Read before the base class lays out the rows, because new rows raise the maximum and the old
    // position would no longer count as the end.
    const bool atEnd = bar->value() == bar->maximum();
    QTableView::doItemsLayout();
    if (atEnd)
        bar->setValue(bar->maximum());
}

bool VeskEventLogTableView::openLogFileLocked()
{
    if (m_logFile.isOpen())
        return true;
    // Append keeps the lines already in the file; an empty name is refused before the open.
    return !m_logFile.fileName().isEmpty() && m_logFile.open(QIODevice::WriteOnly | QIODevice::Append);
}

void VeskEventLogTableView::closeLogFileLocked()
{
    if (m_logFile.isOpen())
        m_logFile.close();
}
