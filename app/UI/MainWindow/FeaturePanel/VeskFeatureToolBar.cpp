#include "VeskFeatureToolBar.h"

#include <COMMONINTERFACE.h>
#include <IVeskFeaturePanel.h>
#include <IVeskFeatureTree.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskPropertyTreeItem.h>

#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>

#include <QButtonGroup>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <new>

namespace {

constexpr int kHeight = 46;
constexpr int kButtonSize = 34;
constexpr int kComboWidth = 95;
// Where the skin painter starts the combo box's text, and a pixel beside it.
constexpr int kComboTextInset = 7 + 2;
constexpr int kFontPixels = 14;
constexpr int kUserLevelGuru = 0;
constexpr int kUserLevelBeginner = 1;

const QString& kLangueEnglish()
{
    static const QString s_text = QStringLiteral("ENG");
    return s_text;
}

const QString& kLangueChinese()
{
    static const QString s_text = QStringLiteral("CH");
    return s_text;
}

// The button's images of one name: normal, hover and pressed, disabled.
void setImages(CustomPushButton* button, const QString& name)
{
    const QString base = QStringLiteral(":/VeskToolBarBtn/%1").arg(name);
    button->cSetBackgroundImage(base + QStringLiteral(".png"), Custom::Normal);
    button->cSetBackgroundImage(base + QStringLiteral("_sel.png"), Custom::Hover);
    button->cSetBackgroundImage(base + QStringLiteral("_sel.png"), Custom::Pressed);
    button->cSetBackgroundImage(base + QStringLiteral("_dis.png"), Custom::Disabled);
}

} // namespace

VeskFeatureToolBar::VeskFeatureToolBar(QWidget* parent)
    : CustomToolBar(parent)
{
    if (!InitWidget())
        throw std::bad_alloc();
    updateLangeBtn();
    cSetBackgroundColor(
        QStringLiteral("DB_COLOR_VeskFeatureToolBarColor_Background_Gradient"), Custom::Normal);
    RefreshWidgetInfo();
}

VeskFeatureToolBar::~VeskFeatureToolBar() = default;

bool VeskFeatureToolBar::InitWidget()
{
    setFixedHeight(kHeight);
    if (InitCtrl() && InitSignals() && InitLayout())
        return true;
    Release();
    return false;
}

bool VeskFeatureToolBar::InitCtrl()
{
    m_pButtonGroup = new (std::nothrow) QButtonGroup(this);
    if (!m_pButtonGroup)
        return false;
    try {
        cAddSpacing(6);
        m_pLangueBtn = cAddButton();
        cAddSpacing(6);
        cAddSeperator();
        cAddSpacing(6);
        m_pImportBtn = cAddButton();
        m_pExportBtn = cAddButton();
        m_pFileAccessBtn = cAddButton();
        m_pSaveBtn = cAddButton();
        cAddSpacing(6);
        cAddSeperator();
        cAddSpacing(6);
        m_pRefreshBtn = cAddButton();
        cAddEnd();
        m_pLevelLabel = cAddLabel();
        cAddSpacing(6);
        m_pLevelComboBox = cAddCommBox();
        cAddSpacing(16);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!m_pLangueBtn || !m_pImportBtn || !m_pExportBtn || !m_pFileAccessBtn || !m_pSaveBtn || !m_pRefreshBtn
        || !m_pLevelLabel || !m_pLevelComboBox)
        return false;

    m_pLevelLabel->cSetFontSize(kFontPixels);
    // The skin's own text colours: a fixed light grey is all but invisible
    // on the light skin's toolbar.
    m_pLevelLabel->cSetFontColor(QStringLiteral("DB_COLOR_VeskFeatureToolBarColor_Label_Font"));
    m_pLevelComboBox->cSetBackgroundColor(
        QStringLiteral("DB_COLOR_VeskFeatureToolBarColor_Background_Gradient"));
    m_pLevelComboBox->cSetBorderWidth(0, Custom::AllEdge);
    m_pLevelComboBox->cSetFontSize(kFontPixels);
    m_pLevelComboBox->cSetFontColor(QStringLiteral("DB_COLOR_VeskFeatureToolBarColor_ComboBox_Font"));
    m_pLevelComboBox->setFixedWidth(kComboWidth);

    const struct {
        CustomPushButton* button;
        int command;
        const char* objectName;
        const char* images; // null: the language button sets its own
    } buttons[] = {
        { m_pLangueBtn, Command_Langue, "VeskFeatureLangue", nullptr },
        { m_pImportBtn, Command_Import, "VeskFeatureImport", "FileImport" },
        { m_pExportBtn, Command_Export, "VeskFeatureExport", "FileExport" },
        { m_pFileAccessBtn, Command_FileAccess, "VeskFeatureFileAccess", "FileAccess" },
        { m_pSaveBtn, Command_UserSet, "VeskFeatureSave", "Save" },
        { m_pRefreshBtn, Command_Refresh, "VeskFeatureRefresh", "refresh" },
    };
    for (const auto& b : buttons) {
        b.button->setObjectName(QLatin1String(b.objectName));
        // The skin styles the bar's picture buttons under the bar's name.
        b.button->cSetParentClassName(QStringLiteral("VeskFeatureToolBar"));
        if (b.images)
            setImages(b.button, QLatin1String(b.images));
        b.button->setFocusPolicy(Qt::NoFocus);
        b.button->setFixedSize(kButtonSize, kButtonSize);
        m_pButtonGroup->addButton(b.button, b.command);
    }
    return true;
}

