/*
 * Assembles the settings dialog from a list of names and a stack of pages, and carries out the OK
 * button. The row number is the link between them: the list's current row is used directly as the
 * stack's index, so names, items and stacked pages must keep one order. Pages are made first, some
 * are wrapped in scroll areas, and the list is then measured so that the dialog can be sized
 * around it. On OK the pages are checked, then saved into QLocalCfg, and the file is written last.
 */
#include "QOptionsWidget.h"

#include "QBufferCfg.h"
#include "QGeneralCfgWidget.h"
#include "QNetworkCfg.h"
#include "QRecordingCfg.h"
#include "QShortcutKeyCfg.h"
#include "VeskCfgPageLook.h"
#include "VeskRetransmitCfg.h"

#include <QFunction.h>
#include <QLocalCfg.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomTitleBar.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

namespace {

// Ordered like enumOptionStackTab and like the addWidget calls in InitLayout; a page moved in one
// place must move in all of them, and in kRefreshedNames.
const char* const kPageNames[6] = { QT_TRANSLATE_NOOP("QOptionsWidget", "General"),
    QT_TRANSLATE_NOOP("QOptionsWidget", "Recording/Capturing"),
    QT_TRANSLATE_NOOP("QOptionsWidget", "Network"), QT_TRANSLATE_NOOP("QOptionsWidget", "Buffer"),
    QT_TRANSLATE_NOOP("QOptionsWidget", "Resend Packet"), QT_TRANSLATE_NOOP("QOptionsWidget", "Shortcut") };
// After a language change the second entry is named shorter.
const char* const kRefreshedNames[6] = { QT_TRANSLATE_NOOP("QOptionsWidget", "General"),
    QT_TRANSLATE_NOOP("QOptionsWidget", "Recording"), QT_TRANSLATE_NOOP("QOptionsWidget", "Network"),
    QT_TRANSLATE_NOOP("QOptionsWidget", "Buffer"), QT_TRANSLATE_NOOP("QOptionsWidget", "Resend Packet"),
    QT_TRANSLATE_NOOP("QOptionsWidget", "Shortcut") };

// Part of each entry's text, so the width measured in InitCtrl includes it.
const QString kIndent = QStringLiteral("     ");

// Page constructors report a failed allocation by throwing; this turns it into the null that
// InitCtrl tests for. Other exceptions pass through.
template <class Page> Page* makePage(QWidget* parent)
{
    try {
        return new Page(parent);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Wraps a page so that it scrolls vertically when it is taller than the dialog. The area becomes
// the page's parent. If the area cannot be made, the page keeps its old parent and null is
// returned.
QScrollArea* scrollArea(QWidget* parent, QWidget* page)
{
    auto* area = new (std::nothrow) QScrollArea(parent);
    if (!area)
        return nullptr;
    area->setStyleSheet(Custom::styleSheet(Custom::CustomTableView));
    area->viewport()->setStyleSheet(QStringLiteral("QWidget{border:0px;}"));
    // Lets the page follow the width of the viewport, which matters because the horizontal scroll
    // bar is off.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(page);
    return area;
}

} // namespace

QOptionsWidget::QOptionsWidget(enumOptionStackTab tab, QWidget* parent)
    : CustomMainWindow(parent)
{
    cSetBackgroundColor(QStringLiteral("DB_COLOR_QOptionsWidgetColor_Background"), Custom::Normal);
    cEnableDefualtShadow();
    if (CustomTitleBar* title = cTitleBar()) {
        title->cSetTitleText(tr("Settings"));
        title->cSetTitleControls(CustomTitleBar::CloseBtn);
    }
    // Has to come before the sizes below, since InitCtrl works out m_nListExtra. With an extra of
    // 16 the English dialog is 806 wide instead of 790.
    InitWidget(tab);
    if (VeskCfgPageLook::englishLayout())
        setFixedSize(790 + m_nListExtra, 500);
    else
        setFixedSize(640 + m_nListExtra, 470);
}

QOptionsWidget::~QOptionsWidget()
{
    Release();
}

bool QOptionsWidget::InitWidget(enumOptionStackTab tab)
{
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    // Done after InitSignals so that choosing the item also switches the stack. A tab outside 0 to
    // 5 leaves the first page, chosen in InitOptionsList, on show.
    if (tab >= 0 && tab <= 5 && m_pItems[tab])
        m_pList->setCurrentItem(m_pItems[tab]);
    return true;
}

bool QOptionsWidget::InitCtrl()
{
    m_pList = new (std::nothrow) CustomListWidget(this);
    if (!m_pList)
        return false;
    // The chain stops at the first page that fails. Pages start as children of the dialog; scroll
    // areas and the stack take them over later.
    if (!(m_pGeneral = makePage<QGeneralCfgWidget>(this)) || !(m_pRecording = makePage<QRecordingCfg>(this))
        || !(m_pNetwork = makePage<QNetworkCfg>(this)) || !(m_pBuffer = makePage<QBufferCfg>(this))
        || !(m_pResend = makePage<VeskRetransmitCfg>(this))
        || !(m_pShortcut = makePage<QShortcutKeyCfg>(this)))
        return false;
    m_pStack = new (std::nothrow) QStackedWidget(this);
    m_pOuter = new (std::nothrow) QVBoxLayout;
    m_pInner = new (std::nothrow) QHBoxLayout;
    if (!m_pStack || !m_pOuter || !m_pInner)
        return false;
    m_pScrollGeneral = scrollArea(this, m_pGeneral);
    m_pScrollRecording = scrollArea(this, m_pRecording);
    m_pScrollShortcut = scrollArea(this, m_pShortcut);
    if (!m_pScrollGeneral || !m_pScrollRecording || !m_pScrollShortcut)
        return false;
    if (!InitOptionsList())
        return false;
    const bool english = VeskCfgPageLook::englishLayout();
    // The list and the dialog grow by what the widest entry needs beyond the
    // list's width where the skin's font is wider than the one the widths
    // were made for; the pages keep their room.
    const int listWidth = english ? 180 : 160;
    // Applies the style sheet now, so that the font measured below is the one the list will be
    // drawn with.
    m_pList->ensurePolished();
    const QFontMetrics metrics(m_pList->font());
    int widest = 0;
    for (QListWidgetItem* item : m_pItems)
        widest = std::max(widest, metrics.horizontalAdvance(item->text()));
    // With the English list width of 180, a widest text of 170 gives 170 + 26 - 180 = 16, so the
    // list becomes 196 wide. A text of 150 gives -4, which is raised to 0: the list never shrinks.
    m_nListExtra = std::max(0, widest + kEntryChrome - listWidth);
    for (QListWidgetItem* item : m_pItems)
        item->setData(Qt::SizeHintRole, QSize(156 + m_nListExtra, 40));
    m_pList->setFixedWidth(listWidth + m_nListExtra);
    m_pList->setContentsMargins(23, 10, 0, 0);
    cSetEnableButtonBar(true);
    return true;
}

bool QOptionsWidget::InitOptionsList()
{
    if (!m_pList)
        return false;
    m_pList->setFrameShape(QFrame::NoFrame);
    m_pList->setGridSize(QSize(0, 40));
    for (int i = 0; i < 6; ++i) {
        // Made without a parent; addItem below hands the item to the list, which then deletes it.
        m_pItems[i] = new (std::nothrow) QListWidgetItem(kIndent + tr(kPageNames[i]));
        if (!m_pItems[i])
            return false;
        m_pItems[i]->setData(Qt::SizeHintRole, QSize(156, 40));
        m_pList->addItem(m_pItems[i]);
    }
    // No signal is connected yet, so this only marks the row. The stack shows its first page by
    // itself.
    m_pList->setCurrentItem(m_pItems[0]);
    return true;
}

bool QOptionsWidget::InitLayout()
{
    // The order of these calls sets the stack index that ListOptionsRowChanged receives as a row
    // number. The three pages with scroll areas are added through their area, not directly.
    m_pStack->addWidget(m_pScrollGeneral);
    m_pStack->addWidget(m_pScrollRecording);
    m_pStack->addWidget(m_pNetwork);
    m_pStack->addWidget(m_pBuffer);
    m_pStack->addWidget(m_pResend);
    m_pStack->addWidget(m_pScrollShortcut);
    m_pInner->setContentsMargins(0, 0, 0, 0);
    m_pInner->setSpacing(0);
    m_pInner->addWidget(m_pList);
    m_pInner->addWidget(m_pStack);
    m_pOuter->setContentsMargins(0, 0, 0, 0);
    m_pOuter->setSpacing(0);
    m_pOuter->addLayout(m_pInner);
    auto* central = new (std::nothrow) QWidget(this);
    if (!central)
        return false;
    // The central widget now owns the outer layout, which in turn owns the inner one.
    central->setLayout(m_pOuter);
    cSetCentralWidget(central);
    return true;
}

bool QOptionsWidget::InitSignals()
{
    return connect(m_pList, &QListWidget::currentRowChanged, this, &QOptionsWidget::ListOptionsRowChanged);
}

// Row and stack index are the same number. A row of -1, sent when no item is current, leaves the
// shown page as it is.
void QOptionsWidget::ListOptionsRowChanged(int nIndex)
{
    if (m_pStack)
        m_pStack->setCurrentIndex(nIndex);
}

// Only the shortcut page is asked to undo anything; the General and Network pages do not touch the
// settings before SaveCfgInfo.
void QOptionsWidget::rollback()
{
    if (m_pShortcut)
        m_pShortcut->rollback();
}

void QOptionsWidget::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e && e->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QOptionsWidget::RefreshWidgetInfo()
{
    if (CustomTitleBar* title = cTitleBar())
        title->cSetTitleText(tr("Settings"));
    // Setting the texts needs all six items, so a list that was not completely filled is left
    // alone.
    for (QListWidgetItem* item : m_pItems)
        if (!item)
            return;
    for (int i = 0; i < 6; ++i)
        m_pItems[i]->setText(kIndent + tr(kRefreshedNames[i]));
}

void QOptionsWidget::cOnOKClicked()
{
    if (!m_pGeneral || !m_pRecording || !m_pNetwork || !m_pBuffer || !m_pShortcut)
        return;
    // All checks come before the first save, so a page that refuses stops OK while no page has yet
    // written its values to the settings.
    if (!m_pRecording->check() || !m_pGeneral->check())
        return;
    // The shortcut page keeps its warnings while another page is shown, so
    // its check runs at every OK: a warned pair is never saved unseen.
    if (!m_pShortcut->check())
        return;
    m_pGeneral->SaveCfgInfo();
    m_pRecording->SaveCfgInfo();
    m_pNetwork->SaveCfgInfo();
    m_pBuffer->SaveCfgInfo();
    // The only page that may be absent here; the first test already returned if one of the others
    // was missing.
    if (m_pResend)
        m_pResend->SaveCfgInfo();
    m_pShortcut->SaveCfgInfo();
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return;
    // Runs after all the pages have saved, so a single write covers their changes.
    if (!cfg->SaveDataToIniFile()) {
        // The settings stay in memory and the dialog open: the user can free
        // the disk or the folder and press OK again.
        QFunction::ShowMessage(
            this, tr("The settings could not be written to LocalConfig.ini."), QString(), QString(), 3);
        return;
    }
    accept();
}

// Deletes the parts in an order that avoids freeing anything twice, and clears the pointers it
// deletes through. It serves both a failed InitWidget and the destructor.
void QOptionsWidget::Release()
{
    delete m_pList;
    m_pList = nullptr;
    // The items were deleted together with the list, so their pointers are only cleared.
    for (QListWidgetItem*& item : m_pItems)
        item = nullptr;
    // Pages go before the stack. Once placed they are its descendants, and deleting the stack
    // first would leave these pointers dangling.
    delete m_pGeneral;
    m_pGeneral = nullptr;
    delete m_pRecording;
    m_pRecording = nullptr;
    delete m_pNetwork;
    m_pNetwork = nullptr;
    delete m_pBuffer;
    m_pBuffer = nullptr;
    delete m_pResend;
    m_pResend = nullptr;
    delete m_pShortcut;
    m_pShortcut = nullptr;
    delete m_pStack;
    m_pStack = nullptr;
    // The inner layout lives in the outer one once laid out.
    if (m_pInner && !m_pInner->parent())
        delete m_pInner;
    m_pInner = nullptr;
    delete m_pOuter;
    m_pOuter = nullptr;
}
