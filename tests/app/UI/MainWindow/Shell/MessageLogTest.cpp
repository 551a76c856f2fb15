// The message log window fed through the program's message service, as every
// part of the program feeds it.

#include <QFunction.h>
#include <QMessageLogMngWidget.h>

#include <skinkit/CustomMenu.h>
#include <skinkit/CustomTableWidget.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class MessageLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_log = std::make_unique<QMessageLogMngWidget>(nullptr);
        m_table = m_log->findChild<CustomTableWidget*>(QStringLiteral("MessageLogTable"));
        ASSERT_NE(m_table, nullptr);
    }

    static void insert(
        const QString& source, const QString& message, _MESSAGE_LOG_LEVEL_ level = MESSAGE_LOG_INFORMATION)
    {
        QFunction::Instance()->InsertMessageLog(level, source, message);
    }
    // The messages of the rows that hold an entry, top to bottom.
    QStringList messages() const
    {
        QStringList list;
        for (int row = 0; row < m_table->rowCount(); ++row) {
            if (const QTableWidgetItem* item = m_table->item(row, 2))
                list << item->text();
        }
        return list;
    }
    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = m_table->item(row, column);
        return item ? item->text() : QString();
    }
    void sortBy(int column, bool ascending)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(
            m_log.get(), "onSortTableWidget", Q_ARG(int, column), Q_ARG(bool, ascending)));
    }
    // Opens the context menu as a right click does and reads the two actions'
    // states while it is open.
    std::pair<bool, bool> menuStates()
    {
        auto* menu = m_log->findChild<CustomMenu*>(QStringLiteral("MessageLogMenu"));
        EXPECT_NE(menu, nullptr);
        std::pair<bool, bool> states { false, false };
        QTimer::singleShot(0, menu, [&] {
            const QList<QAction*> actions = menu->actions();
            states = { actions.at(0)->isEnabled(), actions.at(1)->isEnabled() };
            EXPECT_EQ(actions.at(0)->text(), QStringLiteral("Copy Selected Logs"));
            EXPECT_EQ(actions.at(1)->text(), QStringLiteral("Copy All"));
            menu->close();
        });
        emit m_table->customContextMenuRequested(QPoint(5, 5));
        return states;
    }

    std::unique_ptr<QMessageLogMngWidget> m_log;
    CustomTableWidget* m_table = nullptr;
};

} // namespace

TEST_F(MessageLog, TenEntriesFillTheEmptyRowsAndLaterOnesAddRows)
{
    EXPECT_EQ(m_table->rowCount(), 10);
    for (int i = 0; i < 10; ++i)
        insert(QStringLiteral("Cam"), QStringLiteral("m%1").arg(i));
    EXPECT_EQ(m_table->rowCount(), 10);
    EXPECT_EQ(m_log->usedRows(), 10);
    EXPECT_EQ(cell(9, 2), QStringLiteral("m9"));
    insert(QStringLiteral("Cam"), QStringLiteral("m10"));
    EXPECT_EQ(m_table->rowCount(), 11);
    EXPECT_EQ(cell(10, 2), QStringLiteral("m10"));
    EXPECT_EQ(m_table->rowHeight(10), 38);
}

TEST_F(MessageLog, KeepsTheNewestFiftyOfManyEntries)
{
    for (int i = 0; i < 200; ++i)
        insert(QStringLiteral("Cam"), QStringLiteral("m%1").arg(i));
    QStringList expected;
    for (int i = 150; i < 200; ++i)
        expected << QStringLiteral("m%1").arg(i);
    EXPECT_EQ(messages(), expected);
    EXPECT_EQ(m_table->rowCount(), 50);
    EXPECT_EQ(m_log->usedRows(), 50);
    EXPECT_EQ(m_table->item(49, 0)->data(QMessageLogMngWidget::kEntryIdRole).toInt(), 199);
}

