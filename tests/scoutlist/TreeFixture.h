/*
 * Gives the tree tests a device tree that is created at first use, filled by text scripts and
 * compared through a text dump. A script is parsed in full and then replayed into the tree, while
 * a polling timer records and closes modal message boxes from inside their own event loops. Files,
 * stored settings and engine hooks that the tree should find at its start must be in place before
 * the first call of tree(). The fixture owns the tree and destroys it in TearDown, before the data
 * root.
 */
#pragma once

// A device tree on a fresh data root, scripts fed into it, and a closer for
// the modal boxes the tree raises.

#include "TempDataRoot.h"
#include "TreeSupport.h"

#include <scoutlist/VeskDeviceTree.h>

#include <skinkit/CustomMessageBox.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>
#include <ostream>

// Lets item pointers travel in a QVariant, which QSignalSpy needs to record them as signal
// arguments.
Q_DECLARE_METATYPE(QTreeWidgetItem*)

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Found by GoogleTest through the overload, so a failed comparison prints {a | b} and not raw
// bytes.
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

// A text without its white space: message boxes break their lines as they fit.
inline QString squeezed(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Closes every message box of the skin library shortly after it appears and
// keeps its texts (heading and content joined by "/", white space removed).
class MessageBoxCloser : public QObject {
public:
    explicit MessageBoxCloser(int delayMs = 30)
        : m_delay(delayMs)
    {
        // The timer also fires inside the nested event loop of a modal box, so a call that blocks
        // on the box still gets it closed.
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(10);
    }
    QStringList texts() const { return m_texts; }
    bool isOpen() const { return m_open; }

private:
    void poll()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<CustomMessageBox*>(w);
            // A box stays visible during its closing delay; with 30 ms and a poll every 10 ms it
            // would otherwise be recorded about three times.
            if (!box || !box->isVisible() || box == m_closing)
                continue;
            m_open = true;
            m_closing = box;
            QStringList parts;
            for (QLabel* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty() && label->isVisibleTo(box))
                    parts << label->text();
            m_texts << squeezed(parts.join(QLatin1Char('/')));
            // The box may be deleted by its owner before the delay is over; the guard is then null
            // and only the state is reset.
            QPointer<CustomMessageBox> guard(box);
            QTimer::singleShot(m_delay, this, [this, guard] {
                if (guard)
                    guard->close();
                m_open = false;
                m_closing = nullptr;
            });
        }
    }
    QTimer m_timer;
    int m_delay;
    bool m_open = false;
    QPointer<CustomMessageBox> m_closing;
    QStringList m_texts;
};

class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        qRegisterMetaType<QTreeWidgetItem*>();
    }
    // Destroys the tree while the rest of the fixture still stands, so a derived TearDown can call
    // this first and then take its engine hook away.
    void TearDown() override { m_tree.reset(); }

    VeskDeviceTree& tree()
    {
        if (!m_tree)
            m_tree = std::make_unique<VeskDeviceTree>();
        return *m_tree;
    }
    // Feeds a script written in the test.
    void play(const char* script)
    {
        QStringList errors;
        const std::vector<ScriptEvent> events = TreeScript::parse(QString::fromUtf8(script), &errors);
        // A script with an error is not replayed even in part.
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        TreeScript::replay(tree(), events);
    }
    void playFile(const QString& name)
    {
        QStringList errors;
        const std::vector<ScriptEvent> events = TreeScript::load(TreeTest::dataPath(name), &errors);
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        // An empty script would leave the tree bare and the test without meaning.
        ASSERT_FALSE(events.empty());
        TreeScript::replay(tree(), events);
    }
    QString dump() { return TreeDump::dump(tree()); }

    TempDataRoot m_root;
    std::unique_ptr<VeskDeviceTree> m_tree;
};

// A macro and not a function, so a failure is reported at the line of the test. compareGolden
// returns an empty text for a match and the differences otherwise.
#define EXPECT_GOLDEN(name, text)                                                                            \
    do {                                                                                                     \
        const QString report_ = TreeTest::compareGolden((name), (text));                                     \
        EXPECT_TRUE(report_.isEmpty()) << report_.toStdString();                                             \
    } while (0)