bool VeskFeatureToolBar::InitSignals()
{
    if (!connect(m_pButtonGroup, &QButtonGroup::idClicked, this, &VeskFeatureToolBar::OnSigToolBarBtnClicked))
        return false;
    return bool(connect(m_pLevelComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &VeskFeatureToolBar::OnUserLeverChanged));
}

bool VeskFeatureToolBar::InitLayout()
{
    return true;
}

void VeskFeatureToolBar::Release()
{
}

CustomPushButton* VeskFeatureToolBar::button(int command) const
{
    return m_pButtonGroup ? qobject_cast<CustomPushButton*>(m_pButtonGroup->button(command)) : nullptr;
}

QString VeskFeatureToolBar::shownLangue() const
{
    return m_pLangueBtn ? m_pLangueBtn->cUserData().toString() : QString();
}

void VeskFeatureToolBar::OnSigToolBarBtnClicked(int nIndex)
{
    // The panel reloads the feature names for 90 and must see the new
    // language already.
    if (nIndex == Command_Langue)
        updateLangeBtn();
    emit SigToolBarBtnClicked(nIndex);
}

void VeskFeatureToolBar::OnUserLeverChanged(int)
{
    if (QLocalCfg* cfg = QLocalCfg::Instance())
        cfg->SetUserLevel(m_pLevelComboBox->currentIndex());
    emit SigToolBarBtnClicked(Command_UserLevel);
}

int VeskFeatureToolBar::storedUserLevel()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!cfg)
        return kUserLevelBeginner;
    const int level = cfg->GetUserLevel();
    if (level == kUserLevelGuru || level == kUserLevelBeginner)
        return level;
    // The trees show nothing at a level they do not know.
    cfg->SetUserLevel(kUserLevelBeginner);
    return kUserLevelBeginner;
}

void VeskFeatureToolBar::setLevelSilently(int level)
{
    disconnect(m_pLevelComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &VeskFeatureToolBar::OnUserLeverChanged);
    m_pLevelComboBox->setCurrentIndex(level);
    connect(m_pLevelComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &VeskFeatureToolBar::OnUserLeverChanged);
}

void VeskFeatureToolBar::OnChangedUserLever()
{
    if (!m_pLevelComboBox)
        return;
    const int level = storedUserLevel();
    if (level != m_pLevelComboBox->currentIndex())
        setLevelSilently(level);
}

void VeskFeatureToolBar::RefreshWidgetInfo()
{
    if (!m_pButtonGroup || !m_pImportBtn || !m_pExportBtn || !m_pFileAccessBtn || !m_pSaveBtn
        || !m_pRefreshBtn || !m_pLangueBtn || !m_pLevelLabel || !m_pLevelComboBox)
        return;
    m_pLangueBtn->setToolTip(tr("Language"));
    m_pImportBtn->setToolTip(tr("Import"));
    m_pExportBtn->setToolTip(tr("Export"));
    m_pFileAccessBtn->setToolTip(tr("FileAccess"));
    m_pSaveBtn->setToolTip(tr("User Set Control"));
    m_pRefreshBtn->setToolTip(tr("Refresh"));
    m_pLevelLabel->setText(tr("User Level: "));

    disconnect(m_pLevelComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &VeskFeatureToolBar::OnUserLeverChanged);
    m_pLevelComboBox->clear();
    m_pLevelComboBox->addItem(tr("Guru"));
    m_pLevelComboBox->addItem(tr("Beginner"));
    m_pLevelComboBox->setCurrentIndex(storedUserLevel());
    connect(m_pLevelComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &VeskFeatureToolBar::OnUserLeverChanged);
    fitLevelComboBox();
}

