#pragma once

#include <VeskCommonTypes.h>

#include <skinkit/CustomWidget.h>

#include <QMap>

#include <functional>

class CustomLabel;
class CustomLineEdit;
class CustomPushButton;

// The Settings dialog's "Shortcut" page: the ten global shortcuts, each
// bound by pressing the combination while its field has the focus. A
// captured pair goes into the settings at once (memory only); unsupported
// and conflicting combinations are marked under their field, Restore
// Defaults brings the factory pairs back, and a cancelled dialog puts back
// the pairs that were in force when the page was built.
class QShortcutKeyCfg : public CustomWidget {
    Q_OBJECT
public:
    explicit QShortcutKeyCfg(QWidget* parent = nullptr);
    ~QShortcutKeyCfg() override;

    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitEngLayout();
    bool InitChLayout();
    bool InitSignals();
    void Initialize();
    bool check();
    void SaveCfgInfo();
    void Release();
    void rollback();

    bool IsShortCutConfilict(QString text, CustomLineEdit* field);
    bool IsShortCutConfilict(_SHORTCUT_KEY_EVENT_ action, QString text);
    void UpdateOtherKeyEdit(_SHORTCUT_KEY_EVENT_ action);

    // Actions 1 to 10, in the page's order.
    CustomLineEdit* field(int action) const;
    CustomLabel* warning(int action) const;
    CustomPushButton* restoreButton() const { return m_pRestore; }
    // Whether an action's warning is raised: kept by the page, so that it
    // holds while the page is not on screen.
    bool isWarned(int action) const;

    // The box that refuses OK; tests answer it.
    using WarningRunner = std::function<void(QWidget* parent, const QString& text)>;
    static void setWarningRunner(WarningRunner runner);

public slots:
    void OnDefaultSettingBtn();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool layOut(bool english);
    bool allFields() const;
    void setWarned(int action, bool warned);

    QMap<int, int> m_savedKeys;
    QMap<int, int> m_savedModifiers;
    CustomLabel* m_pNames[10] = {};
    CustomLineEdit* m_pFields[10] = {};
    CustomLabel* m_pWarnings[10] = {};
    bool m_bWarned[10] = {};
    CustomLabel* m_pHint = nullptr;
    CustomPushButton* m_pRestore = nullptr;
};
