#pragma once

#include <scoutlist/LumoDeviceRecords.h>

#include <skinkit/CustomMainWindow.h>

#include <QVector>

class CustomTreeWidget;
class QTreeWidgetItem;

// The modal chooser of the action-command tool's benchmark camera: the
// network cards checked in the tool, each with the GigE cameras reached
// through it. OK takes a camera; on a card it does nothing. GUI thread only.
class VeskCamSelecteWidget : public CustomMainWindow {
    Q_OBJECT
public:
    // Throws std::bad_alloc when the dialog cannot be built.
    explicit VeskCamSelecteWidget(QWidget* parent = nullptr);
    ~VeskCamSelecteWidget() override;

    void InitVectors(const QVector<_LUMO_NETWORK_>& cards, const QVector<_LUMO_STRUCT_DEVICE_INFO_>& devices);
    _LUMO_STRUCT_DEVICE_INFO_ GetBindDevice() const { return m_stChosen; }
    void cOnOKClicked() override;
    void Release();

    CustomTreeWidget* cameraTree() const { return m_pTree; }

private:
    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    void InsertNetworkListItem(const _LUMO_NETWORK_& card);
    QTreeWidgetItem* FindNetwork(const _LUMO_STRUCT_DEVICE_INFO_& device);
    void InsertCameraListItem(const QString& text, const _LUMO_STRUCT_DEVICE_INFO_& device);

    CustomTreeWidget* m_pTree = nullptr;
    QVector<_LUMO_NETWORK_> m_cards;
    QVector<_LUMO_STRUCT_DEVICE_INFO_> m_devices;
    _LUMO_STRUCT_DEVICE_INFO_ m_stChosen {};
};
