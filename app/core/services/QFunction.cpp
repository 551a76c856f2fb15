#include "QFunction.h"

#include "COMMONINTERFACE.h"
#include "VeskGuiThread.h"

#include <skinkit/Custom.h>
#include <skinkit/CustomMessageBox.h>

#include <QCoreApplication>
#include <QThread>

#include <mutex>
#include <new>

std::atomic<QFunction*> QFunction::ms_pSingleFunction { nullptr };

namespace {

std::mutex g_runnerMutex;
QFunction::MessageBoxRunner g_runner;

} // namespace

QFunction::QFunction()
{
    // Automatic connection: from a worker the prompt is queued to the GUI
    // thread and the worker goes on at once.
    connect(this, &QFunction::SigShowPromptByThread, this, &QFunction::ShowPromptByThread);
}

QFunction::~QFunction() = default;

QFunction* QFunction::Instance()
{
    if (QFunction* f = ms_pSingleFunction.load())
        return f;
    QFunction* created = new (std::nothrow) QFunction;
    if (!created)
        return nullptr;
    // A worker thread that asks first must not become the owner: prompts
    // would then build widgets on that worker.
    if (!VeskGuiThread::isGuiThread())
        created->moveToThread(QCoreApplication::instance()->thread());
    QFunction* expected = nullptr;
    if (!ms_pSingleFunction.compare_exchange_strong(expected, created)) {
        delete created;
        return expected;
    }
    return created;
}

void QFunction::Release()
{
    delete ms_pSingleFunction.exchange(nullptr);
}

void QFunction::setMessageBoxRunner(MessageBoxRunner runner)
{
    std::lock_guard lock(g_runnerMutex);
    g_runner = std::move(runner);
}

int QFunction::runMessageBox(
    QWidget* parent, const QString& content, const QString& heading, const QString& title, int iconStyle)
{
    MessageBoxRunner runner;
    {
        std::lock_guard lock(g_runnerMutex);
        runner = g_runner;
    }
    if (runner)
        return runner(parent, content, heading, title, iconStyle);
    return CustomMessageBox::simple(
        parent, content, heading, title, static_cast<CustomMessageBox::HintIconStyle>(iconStyle), false);
}

int QFunction::ShowMessage(QWidget* parent, QString text, QString detail, QString title, int iconStyle)
{
    if (title.isEmpty())
        title = tr("Prompt");
    if (detail.isEmpty())
        return runMessageBox(parent, text, QString(), title, iconStyle);
    return runMessageBox(parent, detail, text, title, iconStyle);
}

void QFunction::ShowPromptByThread(int iconStyle, const QString& text, const QString& heading)
{
    runMessageBox(COMMONINTERFACE::mainWindow(), text, heading, tr("Prompt"), iconStyle);
}

void QFunction::InsertMessageLog(_MESSAGE_LOG_LEVEL_ level, QString source, QString message)
{
    emit SigShowMessage(level, source, message);
}

void QFunction::SendShowPromptSignal(int iconStyle, const QString& text, const QString& heading)
{
    emit SigShowPromptByThread(iconStyle, text, heading);
}

void QFunction::SendStopRender(long cameraId)
{
    if (cameraId == -1)
        return;
    emit SigStopRender(cameraId);
}

void QFunction::Notify(long cameraId, unsigned nNotify)
{
    if (cameraId == -1)
        return;
    emit SigNotify(cameraId, nNotify);
}

QString QFunction::stringToHtmlFilter(const QString& text, QColor colour, bool bold)
{
    // Built in one pass: the readers make a few of these for every feature
    // they read, and a pass of replacements and placeholders per text was
    // most of a read.
    const QString family = Custom::globalFontFamily(Custom::En_us);
    QString out;
    out.reserve(text.size() + family.size() + 96);
    out += QLatin1String("<span style=\" color:#");
    static const char kDigits[] = "0123456789abcdef";
    for (const int part : { colour.red(), colour.green(), colour.blue() }) {
        out += QLatin1Char(kDigits[(part >> 4) & 15]);
        out += QLatin1Char(kDigits[part & 15]);
    }
    out += QLatin1String("; font-size:13px;font-family:");
    out += family;
    out += QLatin1String(" ;");
    if (bold)
        out += QLatin1String("font-weight:bold");
    out += QLatin1String("\">");
    // The entities are written as they are met, so that none is escaped
    // twice, and a placeholder inside the user's text stays text.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        case '\n':
        case '\r':
            out += QLatin1String("<br>");
            break;
        default:
            out += c;
        }
    }
    out += QLatin1String("</span>");
    return out;
}
