#include "QMessageLogMngWidget.h"

#include <QFunction.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomMenu.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSortHeaderView.h>
#include <skinkit/CustomTableWidget.h>
#include <skinkit/CustomTitleBar.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <new>

namespace {

constexpr int kColumnWidths[] = { 90, 160, 335, 160 };

// The local time now as "yyyy-MM-dd HH:mm:ss.zzz". The text up to the
// second is made once a second: time zones are whole seconds off, so the
// milliseconds are those of the clock.
QString dateText()
{
    static qint64 s_second = std::numeric_limits<qint64>::min();
    static QString s_prefix;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 second = now / 1000;
    qint64 milliseconds = now % 1000;
    if (milliseconds < 0) {
        milliseconds += 1000;
        --second;
    }
    if (second != s_second) {
        s_second = second;
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(second * 1000);
        const QDate d = local.date();
        const QTime t = local.time();
        s_prefix = QStringLiteral("%1-%2-%3")
                       .arg(d.year())
                       .arg(d.month(), 2, 10, QLatin1Char('0'))
                       .arg(d.day(), 2, 10, QLatin1Char('0'))
            + QLatin1Char(' ')
            + QStringLiteral("%1:%2:%3.")
                  .arg(t.hour(), 2, 10, QLatin1Char('0'))
                  .arg(t.minute(), 2, 10, QLatin1Char('0'))
                  .arg(t.second(), 2, 10, QLatin1Char('0'));
    }
    QString text = s_prefix;
    text += QLatin1Char(char('0' + milliseconds / 100));
    text += QLatin1Char(char('0' + milliseconds / 10 % 10));
    text += QLatin1Char(char('0' + milliseconds % 10));
    return text;
}

} // namespace

QMessageLogMngWidget::QMessageLogMngWidget(QWidget* parent)
    : CustomMainWindow(parent)
{
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
    resize(750, 500);
    // The parts made so far are children of the window and go with it.
    if (!InitCtrl())
        throw std::bad_alloc();
    InitTableWidget();
    InitLayout();
    if (!InitSignals())
        throw std::bad_alloc();
    RefreshWidgetInfo();

    resize(854, 504);
    cSetWindowLever(CustomMainWindow::TopLever);
    cEnableDefualtShadow();
    cSetStrechEdges(CustomMainWindow::StrechLeft | CustomMainWindow::StrechRight
        | CustomMainWindow::StrechBottom | CustomMainWindow::StrechLeftBottom
        | CustomMainWindow::StrechRightBottom);
}

QMessageLogMngWidget::~QMessageLogMngWidget() = default;

QString QMessageLogMngWidget::levelText(int level)
{
    switch (level) {
    case MESSAGE_LOG_INFORMATION:
        return tr("Information");
    case MESSAGE_LOG_WARNING:
        return tr("Warning");
    case MESSAGE_LOG_CRITICAL:
        return tr("Critical");
    default:
        return QString();
    }
}

void QMessageLogMngWidget::RefreshWidgetInfo()
{
    const QString title = tr("Log Information");
    setWindowTitle(title);
    if (CustomTitleBar* bar = cTitleBar())
        bar->cSetTitleText(title);
    m_pClearBtn->setText(tr("Clear Logs"));
    m_pTable->setHorizontalHeaderLabels({ tr("Level"), tr("Date"), tr("Content"), tr("Source") });
}

bool QMessageLogMngWidget::InitCtrl()
{
    m_pClearBtn = new CustomPushButton(this);
    m_pClearBtn->setObjectName(QStringLiteral("ClearLogsButton"));
    m_pClearBtn->setFixedSize(80, 26);
    m_pTable = new CustomTableWidget(this);
    m_pTable->setObjectName(QStringLiteral("MessageLogTable"));
    m_pCopySelectedAction = new QAction(m_pTable);
    m_pCopyAllAction = new QAction(m_pTable);
    m_pMenu = new CustomMenu(m_pTable);
    m_pMenu->setObjectName(QStringLiteral("MessageLogMenu"));
    m_pMenu->cSetStyleSelector(Custom::GrayWhite);
    m_pMenu->addAction(m_pCopySelectedAction);
    m_pMenu->addAction(m_pCopyAllAction);
    return true;
}

