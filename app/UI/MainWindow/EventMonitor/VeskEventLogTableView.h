#pragma once

#include "VeskEventLogModel.h"

#include <QFile>
#include <QTableView>
#include <QVector>

#include <mutex>

class QTimer;

// The event table of one monitor with its queue of events not yet shown and
// its auto-save file.
//
// Threads: addLog runs on the camera SDK's event thread; everything else,
// the model and the timer belong to the GUI thread. m_mutex guards the
// pending rows and the accepting flag; m_fileMutex guards the log file and
// the saving flag. The two are never held together. Both are standard
// mutexes, whose hand-over the race checker follows even when contended.
class VeskEventLogTableView : public QTableView {
    Q_OBJECT
public:
    // How often pending events are moved into the table.
    static constexpr int kUpdateIntervalMs = 200;

    explicit VeskEventLogTableView(QWidget* parent = nullptr);
    ~VeskEventLogTableView() override;

    // Any thread: writes the event's line when saving and queues its row
    // while the table takes events (setIsUpdate).
    void addLog(const QString& content, const QString& eventTime);
    // true: queue events and move them into the table every 200 ms; false:
    // drop the events still pending and take no more.
    void setIsUpdate(bool update);
    // Empties the queue and the table; the log file keeps its lines.
    void clearLog();
    // Re-reads the translated column titles.
    void updateInfo();
    // true opens the log file for appending; false closes it. Answers
    // whether the file is open as asked (false when it cannot be opened).
    bool setIsSavingLog(bool saving);
    // A new name closes the file and reopens it under that name when
    // saving; the name already set changes nothing. Answers false when the
    // file should be open but cannot be opened.
    bool setSaveLogFile(const QString& name);
    // Appends text to the log file, when it is open, and flushes it.
    void saveLogs(const QString& text);
    // The local time now as "yyyy-MM-dd HH:mm:ss:zzz". Any thread.
    static QString systemTimeText();

    QString saveLogFile() const;
    bool isSavingLog() const;
    bool isLogFileOpen() const;
    bool isUpdating() const;
    int pendingCount() const;
    VeskEventLogModel* logModel() const { return m_pModel; }

public slots:
    // Moves every pending row into the table in one batch.
    void onUpdateLog();

protected:
    void doItemsLayout() override;
    void showEvent(QShowEvent* event) override;

private:
    // Column 0 at least 150 pixels and as wide as its title.
    void fitTimestampColumn();
    bool openLogFileLocked();
    void closeLogFileLocked();
    void writeLocked(const QString& text);

    bool m_bSaving = false; // guarded by m_fileMutex
    VeskEventLogModel* m_pModel = nullptr;
    QFile m_logFile; // guarded by m_fileMutex
    mutable std::mutex m_fileMutex;
    QVector<OneEventLogInfo> m_lstPending; // guarded by m_mutex
    // Rows dropped from the front of the queue because it passed the table's
    // cap: the next batch then replaces the table (m_mutex).
    bool m_bPendingOverflow = false;
    bool m_bAccepting = false; // guarded by m_mutex
    mutable std::mutex m_mutex;
    QTimer* m_pUpdateTimer = nullptr;
};
