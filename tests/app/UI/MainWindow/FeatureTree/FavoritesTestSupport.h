#pragma once

// The favourites menu of a camera's tree as a user opens it: a context-menu
// event on the viewport over a row, the menu looked at while it runs.

#include <VeskFeatureTree.h>
#include <VeskFeatureTreeView.h>
#include <VeskPropertyTreeModel.h>

#include <skinkit/CustomMenu.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace FavoritesTest {

// The centre of a row's name cell in viewport coordinates, scrolled into view.
inline QPoint rowPoint(VeskFeatureTree* tree, VeskPropertyTreeItem* row)
{
    VeskFeatureTreeView* view = tree->treeView();
    const QModelIndex index = view->propertyModel()->indexFromItem(row, 0);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

// What the menu showed.
struct MenuState {
    bool opened = false;
    bool addVisible = false;
    bool addEnabled = false;
    bool removeVisible = false;
    bool removeEnabled = false;
    bool removeAllVisible = false;
};

// Opens the context menu over the row; while it runs, `whileOpen` runs once
// (it may trigger an action), then the menu closes.
inline MenuState runMenu(
    VeskFeatureTree* tree, VeskPropertyTreeItem* row, const std::function<void()>& whileOpen = {})
{
    MenuState state;
    CustomMenu* menu = tree->contextMenu();
    QTimer timer;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QApplication::activePopupWidget() != menu) {
            if (clock.elapsed() > 10000)
                timer.stop();
            return;
        }
        timer.stop();
        state.opened = true;
        state.addVisible = tree->addFavoriteAction()->isVisible();
        state.addEnabled = tree->addFavoriteAction()->isEnabled();
        state.removeVisible = tree->removeFavoriteAction()->isVisible();
        state.removeEnabled = tree->removeFavoriteAction()->isEnabled();
        state.removeAllVisible = tree->removeAllFavoritesAction()->isVisible();
        if (whileOpen)
            whileOpen();
        menu->close();
    });
    timer.start(5);
    QWidget* viewport = tree->treeView()->viewport();
    const QPoint pos = rowPoint(tree, row);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QCoreApplication::sendEvent(viewport, &event);
    return state;
}

} // namespace FavoritesTest