void QMessageLogMngWidget::InitTableWidget()
{
    auto* header = new CustomSortHeaderView(m_pTable);
    m_pTable->setHorizontalHeader(header);
    m_pTable->setColumnCount(4);
    for (int column = 0; column < 4; ++column)
        header->enableSort(column, true);
    m_pTable->connetSectionResized(true);
    m_pTable->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    header->setFixedHeight(34);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTable->setFixedHeight(414);
    m_pTable->setShowGrid(true);
    m_pTable->setAlternatingRowColors(true);
    for (int column = 0; column < 4; ++column)
        m_pTable->setColumnWidth(column, kColumnWidths[column]);
    header->setStretchLastSection(true);
    // Every row, empty or not, is this high.
    m_pTable->verticalHeader()->setDefaultSectionSize(kRowHeight);
    insertEmptyRows();
    connect(header, &CustomSortHeaderView::SigSortByColumn, this, &QMessageLogMngWidget::onSortTableWidget);
}

void QMessageLogMngWidget::InitLayout()
{
    m_pTopLayout = new QHBoxLayout;
    m_pTopLayout->setContentsMargins(0, 0, 0, 0);
    m_pTopLayout->addStretch();
    m_pTopLayout->addWidget(m_pClearBtn);
    m_pMainLayout = new QVBoxLayout;
    m_pMainLayout->setContentsMargins(16, 9, 16, 0);
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->addLayout(m_pTopLayout);
    m_pMainLayout->addSpacing(9);
    m_pMainLayout->addWidget(m_pTable);
    m_pMainLayout->addStretch();
    auto* central = new QWidget(this);
    central->setLayout(m_pMainLayout);
    cSetCentralWidget(central);
}

bool QMessageLogMngWidget::InitSignals()
{
    QFunction* service = QFunction::Instance();
    if (!service)
        return false;
    return connect(service, &QFunction::SigShowMessage, this,
               qOverload<int, QString, QString>(&QMessageLogMngWidget::InsertMsgLog))
        && connect(m_pClearBtn, &QPushButton::clicked, this, &QMessageLogMngWidget::OnClearMsgLog)
        && connect(m_pTable, &QWidget::customContextMenuRequested, this, &QMessageLogMngWidget::OnRBtnShow)
        && connect(
            m_pCopySelectedAction, &QAction::triggered, this, &QMessageLogMngWidget::OnCopySelectedLogs)
        && connect(m_pCopyAllAction, &QAction::triggered, this, &QMessageLogMngWidget::OnCopyAllLog);
}

void QMessageLogMngWidget::insertEmptyRows()
{
    for (int i = 0; i < kEmptyRows; ++i)
        m_pTable->insertRow(i);
}

void QMessageLogMngWidget::InsertMsgLog(_MESSAGE_LOG_LEVEL_ level, QString strSource, QString strMsg)
{
    InsertMsgLog(int(level), std::move(strSource), std::move(strMsg));
}

void QMessageLogMngWidget::InsertMsgLog(int nMsgLogLevel, QString strSource, QString strMsg)
{
    if (!m_pTable || strSource.isEmpty() || strMsg.isEmpty())
        return;
    const int id = ++m_nLastId;
    if (m_nUsedRows >= kMaxEntries) {
        // The removed entry's row is free again, so the cap holds and the
        // new entry still gets its row.
        const int oldest = findEntryRow(id - kMaxEntries);
        if (oldest >= 0) {
            m_mapEntries.remove(id - kMaxEntries);
            m_pTable->removeRow(oldest);
            --m_nUsedRows;
        }
    }

    QTableWidgetItem* items[4]
        = { new QTableWidgetItem(levelText(nMsgLogLevel)), new QTableWidgetItem(dateText()),
              new QTableWidgetItem(strMsg.remove(QStringLiteral("\r\n"))), new QTableWidgetItem(strSource) };
    items[0]->setData(kEntryIdRole, id);

    // While shown and sorted the entries are in order: the new one goes
    // where sorting the table again would put it, after the entries equal
    // to it, which spares sorting every row on every entry.
    const bool sorted = isVisible() && m_nSortColumn >= 0;
    const int row = sorted ? sortedRow(items[m_nSortColumn]) : m_nUsedRows;
    if (m_nUsedRows < kEmptyRows) {
        // One of the empty rows at the end takes the entry.
        if (row != m_nUsedRows) {
            m_pTable->removeRow(m_pTable->rowCount() - 1);
            m_pTable->insertRow(row);
        }
    } else {
        m_pTable->insertRow(row);
    }
    for (int column = 0; column < 4; ++column)
        m_pTable->setItem(row, column, items[column]);
    m_mapEntries.insert(id, items[0]);
    ++m_nUsedRows;
}

