#pragma once

#include <skinkit/CustomMenu.h>

#include <QMap>
#include <QString>
#include <QStringList>

class QAction;
class CDefaultCtiSelWidget;
class CInterWidgetMenu;

// The producer menu of the device tree's GenTL group: the product's own
// producers in the "Default Load" submenu, and producer files the user
// imports while the program runs (never stored). Emits SigCtiChanged
// whenever the choice may have changed; the tree then reads GetCtiStates.
class VeskGenTLMenu : public CustomMenu {
    Q_OBJECT
public:
    explicit VeskGenTLMenu(QWidget* parent = nullptr);
    ~VeskGenTLMenu() override;

    void UpdateText();
    // Producer path to state: 0 off, 1 on, 2 on through the virtual port,
    // 3 imported.
    void GetCtiStates(QMap<QString, int>& out) const;
    void Delete3rdCti(const QString& path);
    void SetEnableVirtualPort(bool enable);

    CInterWidgetMenu* defaultMenu() const { return m_pDefaultMenu; }
    QAction* importAction() const { return m_pImportAction; }
    CDefaultCtiSelWidget* defaultList() const { return m_pDefaultList; }
    QStringList importedPaths() const { return m_listImported; }

signals:
    void SigCtiChanged();

public slots:
    void OnAddCtiFile();

protected:
    void changeEvent(QEvent* event) override;

private:
    CInterWidgetMenu* m_pDefaultMenu = nullptr;
    QAction* m_pImportAction = nullptr;
    CDefaultCtiSelWidget* m_pDefaultList = nullptr;
    QStringList m_listImported;
};
