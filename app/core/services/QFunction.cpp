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
    QString escaped = text;
    // "&" first, so that the entities written after it stay intact.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    escaped.replace(QLatin1Char('\r'), QStringLiteral("<br>"));

    const QString rgb = QStringLiteral("%1%2%3")
                            .arg(colour.red(), 2, 16, QLatin1Char('0'))
                            .arg(colour.green(), 2, 16, QLatin1Char('0'))
                            .arg(colour.blue(), 2, 16, QLatin1Char('0'))
                            .toLower();
    // One pass over the template: filling it one placeholder at a time would
    // let a "%1".."%4" inside the user's text be taken for a placeholder.
    return QStringLiteral("<span style=\" color:#%1; font-size:13px;font-family:%4 ;%3\">%2</span>")
        .arg(rgb, escaped, bold ? QStringLiteral("font-weight:bold") : QString(),
            Custom::globalFontFamily(Custom::En_us));
}
