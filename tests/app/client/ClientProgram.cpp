#include "ClientProgram.h"

#include "COMMONINTERFACE.h"
#include "QCameraBasicTask.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QTaskManager.h"
#include "QVeskCentralWindow.h"
#include "QVeskMainWindow.h"

#include "TempDataRoot.h"

#include <skinkit/CustomPushButton.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace ClientProgram {

void placeVirtualProducer(const TempDataRoot& root)
{
    const QString sim
        = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/vesksim");
    QFile cti(sim + QStringLiteral("/VeskSimGenTL.cti"));
    ASSERT_TRUE(cti.open(QIODevice::ReadOnly)) << cti.fileName().toStdString();
    QString text = QString::fromUtf8(cti.readAll());
    text.replace(
        QRegularExpression(QStringLiteral("^(XML|Dictionary)=([^/])"), QRegularExpression::MultilineOption),
        QStringLiteral("\\1=%1/\\2").arg(sim));
    const QString folder = root.filePath(QStringLiteral("Tarvo/lib/64"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile out(folder + QStringLiteral("/VeskFG_SimCXP.cti"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
}

QDevListWidget* deviceList(QVeskMainWindow* w)
{
    QVeskCentralWindow* central = w ? w->centralWindow() : nullptr;
    return central ? qobject_cast<QDevListWidget*>(central->devListWidget()) : nullptr;
}

QTreeWidget* deviceTree(QDevListWidget* list, const QString& serial)
{
    if (!list)
        return nullptr;
    for (QTreeWidget* t : list->findChildren<QTreeWidget*>()) {
        if (rowOf(t, serial))
            return t;
    }
    return nullptr;
}

QCameraTask* cameraTask(long id)
{
    QTaskManager* registry = QTaskManager::Instance();
    QCameraBasicTask* entry = registry ? registry->GetTaskByID(id, false, false) : nullptr;
    return entry ? entry->_CameraTak() : nullptr;
}

bool connected(long id)
{
    QCameraTask* task = cameraTask(id);
    return task && task->IsConnect();
}

bool grabbing(long id)
{
    QCameraTask* task = cameraTask(id);
    return task && task->IsShotting();
}

unsigned framesOf(long id)
{
    QCameraTask* task = cameraTask(id);
    return task ? task->GetRecvFrameNum() : 0;
}

QTreeWidgetItem* rowOf(QTreeWidget* tree, const QString& serial)
{
    const auto rows = tree->findItems(serial, Qt::MatchContains | Qt::MatchRecursive);
    return rows.isEmpty() ? nullptr : rows.first();
}

bool doubleClickRow(QTreeWidget* tree, const QString& serial)
{
    QTreeWidgetItem* row = tree ? rowOf(tree, serial) : nullptr;
    if (!row)
        return false;
    tree->scrollToItem(row);
    const QPoint at = tree->visualItemRect(row).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

bool clickRowButton(QTreeWidget* tree, const QString& serial)
{
    QTreeWidgetItem* row = tree ? rowOf(tree, serial) : nullptr;
    if (!row)
        return false;
    const QRect rect = tree->visualItemRect(row);
    // The pointer over the selected row brings its button up.
    QTest::mouseMove(tree->viewport(), rect.center());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseMove(tree->viewport(), rect.center() + QPoint(1, 0));
    QTest::qWait(200);
    const QPoint middle = tree->viewport()->mapToGlobal(rect.center());
    for (CustomPushButton* b : tree->findChildren<CustomPushButton*>()) {
        const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (b->isVisible() && at.top() <= middle.y() && middle.y() <= at.bottom()) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

CustomPushButton* viewButton(long id, const char* name)
{
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    if (!view)
        return nullptr;
    for (CustomPushButton* b : view->findChildren<CustomPushButton*>(QLatin1String(name))) {
        if (b->isVisible())
            return b;
    }
    return nullptr;
}

bool clickViewButton(long id, const char* name)
{
    CustomPushButton* b = nullptr;
    if (!QTest::qWaitFor([&] { return (b = viewButton(id, name)) && b->isEnabled(); }, 5000))
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

bool clickRow(QWidget* window, const QString& text)
{
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!view->isVisible() || !model || model->rowCount() == 0)
            continue;
        const QModelIndexList found = model->match(
            model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            continue;
        view->scrollTo(found.first());
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(found.first()).center());
        return true;
    }
    return false;
}

QStringList filesBelow(const QString& folder, const QString& pattern)
{
    QStringList out;
    QDirIterator it(folder, { pattern }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

void answerNextModal(QWidget* owner, const QString& button, bool* asked)
{
    auto* answer = new QTimer(owner);
    QObject::connect(answer, &QTimer::timeout, owner, [answer, button, asked] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (asked)
            *asked = true;
        answer->stop();
        answer->deleteLater();
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            if (b->text().remove(QLatin1Char('&')) == button) {
                QTest::mouseClick(b, Qt::LeftButton);
                break;
            }
        }
    });
    answer->start(200);
}

void quitFromTitleBar(QVeskMainWindow* w, bool* asked)
{
    QTimer::singleShot(0, w, [w, asked] {
        answerNextModal(w, QStringLiteral("OK"), asked);
        auto* close = w->findChild<QAbstractButton*>(QStringLiteral("CloseBtn"));
        if (close)
            QTest::mouseClick(close, Qt::LeftButton);
        else
            w->close();
    });
}

} // namespace ClientProgram
