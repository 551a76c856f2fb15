// The message box: static entry points and their results, word wrapping,
// body sizes and the kept box.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include <basekit/VeskErrorDefine.h>

#include "skinkit/CMessageBoxLabel.h"
#include "skinkit/CustomMessageBox.h"
#include "skinkit/CustomPushButton.h"
#include "skinkit/CustomTitleBar.h"

namespace {

// Runs `during` on the message box once it runs modally.
void whileRunning(std::function<void(CustomMessageBox*)> during)
{
    // A static call such as warning() blocks in its own event loop, so the callback has to be
    // queued before that call. The zero timer fires once that loop runs. `during` is captured by
    // value because this function has returned by then, while the test locals it refers to are
    // still alive in the blocked test.
    QTimer::singleShot(0, [during]() {
        auto* box = qobject_cast<CustomMessageBox*>(QApplication::activeModalWidget());
        // With no message box as the active modal widget, the failure is recorded and `during` is
        // skipped, so the test's locals keep their starting values.
        EXPECT_NE(box, nullptr);
        if (!box)
            return;
        // `during` has to close the box, by a click, accept() or reject(), or the static call that
        // opened it does not return.
        during(box);
    });
}

QList<CMessageBoxLabel*> labels(QWidget* box)
{
    // The tests rely on the order of this list: index 0 is the heading and index 1, if there is
    // one, the body text.
    return box->findChildren<CMessageBoxLabel*>();
}

QList<QScrollArea*> areas(QWidget* box)
{
    // The heading and the text sit in scroll areas of the same object name, so the count tells
    // whether a text is shown: one area for a heading alone, two with a text.
    return box->findChildren<QScrollArea*>(QStringLiteral("MessageBoxScrollText"));
}

QWidget* body(QWidget* box)
{
    // Looked up by name on each call and not kept, because cEndSetParameter() replaces the body
    // widget.
    return box->findChild<QWidget*>(QStringLiteral("CustomMessageBoxBody"));
}

QStringList lines(const QString& text)
{
    // Wrapped text parts its lines with CR LF. A lone line feed does not split, so "a\r\nb\nc"
    // gives "a" and "b\nc", and a break at the very end adds no empty line.
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

TEST(MessageBox, WarningWithoutHeadingShowsTheTextAsHeading)
{
    // -1 can be no real count, so a callback that never ran shows up as a failure.
    int headingCount = -1;
    QString heading;
    bool icon = false;
    int visibleButtons = 0;
    whileRunning([&](CustomMessageBox* box) {
        const QList<CMessageBoxLabel*> all = labels(box);
        headingCount = all.size();
        if (!all.isEmpty())
            heading = all.first()->text();
        icon = box->findChild<CustomPushButton*>("MessageBoxIcon") != nullptr;
        // Each term is a bool that adds 0 or 1, and a button id the box does not have adds 0. With
        // OKBtn alone the sum is 1.
        for (int id = 0; id < 3; ++id)
            visibleButtons += box->cButton(id) && box->cButton(id)->isVisible();
        // The click ends the modal loop, so everything read from the box has to be read before it.
        QTest::mouseClick(box->cButton(0), Qt::LeftButton);
    });
    EXPECT_EQ(
        CustomMessageBox::warning(nullptr, "Disk full", "Prompt", CustomMainWindow::OKBtn, QString()), 1);
    EXPECT_EQ(headingCount, 1);
    EXPECT_EQ(lines(heading), QStringList { "Disk full" });
    EXPECT_TRUE(icon);
    EXPECT_EQ(visibleButtons, 1);

    whileRunning([&](CustomMessageBox* box) {
        // The title bar's close button ends the box with 0, where button 0 gave 1 above.
        QTest::mouseClick(box->cTitleBar()->findChild<CustomPushButton*>("CloseBtn"), Qt::LeftButton);
    });
    EXPECT_EQ(
        CustomMessageBox::warning(nullptr, "Disk full", "Prompt", CustomMainWindow::OKBtn, QString()), 0);
}

TEST(MessageBox, AskYesNoAnswers)
{
    QString yes;
    QString no;
    // The captions are copied out here because the box is handed to the callback alone; the static
    // call returns just the result.
    whileRunning([&](CustomMessageBox* box) {
        yes = box->cButton(0)->text();
        no = box->cButton(1)->text();
        QTest::mouseClick(box->cButton(0), Qt::LeftButton);
    });
    EXPECT_EQ(CustomMessageBox::askYesNo(nullptr, "Delete it?", "Delete"), 1);
    EXPECT_EQ(yes, "Yes");
    EXPECT_EQ(no, "No");
    // The timer fires once, so each opening of a box needs a whileRunning() of its own. Button 1
    // answers 0, the same result as closing the box.
    whileRunning([&](CustomMessageBox* box) { QTest::mouseClick(box->cButton(1), Qt::LeftButton); });
    EXPECT_EQ(CustomMessageBox::askYesNo(nullptr, "Delete it?", "Delete"), 0);
}

TEST(MessageBox, EscapeAndReturnDoNotCloseIt)
{
    bool open = false;
    whileRunning([&](CustomMessageBox* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        QTest::keyClick(box, Qt::Key_Return);
        // Read after both keys and before accept(): had either key closed the box, this would be
        // false. The result 1 then comes from accept() and not from a key.
        open = box->isVisible();
        box->accept();
    });
    EXPECT_EQ(CustomMessageBox::information(nullptr, "Done", "Prompt", CustomMainWindow::OKBtn, "Saved"), 1);
    EXPECT_TRUE(open);
}

TEST(MessageBox, BodySizes)
{
    // The large flag changes the body from 255x88 with a heading 44 high to 308x120 with a heading
    // 100 high. An empty text leaves out the second area but does not shrink the body.
    const struct {
        bool large;
        const char* text;
        QSize body;
        int headingHeight;
        int areaCount;
    } cases[] = {
        { false, "", QSize(255, 88), 44, 1 },
        { false, "Some detail", QSize(255, 88), 44, 2 },
        { true, "Some detail", QSize(308, 120), 100, 2 },
    };
    for (const auto& c : cases) {
        QSize bodySize;
        QList<QSize> sizes;
        whileRunning([&](CustomMessageBox* box) {
            // Sizes are copied while the box is open and laid out; the heading's area comes first
            // and the text's area second.
            bodySize = body(box)->size();
            for (QScrollArea* a : areas(box))
                sizes.append(a->size());
            box->reject();
        });
        CustomMessageBox::ask(nullptr, c.text, "Prompt",
            CustomMainWindow::OKBtn | CustomMainWindow::CancelBtn, "Question", c.large);
        EXPECT_EQ(bodySize, c.body);
        // ASSERT and not EXPECT, since first() and at(1) below need the entries to exist.
        ASSERT_EQ(sizes.size(), c.areaCount);
        EXPECT_EQ(sizes.first().height(), c.headingHeight);
        if (c.areaCount == 2) {
            // The text area takes the whole body width and the same height in both sizes: 255x36
            // and 308x36.
            EXPECT_EQ(sizes.at(1), QSize(c.body.width(), 36));
        }
    }
}

TEST(MessageBox, LineBreaksAreRemovedLoneLineFeedsStay)
{
    QString heading;
    QString text;
    whileRunning([&](CustomMessageBox* box) {
        const auto all = labels(box);
        // value() gives a null pointer for an index past the end, so a missing label leads to a
        // failed comparison and not to a crash.
        heading = all.value(0) ? all.value(0)->text() : QString();
        text = all.value(1) ? all.value(1)->text() : QString();
        box->accept();
    });
    CustomMessageBox::simple(nullptr, "a\r\nb\nc", "T\r\nx", "Prompt", CustomMessageBox::Information);
    // Joining the lines drops each CR LF, so the comparison covers the characters and their order
    // and does not depend on where the box wraps. In the text below, the lone line feed between
    // "b" and "c" has to come through.
    EXPECT_EQ(lines(heading).join(QString()), "Tx");
    EXPECT_EQ(lines(text).join(QString()), "ab\nc");
}

TEST(MessageBox, LinksUseTheLabelsOwnWrap)
{
    QSize labelSize;
    bool wrap = false;
    whileRunning([&](CustomMessageBox* box) {
        const auto all = labels(box);
        // If there are not two labels, labelSize stays invalid with width -1 and the check for 250
        // fails.
        if (all.size() == 2) {
            labelSize = all.at(1)->size();
            wrap = all.at(1)->wordWrap();
        }
        box->accept();
    });
    CustomMessageBox::information(nullptr, "See <a href=\"https://example.invalid\">the manual</a>", "Prompt",
        CustomMainWindow::OKBtn, "Help", true);
    EXPECT_EQ(labelSize.width(), 250);
    EXPECT_TRUE(wrap);
}

// The piece of text from a position to the next place where a line may end.
static QString wordAt(const QString& text, int position)
{
    // Line boundaries fall after the spaces, so a piece keeps its trailing space: in "ab cd"
    // position 0 gives "ab " and position 3 gives "cd".
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    finder.setPosition(position);
    // toNextBoundary() returns -1 when no boundary follows; the rest of the text is the piece
    // then.
    const int end = finder.toNextBoundary();
    return text.mid(position, (end < 0 ? text.size() : end) - position);
}

static bool breakAllowedAt(const QString& text, int position)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

TEST(MessageBox, WordWrapBreaksBetweenWords)
{
    // Widths are pixels for the 12-pixel font set below. The rows differ in where a break may
    // fall: between words, nowhere in a single long word, after a word too wide for a line, and
    // between Chinese characters, which have no spaces.
    const struct {
        const char* what;
        const char* text;
        int width;
        int lines; // 0: more than one
    } cases[] = {
        { "short", "Saved.", 200, 1 },
        { "long",
            "The camera did not answer within the time-out; check the acquisition settings and the cable.",
            120, 0 },
        { "one over-long word", "Averyveryverylongwordwithoutanyspacesatallthatmustbreak", 60, 0 },
        { "an over-long word among short ones",
            "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii WWWWWWWWWWWW", 90, 0 },
        { "Chinese", "相机在超时时间内没有应答，请检查采集设置和网线。", 100, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = QString::fromUtf8(c.text);
        // The constructor argument is the line height: the expected label height at the end of the
        // loop is a multiple of this 18.
        CMessageBoxLabel label(18);
        QFont font;
        font.setPixelSize(12);
        // The font has to be set before wrapping, because wordWrapString() measures with it. The
        // test measures with the same font further down.
        label.setFont(font);
        label.setText(source);
        label.wordWrapString(c.width);
        // For a one-line text the raw text is compared, so even a break added at its end would
        // fail.
        const QStringList parts = c.lines == 1 ? QStringList { label.text() } : lines(label.text());
        if (c.lines == 1) {
            EXPECT_EQ(label.text(), source);
            continue;
        }
        ASSERT_GT(parts.size(), 1);
        // Nothing is lost or added.
        EXPECT_EQ(parts.join(QString()), source);
        int widest = 0;
        int position = 0;
        for (int i = 0; i < parts.size(); ++i) {
            const QString& line = parts.at(i);
            // A line of a single character may be wider than the limit: it cannot be cut further,
            // and refusing it would leave the wrapping without progress.
            EXPECT_TRUE(line.size() == 1 || label.measure(line) <= c.width) << line.toStdString();
            // Index into the source of the character after this line. Summing line lengths works
            // because the joined lines equal the source; the inserted breaks are not counted.
            position += line.size();
            // The label's width follows the visible text, so the space left at the end of a
            // wrapped line is trimmed off here.
            widest = qMax(widest, QFontMetrics(font).boundingRect(line.trimmed()).width());
            if (i + 1 == parts.size())
                break;
            // A line ends between words, unless the word it ends in is
            // wider than a line by itself.
            if (!breakAllowedAt(source, position)) {
                // Goes back to where the cut word starts. For the single long word at 60 pixels no
                // break is allowed before its end, so this reaches 0 and wordAt() returns the
                // whole word, which has to measure more than 60.
                int wordStart = position;
                while (wordStart > 0 && !breakAllowedAt(source, wordStart))
                    --wordStart;
                EXPECT_GT(label.measure(wordAt(source, wordStart)), c.width)
                    << "cut inside a word: " << line.toStdString();
                // Cut inside a word: it holds as many characters as fit.
                EXPECT_GT(label.measure(line + parts.at(i + 1).left(1)), c.width);
            } else {
                // The next line's first word would not have fitted.
                EXPECT_GT(label.measure(line + wordAt(source, position)), c.width) << line.toStdString();
            }
        }
        // The label is 8 pixels wider than its widest line and at least two lines high: two lines
        // give 18 * 2 - 1 = 35, three give 53.
        EXPECT_EQ(label.size(), QSize(widest + 8, 18 * qMax(parts.size(), 2) - 1));
    }

    // At any width the words of a text stay whole ("acquisit ion" is the
    // fault this guards against).
    const QString sentence
        = QStringLiteral("Starting the acquisition failed because the camera was removed.");
    const QStringList words = sentence.split(QLatin1Char(' '));
    CMessageBoxLabel probe(18);
    QFont small;
    small.setPixelSize(12);
    probe.setFont(small);
    // The narrowest width tried below is that of the longest word, so no word ever has to be cut.
    int longestWord = 0;
    for (const QString& word : words)
        longestWord = qMax(longestWord, probe.measure(word));
    for (int width = longestWord; width <= longestWord * 4; width += 7) {
        CMessageBoxLabel label(18);
        label.setFont(small);
        label.setText(sentence);
        label.wordWrapString(width);
        for (const QString& line : lines(label.text())) {
            // A cut word shows as a piece that is not in the list. Punctuation stays with its word
            // on both sides, as in "removed.".
            for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                EXPECT_TRUE(words.contains(word)) << width << " " << word.toStdString();
        }
    }

    CMessageBoxLabel broken(22);
    broken.setText("already\r\nbroken text that is long enough to wrap somewhere");
    // A text that already holds CR LF is taken as wrapped and left alone, even at 40 pixels, where
    // its second line would need more breaks.
    broken.wordWrapString(40);
    EXPECT_EQ(broken.text(), "already\r\nbroken text that is long enough to wrap somewhere");
}

// A failure's detail keeps its error code on a line of its own, and the
// body grows with its text so that every line shows, up to three quarters
// of the screen; beyond that its text scrolls.
TEST(MessageBox, BodyTextShowsWholeWithTheErrorCodeOnItsOwnLine)
{
    const QString code = VeskInterface::IntCode2DisplayCode(0x90006001);
    const QString longText = QStringLiteral(
        "The camera did not answer within the time-out. Check the network cable, the address of "
        "the network card and the packet size, then start the acquisition again.");
    QString huge;
    for (int i = 0; i < 60; ++i)
        huge += QStringLiteral("Line %1 of a very long report that fills the box. ").arg(i);
    // The same limit that the box keeps to; an available height of 1040 gives 780.
    const int screenLimit = QGuiApplication::primaryScreen()->availableGeometry().height() * 3 / 4;
    const struct {
        const char* what;
        QString text;
        bool codeLine;
        bool scrolls;
    } cases[] = {
        { "short", QStringLiteral("Disk full."), false, false },
        { "short with the code", VeskInterface::GenerateErrorDesc(0x90006001) + "\r\n" + code, true, false },
        { "long with the code", longText + "\r\n" + code, true, false },
        { "longer than the screen allows", huge + "\r\n" + code, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList shown;
        int labelHeight = 0;
        QSize area;
        bool inside = false;
        bool onScreen = false;
        int boxHeight = 0;
        whileRunning([&](CustomMessageBox* box) {
            const auto all = labels(box);
            if (all.size() == 2) {
                shown = lines(all.at(1)->text());
                labelHeight = all.at(1)->height();
            }
            if (areas(box).size() == 2) {
                QScrollArea* text = areas(box).at(1);
                area = text->size();
                // The box grew with its body: the whole area is inside it.
                inside = box->rect().contains(QRect(text->mapTo(box, QPoint(0, 0)), text->size()));
            }
            boxHeight = box->height();
            onScreen = QGuiApplication::primaryScreen()->availableGeometry().contains(box->geometry());
            box->accept();
        });
        CustomMessageBox::error(nullptr, c.text, "Prompt", CustomMainWindow::OKBtn, "Operation failed.");
        ASSERT_FALSE(shown.isEmpty());
        // Compared as two bools, so it checks both ways: rows with a code must end in it, and
        // "Disk full." must not.
        EXPECT_EQ(shown.last().trimmed() == code, c.codeLine) << shown.last().toStdString();
        EXPECT_EQ(area.width(), 255);
        EXPECT_TRUE(inside);
        EXPECT_TRUE(onScreen);
        EXPECT_GE(area.height(), 36);
        // Scrolling means that the label is taller than the area showing it. In the other rows the
        // area must hold the whole label.
        if (c.scrolls) {
            EXPECT_LT(area.height(), labelHeight);
            EXPECT_LE(boxHeight, screenLimit);
        } else {
            EXPECT_GE(area.height(), labelHeight) << shown.join('|').toStdString();
        }
        // An exact match of the whole line: a description that ran on into the code would make a
        // different string and a count of 0.
        if (c.codeLine) {
            // Nothing of the description runs into the code's line.
            EXPECT_EQ(shown.count(code), 1);
        }
    }
}

TEST(MessageBox, HeadingScrollsFromTheThirdLine)
{
    QList<int> heights;
    whileRunning([&](CustomMessageBox* box) {
        heights.append(labels(box).first()->height());
        heights.append(areas(box).first()->height());
        box->accept();
    });
    CustomMessageBox::error(nullptr, QString(), "Prompt", CustomMainWindow::OKBtn,
        "A heading long enough to need three or more lines in the narrow box of the skinned message box");
    ASSERT_EQ(heights.size(), 2);
    // Heading lines are 22 high, so three take 22 * 3 - 1 = 65. The area stays at 44, room for
    // two, and the rest is scrolled.
    EXPECT_GE(heights.at(0), 22 * 3 - 1);
    EXPECT_EQ(heights.at(1), 44);
}

TEST(MessageBox, KeptBoxRebuildsItsBody)
{
    CustomMessageBox box;
    box.cSetButtons(CustomMainWindow::OKBtn);
    box.cSetContent("first text");
    box.cSetHintStyle(CustomMessageBox::Success);
    // The setters are followed by this call, which builds the body from what they set. Without a
    // heading the content becomes the window title.
    box.cEndSetParameter();
    EXPECT_EQ(box.windowTitle(), "first text");
    // The QPointer turns null when the old body is destroyed. No event loop runs before it is
    // checked, so the second cEndSetParameter() has to delete the body at once and not merely hide
    // it or schedule its deletion.
    QPointer<QWidget> oldBody = body(&box);
    box.cSetTextTitle("Heading");
    box.cSetContent("second");
    box.cEndSetParameter();
    EXPECT_TRUE(oldBody.isNull());
    EXPECT_EQ(box.windowTitle(), "Heading");
    const auto all = labels(&box);
    // Exactly two, the new heading and the new text; a label left over from the first body would
    // raise the count.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(lines(all.at(0)->text()).join(QString()), "Heading");
    box.show();
    EXPECT_TRUE(body(&box)->isVisible());
    EXPECT_EQ(CustomMessageBox::iconPath(9), QString());
    EXPECT_EQ(CustomMessageBox::iconPath(CustomMessageBox::Ask), ":/Skinkit/Hint/Ask.png");
}
