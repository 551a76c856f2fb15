#pragma once

#include <skinkit/CustomWidget.h>

#include <QMap>
#include <QString>

class CCtiItemWidget;

// The list of the product's own producers inside the producer menu: one row
// per "*.cti" file of the producer folder, with the choice kept in
// CtiConfig.ini. The folder and the file are read once, at construction;
// the choice is written back whenever the list is hidden (the menu closed).
class CDefaultCtiSelWidget : public CustomWidget {
    Q_OBJECT
public:
    explicit CDefaultCtiSelWidget(QWidget* parent = nullptr);
    ~CDefaultCtiSelWidget() override;

    void InitData();
    // File name to state (0 off, 1 on, 2 on through the virtual port), as
    // last built or written.
    QMap<QString, int> GetCtiStates() const { return m_mapStates; }
    // The producer folder: "/opt/Tarvo/lib/64/", below TARVO_DATA_ROOT
    // instead of "/opt" when that is set.
    static QString GetCtiDir();
    // CtiConfig.ini in the program-data folder.
    static QString configFilePath();
    void SetEnableVirtualPort(bool enable);

    QMap<QString, CCtiItemWidget*> items() const { return m_mapItems; }

signals:
    void SigCtiChanged();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QMap<QString, int> m_mapStates;
    QMap<QString, CCtiItemWidget*> m_mapItems;
};
