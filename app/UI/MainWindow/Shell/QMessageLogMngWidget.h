#pragma once

#include <VeskCommonTypes.h>

#include <skinkit/CustomMainWindow.h>

#include <QList>
#include <QMap>
#include <QString>

class CustomMenu;
class CustomPushButton;
class CustomTableWidget;
class QAction;
class QHBoxLayout;
class QTableWidgetItem;
class QVBoxLayout;

// The "Log Information" window: the last 50 messages that any part of the
// program raises through QFunction::InsertMessageLog, with level, date,
// content and source, sortable by column and copyable as text.
//
// The central window creates it as its child at start-up (it collects
// entries from then on, also while hidden) and shows it non-modal for
// command 70:
//   m_pMessageLogWidget = new QMessageLogMngWidget(this);
//   m_pMessageLogWidget->setObjectName("VeskMessageLogWidget");
//   ... m_pMessageLogWidget->show();
// GUI thread only; other threads reach it through QFunction's queued signal.
class QMessageLogMngWidget : public CustomMainWindow {
    Q_OBJECT
public:
    // Entries kept; the oldest goes when a new one would pass the cap.
    static constexpr int kMaxEntries = 50;
    // Empty rows the table shows before the first entries.
    static constexpr int kEmptyRows = 10;
    static constexpr int kRowHeight = 38;
    // Data role of column 0 that carries the entry's id.
    static constexpr int kEntryIdRole = Qt::UserRole + 1;

    // Throws std::bad_alloc when the window cannot be built.
    explicit QMessageLogMngWidget(QWidget* parent);
    ~QMessageLogMngWidget() override;

    // Re-sets the texts after a language change.
    void RefreshWidgetInfo();

    static QString levelText(int level);
    int usedRows() const { return m_nUsedRows; }

private slots:
    void InsertMsgLog(int nMsgLogLevel, QString strSource, QString strMsg);
    void InsertMsgLog(_MESSAGE_LOG_LEVEL_ level, QString strSource, QString strMsg);
    void OnClearMsgLog();
    void OnCopySelectedLogs();
    void OnCopyAllLog();
    void OnRBtnShow(QPoint point);
    void onSortTableWidget(int nColumn, bool bAscending);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool InitCtrl();
    void InitTableWidget();
    void InitLayout();
    bool InitSignals();
    void insertEmptyRows();
    int findEntryRow(int id) const;
    int sortedRow(const QTableWidgetItem* item) const;
    void copyRows(QList<int> rows);
    bool hasEntries() const;
    void sortTable();

    int m_nLastId = -1;
    int m_nSortColumn = -1;
    bool m_bSortAscending = false;
    QHBoxLayout* m_pTopLayout = nullptr;
    CustomPushButton* m_pClearBtn = nullptr;
    CustomTableWidget* m_pTable = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    QAction* m_pCopySelectedAction = nullptr;
    QAction* m_pCopyAllAction = nullptr;
    CustomMenu* m_pMenu = nullptr;
    int m_nUsedRows = 0;
    // The level item of every entry in the table, by entry id.
    QMap<int, QTableWidgetItem*> m_mapEntries;
};