TEST_F(MessageLog, CellsCarryLevelDateMessageWithoutLineBreaksAndSource)
{
    struct Case {
        int level;
        const char* message;
        const char* shown;
        const char* levelText;
    };
    const Case cases[] = {
        { MESSAGE_LOG_INFORMATION, "first\r\nsecond", "firstsecond", "Information" },
        { MESSAGE_LOG_WARNING, "\r\nx\r\n\r\n", "x", "Warning" },
        { MESSAGE_LOG_CRITICAL, "a\rb\nc", "a\rb\nc", "Critical" },
        { 7, "odd level", "odd level", "" },
    };
    const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}$"));
    const QDateTime before = QDateTime::currentDateTime();
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The service's signal carries the level as a number.
        emit QFunction::Instance()->SigShowMessage(
            c.level, QStringLiteral("Camera A"), QString::fromLatin1(c.message));
        EXPECT_EQ(cell(row, 0), QString::fromLatin1(c.levelText));
        EXPECT_TRUE(date.match(cell(row, 1)).hasMatch()) << cell(row, 1).toStdString();
        const QDateTime shown
            = QDateTime::fromString(cell(row, 1), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        EXPECT_LE(before.msecsTo(shown), 1000);
        EXPECT_GE(before.msecsTo(shown), 0);
        EXPECT_EQ(cell(row, 2), QString::fromLatin1(c.shown));
        EXPECT_EQ(cell(row, 3), QStringLiteral("Camera A"));
        ++row;
    }
}