int QMessageLogMngWidget::sortedRow(const QTableWidgetItem* item) const
{
    // As the table's stable sort orders: QTableWidgetItem::operator< and,
    // descending, its mirror.
    int low = 0;
    int high = m_nUsedRows;
    while (low < high) {
        const int middle = (low + high) / 2;
        const QTableWidgetItem* other = m_pTable->item(middle, m_nSortColumn);
        const bool before = other && (m_bSortAscending ? *item < *other : *other < *item);
        if (before)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int QMessageLogMngWidget::findEntryRow(int id) const
{
    const QTableWidgetItem* item = m_mapEntries.value(id, nullptr);
    return item ? m_pTable->row(item) : -1;
}

void QMessageLogMngWidget::OnClearMsgLog()
{
    m_mapEntries.clear();
    m_pTable->setRowCount(0);
    insertEmptyRows();
    m_nUsedRows = 0;
}

bool QMessageLogMngWidget::hasEntries() const
{
    return m_nUsedRows > 0;
}

void QMessageLogMngWidget::OnRBtnShow(QPoint point)
{
    Q_UNUSED(point);
    m_pCopySelectedAction->setText(tr("Copy Selected Logs"));
    m_pCopyAllAction->setText(tr("Copy All"));
    m_pCopyAllAction->setEnabled(hasEntries());
    bool selectedText = false;
    const QList<QTableWidgetItem*> selected = m_pTable->selectedItems();
    for (const QTableWidgetItem* item : selected) {
        if (item && !item->text().isEmpty()) {
            selectedText = true;
            break;
        }
    }
    m_pCopySelectedAction->setEnabled(selectedText);
    m_pMenu->exec(QCursor::pos());
}

void QMessageLogMngWidget::OnCopySelectedLogs()
{
    QSet<int> rows;
    const QModelIndexList selected = m_pTable->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected)
        rows.insert(index.row());
    copyRows(rows.values());
}

void QMessageLogMngWidget::OnCopyAllLog()
{
    QList<int> rows;
    for (int row = 0; row < m_pTable->rowCount(); ++row)
        rows << row;
    copyRows(rows);
}

void QMessageLogMngWidget::copyRows(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    QString text;
    for (int row : qAsConst(rows)) {
        const QTableWidgetItem* level = m_pTable->item(row, 0);
        const QTableWidgetItem* date = m_pTable->item(row, 1);
        const QTableWidgetItem* content = m_pTable->item(row, 2);
        const QTableWidgetItem* source = m_pTable->item(row, 3);
        if (!level || !date || !content || !source)
            continue;
        text += QStringLiteral("[") + date->text() + QStringLiteral("] |") + tr("[Source]: ") + source->text()
            + QStringLiteral(", ") + tr("[Content]: ") + content->text() + QStringLiteral(", ")
            + tr("[Level]: ") + level->text() + QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(text);
}

void QMessageLogMngWidget::onSortTableWidget(int nColumn, bool bAscending)
{
    m_nSortColumn = nColumn;
    m_bSortAscending = bAscending;
    sortTable();
}

void QMessageLogMngWidget::sortTable()
{
    m_pTable->sortItems(m_nSortColumn, m_bSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void QMessageLogMngWidget::showEvent(QShowEvent* event)
{
    // Entries that came while the window was hidden take their places.
    if (m_nSortColumn >= 0)
        sortTable();
    CustomMainWindow::showEvent(event);
}

void QMessageLogMngWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_pTable)
        RefreshWidgetInfo();
    CustomMainWindow::changeEvent(event);
}
