#pragma once

#include "VeskCommonTypes.h"

#include <skinkit/CustomMainWindow.h>

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class CustomLineWidget;
class CustomMenu;
class CustomPushButton;
class QAction;
class QActionGroup;
class QButtonGroup;
class QTranslator;
class QVBoxLayout;
class QVeskCentralWindow;
class VeskGlobalShortCut;

// The program's single top-level window: a frameless skinned window whose
// title bar carries the menus and the top toolbar, and whose client area is
// the central window. It owns the global hot keys and turns them, the menu
// entries and the toolbar buttons into commands of the central window's
// dispatcher; it switches languages and skins, runs the settings dialog and
// the separate utility programs, opens and saves project files with their
// recent-file list, reads the command line, and asks before the program
// closes. GUI thread only.
class QVeskMainWindow : public CustomMainWindow {
    Q_OBJECT
public:
    explicit QVeskMainWindow(QWidget* parent = nullptr);
    ~QVeskMainWindow() override;

    // Builds everything; false when a part could not be built (a missing
    // translation file included), and the program then ends.
    bool InitWidget();
    Q_INVOKABLE void DoFullScreen(bool full);
    bool IsGDIRender() const;
    QString GetShortCutString(_SHORTCUT_KEY_EVENT_ action) const;
    QPoint getMultiFrameEditorPosition() const;

    // Menus and toolbar.
    QAction* GetAction(long id) const;
    Q_INVOKABLE void UpdateMenuActions();
    void UpdateOperateFileActionState();
    Q_INVOKABLE void SetFileOpenLocalActionEnable(bool enable);
    void UpdateMenuActionsCheckable(int id);
    void LoadSettingFromFile();
    void SaveSettingToFile();
    void RefreshWidgetInfo();
    void OnActionDisplayRate(int rate);
    void OnActionAboutVesk();

    // Languages, skins, the settings dialog and the utilities.
    bool InitLanguageVersion();
    void OnActionLangEng();
    void OnActionLangCh();
    void OnActionSkin(int id);
    void OnActionOptions(int tab);
    void OnShortCutKeyChanged();
    void NotifyProcessChgLangue();
    void NotifyProcessChgEncodingType();
    static bool IsToolProcessing(const QString& key);

    // Project files, recent files and the command line.
    void SetMainFunctionInput(int argc, char** argv);
    void WaitForEnumDeviceOnce();
    void OnActionFileOpen();
    bool OpenProjectFile(QString path);
    bool DoubleClickProjectFile(const QString& path);
    void OpenRecentFile(const QString& path);
    void AskSaveBeforOpenFile();
    void OnActionFileSave();
    void SaveProjectFile();
    void OnActionFileSaveAs();
    void ShowSaveDoneTip(const QString& path);
    void AddOpenRecentFileAction(const QString& path, bool append);
    void RemoveRecentFileAction(const QString& path);
    void SetCurOpenRecentFileChecked(const QString& path);
    void SaveRecentFileIntoLocal();
    void LoadRecentFileFromLocal();

    // The window rectangle InitWidget sets for a screen whose available
    // area has this size.
    static QRect initialGeometry(const QSize& available);
    // The translation files, in the order of the five translators.
    static QStringList translationFiles();

    QVeskCentralWindow* centralWindow() const { return m_pCentralWindow; }
    QStringList recentFiles() const { return m_lstRecentFile; }
    CustomMenu* recentMenu() const { return m_pRecentMenu; }
    QActionGroup* actionGroup() const { return m_pActionGroup; }
    QButtonGroup* toolButtonGroup() const { return m_pToolBtnGroup; }
    int displayRate() const { return m_nDisplayRate; }
    bool hotKeysRegistered() const;
    int installedTranslatorCount() const;

signals:
    void SigToolBarClicked(int nIndex, long lCameraID);
    void SigOpenLocal();

public slots:
    void OnMenuActionTriggered(QAction* pAction);
    void OnSigToolBarBtnClicked(int id);
    void OnShortCutActivated(int nShortCutType);
    void OnUpdateShortCutTips();
    void OnApplicationStateChange(Qt::ApplicationState state);
    void OnDesktopResolutionChange();
    void OnActionFileRecent(QAction* action);

protected:
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool InitCtrl();
    bool InitMenu();
    bool InitToolBar();
    bool InitLayout();
    bool InitSignals();
    void Release();
    QAction* addAction(CustomMenu* menu, const QString& text, int id, const char* objectName);
    CustomPushButton* addToolButton(const char* objectName, const char* image, int id);
    bool installTranslators();
    void removeTranslators();
    QString projectFilter() const;
    // The folder that stands for "/opt" (TARVO_DATA_ROOT when set).
    static QString installRoot();
    // Opens a document or folder of the installation with the desktop's
    // handler; one that is missing or that the handler refuses is reported.
    void openInstalled(const QString& path, bool folder);
    // Shows the message of a program or document that cannot be started,
    // and logs it.
    void reportNotStarted(const QString& message);

    CustomMenu* m_pFileMenu = nullptr;
    CustomMenu* m_pRecentMenu = nullptr;
    CustomMenu* m_pViewMenu = nullptr;
    CustomMenu* m_pDisplayMenu = nullptr;
    CustomMenu* m_pSettingMenu = nullptr;
    CustomMenu* m_pToolMenu = nullptr;
    CustomMenu* m_pLangMenu = nullptr;
    CustomMenu* m_pHelpMenu = nullptr;
    CustomMenu* m_pSkinMenu = nullptr;
    QActionGroup* m_pActionGroup = nullptr;
    CustomPushButton* m_pFileBtn = nullptr;
    CustomPushButton* m_pViewBtn = nullptr;
    CustomPushButton* m_pSettingBtn = nullptr;
    CustomPushButton* m_pToolBtn = nullptr;
    CustomPushButton* m_pHelpBtn = nullptr;
    CustomPushButton* m_pSkinBtn = nullptr;
    // Menu actions by their identifier (the recent files excepted).
    QMap<int, QAction*> m_mapActions;
    QButtonGroup* m_pToolBtnGroup = nullptr;
    QMap<int, CustomPushButton*> m_mapToolButtons;
    CustomLineWidget* m_pSeparator1 = nullptr;
    CustomLineWidget* m_pSeparator2 = nullptr;
    QVeskCentralWindow* m_pCentralWindow = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    QStringList m_lstRecentFile;
    QMap<QString, QAction*> m_mapRecentFileAction;
    int m_nRenderEngine = 1;
    int m_nDisplayRate = 30;
    int m_nZQMode = 0;
    bool m_bZQVMode = false;
    QTranslator* m_pTranslators[5] = {};
    bool m_bTranslatorInstalled[5] = {};
    VeskGlobalShortCut* m_pGlobalShortCut = nullptr;
    bool m_bHotKeysRegistered = false;

    static bool s_bMaximizedBeforeFullScreen;
};