TEST_F(MessageLog, EmptySourceOrMessageIsDropped)
{
    insert(QString(), QStringLiteral("no source"));
    insert(QStringLiteral("Cam"), QString());
    EXPECT_EQ(m_log->usedRows(), 0);
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(MessageLog, NewEntryGoesOnTopWhileShownSortedByDateDescending)
{
    m_log->show();
    insert(QStringLiteral("Cam"), QStringLiteral("old"));
    QTest::qWait(3);
    sortBy(1, false);
    for (const char* text : { "middle", "new" }) {
        QTest::qWait(3);
        insert(QStringLiteral("Cam"), QString::fromLatin1(text));
        EXPECT_EQ(cell(0, 2), QString::fromLatin1(text));
    }
    EXPECT_EQ(messages(), (QStringList { "new", "middle", "old" }));
}

TEST_F(MessageLog, WhileShownAndSortedEveryEntryLandsWhereSortingAgainWouldPutIt)
{
    // Equal contents test that the order among equals is kept as a stable
    // sort keeps it; past 50 entries the oldest go from anywhere.
    struct Case {
        int column;
        bool ascending;
    };
    for (const Case c : { Case { 2, true }, Case { 2, false }, Case { 0, true }, Case { 3, false } }) {
        SCOPED_TRACE(c.column * 10 + c.ascending);
        ASSERT_TRUE(QMetaObject::invokeMethod(m_log.get(), "OnClearMsgLog"));
        m_log->show();
        sortBy(c.column, c.ascending);
        auto ids = [&] {
            QList<int> list;
            for (int row = 0; row < m_table->rowCount(); ++row)
                list << (m_table->item(row, 0)
                        ? m_table->item(row, 0)->data(QMessageLogMngWidget::kEntryIdRole).toInt()
                        : -1);
            return list;
        };
        for (int i = 0; i < 70; ++i) {
            insert(QStringLiteral("S%1").arg(i % 4), QStringLiteral("m%1").arg((i * 7) % 13),
                _MESSAGE_LOG_LEVEL_(i % 3));
            const QList<int> inserted = ids();
            sortBy(c.column, c.ascending);
            ASSERT_EQ(ids(), inserted) << "entry " << i;
        }
        EXPECT_EQ(m_table->rowCount(), 50);
        m_log->hide();
    }
}

TEST_F(MessageLog, EntriesAddedWhileHiddenAreSortedWhenShown)
{
    m_log->show();
    sortBy(1, false);
    m_log->hide();
    for (const char* text : { "first", "second", "third" }) {
        QTest::qWait(3);
        insert(QStringLiteral("Cam"), QString::fromLatin1(text));
    }
    EXPECT_EQ(messages(), (QStringList { "first", "second", "third" }));
    m_log->show();
    EXPECT_EQ(messages(), (QStringList { "third", "second", "first" }));
}

TEST_F(MessageLog, ContextMenuEnablesCopyingOnlyWithSomethingToCopy)
{
    EXPECT_EQ(menuStates(), std::make_pair(false, false));
    insert(QStringLiteral("Cam"), QStringLiteral("one"));
    EXPECT_EQ(menuStates(), std::make_pair(false, true));
    // A selected empty row has nothing to copy.
    m_table->selectRow(5);
    EXPECT_EQ(menuStates(), std::make_pair(false, true));
    m_table->selectRow(0);
    EXPECT_EQ(menuStates(), std::make_pair(true, true));
}

TEST_F(MessageLog, CopiesRowsAsTextInRowOrder)
{
    insert(QStringLiteral("Cam A"), QStringLiteral("first"), MESSAGE_LOG_WARNING);
    insert(QStringLiteral("Cam B"), QStringLiteral("second"), MESSAGE_LOG_CRITICAL);
    const QString expected = QStringLiteral("[%1] |[Source]: Cam A, [Content]: first, [Level]: Warning\r\n"
                                            "[%2] |[Source]: Cam B, [Content]: second, [Level]: Critical\r\n")
                                 .arg(cell(0, 1), cell(1, 1));
    ASSERT_TRUE(QMetaObject::invokeMethod(m_log.get(), "OnCopyAllLog"));
    EXPECT_EQ(QApplication::clipboard()->text(), expected);

    // Selected rows come in row order whatever the order of selection.
    m_table->clearSelection();
    for (int row : { 1, 0 })
        m_table->selectionModel()->select(
            m_table->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(QMetaObject::invokeMethod(m_log.get(), "OnCopySelectedLogs"));
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

TEST_F(MessageLog, ClearLeavesTenEmptyRowsAndTheNextEntryFillsTheFirst)
{
    for (int i = 0; i < 12; ++i)
        insert(QStringLiteral("Cam"), QStringLiteral("m%1").arg(i));
    ASSERT_TRUE(QMetaObject::invokeMethod(m_log.get(), "OnClearMsgLog"));
    EXPECT_EQ(m_table->rowCount(), 10);
    EXPECT_EQ(messages(), QStringList());
    insert(QStringLiteral("Cam"), QStringLiteral("again"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("again"));
    EXPECT_EQ(m_log->usedRows(), 1);
    // Ids go on: the entry after the clear is the thirteenth.
    EXPECT_EQ(m_table->item(0, 0)->data(QMessageLogMngWidget::kEntryIdRole).toInt(), 12);
}

TEST_F(MessageLog, TextsFollowALanguageChange)
{
    // Prefixes every text of the window's context.
    class Marking : public QTranslator {
    public:
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            return qstrcmp(context, "QMessageLogMngWidget") == 0
                ? QStringLiteral("T:") + QString::fromUtf8(source)
                : QString();
        }
        bool isEmpty() const override { return false; }
    } translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_log->windowTitle(), QStringLiteral("T:Log Information"));
    EXPECT_EQ(m_table->horizontalHeaderItem(2)->text(), QStringLiteral("T:Content"));
    EXPECT_EQ(m_log->findChild<QPushButton*>(QStringLiteral("ClearLogsButton"))->text(),
        QStringLiteral("T:Clear Logs"));
    insert(QStringLiteral("Cam"), QStringLiteral("translated"), MESSAGE_LOG_WARNING);
    EXPECT_EQ(cell(0, 0), QStringLiteral("T:Warning"));
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_log->windowTitle(), QStringLiteral("Log Information"));
}

TEST_F(MessageLog, EntriesFromAWorkerThreadArriveInOrder)
{
    std::unique_ptr<QThread> worker(QThread::create([] {
        for (int i = 0; i < 80; ++i)
            insert(QStringLiteral("Worker"), QStringLiteral("w%1").arg(i));
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages().value(49) == QStringLiteral("w79"); }, 5000));
    QStringList expected;
    for (int i = 30; i < 80; ++i)
        expected << QStringLiteral("w%1").arg(i);
    EXPECT_EQ(messages(), expected);
}