void VeskFeatureToolBar::fitLevelComboBox()
{
    // The skin paints the current text from a little inside the box's left
    // edge up to the arrow: a longer level name (or a wider font) widens the
    // box rather than run under its arrow.
    QComboBox* box = m_pLevelComboBox;
    box->ensurePolished();
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.rect = QRect(0, 0, kComboWidth, box->height());
    option.subControls = QStyle::SC_All;
    const QRect edit
        = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const int arrow = kComboWidth - edit.width();
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = qMax(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    box->setFixedWidth(qMax(kComboWidth, widest + kComboTextInset + arrow));
}

void VeskFeatureToolBar::updateLangeBtn()
{
    QLocalCfg* cfg = QLocalCfg::Instance();
    if (!m_pLangueBtn || !cfg)
        return;
    const QString shown = m_pLangueBtn->cUserData().toString();
    QString langue;
    if (shown.isEmpty())
        langue = cfg->m_strFeatureLangue;
    else
        langue = shown == kLangueEnglish() ? kLangueChinese() : kLangueEnglish();
    cfg->m_strFeatureLangue = langue;
    // The button shows the language a click switches to.
    const QString word = langue == kLangueEnglish() ? QStringLiteral("Cn") : QStringLiteral("En");
    m_pLangueBtn->cSetBackgroundImage(
        QStringLiteral(":/VeskToolBarBtn/icon_%1_normal.png").arg(word), Custom::Normal);
    const QString hover = QStringLiteral(":/VeskToolBarBtn/icon_%1_hover.png").arg(word);
    m_pLangueBtn->cSetBackgroundImage(hover, Custom::Hover);
    m_pLangueBtn->cSetBackgroundImage(hover, Custom::Pressed);
    m_pLangueBtn->cSetUserData(langue);
    m_pLangueBtn->update();
}

void VeskFeatureToolBar::UpdateLangueVisible(long, bool visible)
{
    if (m_pLangueBtn)
        m_pLangueBtn->setVisible(visible);
}

void VeskFeatureToolBar::UpdateToolBarBtn(long cameraId)
{
    if (!m_pImportBtn || !m_pExportBtn || !m_pFileAccessBtn || !m_pSaveBtn || !m_pRefreshBtn || !m_pLangueBtn)
        return;
    const auto setAll = [&](bool importExport, bool fileAccess, bool userSet, bool refresh) {
        m_pImportBtn->setEnabled(importExport);
        m_pExportBtn->setEnabled(importExport);
        m_pFileAccessBtn->setEnabled(fileAccess);
        m_pSaveBtn->setEnabled(userSet);
        m_pRefreshBtn->setEnabled(refresh);
    };
    if (cameraId == -1) {
        setAll(false, false, false, false);
        return;
    }
    QTaskManager* manager = QTaskManager::Instance();
    if (!manager)
        return;
    // Held while the task is looked at: a close on the worker cannot free it.
    const QTaskManager::TaskRef task = manager->GetTaskRefByID(cameraId, false, false);
    const QCameraBasicTask::CameraTaskRef camera = task ? task->_CameraTaskRef() : nullptr;
    if (!camera || camera->GetCameraState() == 0) {
        setAll(false, false, false, false);
        return;
    }
    if (task->_IsGenTLInterface()) {
        bool visible = true;
        IVeskFeaturePanel* panel = COMMONINTERFACE::featurePanel();
        IVeskFeatureTree* tree = panel ? panel->featureTree(cameraId, false) : nullptr;
        if (VeskPropertyTreeItem* item
            = tree ? tree->propertyItemByName(QStringLiteral("UserSetLoad")) : nullptr)
            visible = item->visible();
        const bool isVirtual = task->_IsVirtualGenTLInterface();
        setAll(visible && !isVirtual, visible, true, true);
        return;
    }
    if (camera->GetCameraState() == 2)
        setAll(false, false, true, true);
    else
        setAll(true, true, true, true);
    if (task->_IsCameramReceiveMode()) {
        m_pImportBtn->setEnabled(false);
        m_pExportBtn->setEnabled(false);
        m_pFileAccessBtn->setEnabled(false);
        m_pSaveBtn->setEnabled(false);
    }
    if (task->_GetVirtualType() == 1 || camera->IsTestTempDevice()) {
        m_pImportBtn->setEnabled(false);
        m_pExportBtn->setEnabled(false);
    }
}

void VeskFeatureToolBar::changeEvent(QEvent* event)
{
    CustomToolBar::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}
