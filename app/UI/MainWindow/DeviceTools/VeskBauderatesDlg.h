#pragma once

#include <grabwire/GrabwireTypes.h>
#include <skinkit/CustomMainWindow.h>

#include <QMap>
#include <QString>

#include <memory>

class CustomComboBox;
class CustomLabel;
class Grabwire;

// The serial baud rates (single bits of the SDK's rate mask) whose bits are
// all in supported, by bit, with their texts ("9600" ... "921600",
// "AUTOMAX"); bits the table does not name are left out.
QMap<unsigned int, QString> getBauderatesMap(unsigned int supported);

// "Baud Rate Settings" of one Camera Link camera: the rates it supports with
// the current one selected, OK setting the chosen one. An open camera is
// reached through its task; a closed one through the dialog's own
// camera-control object, which makes an SDK handle without opening the
// camera and lives as long as the dialog. Built, run and destroyed on the
// GUI thread by the central window.
class VeskBauderatesDlg : public CustomMainWindow {
    Q_OBJECT
public:
    VeskBauderatesDlg(long cameraId, _LUMO_DEVICE_INFO_EX_* info, QWidget* parent = nullptr);
    ~VeskBauderatesDlg() override;

    void cOnOKClicked() override;

    // For tests and screenshots.
    CustomComboBox* rateBox() const { return m_pComboBox; }
    unsigned currentRate() const { return m_nCurrent; }
    bool hasOwnCamera() const { return m_pCamera != nullptr; }

private:
    void initUI();
    void initData();
    void warnFailed(unsigned code);

    std::unique_ptr<Grabwire> m_pCamera;
    _LUMO_DEVICE_INFO_EX_ m_stDevice;
    long m_lCameraId;
    unsigned m_nCurrent = 0xFFFFFFFFu;
    CustomLabel* m_pLabel = nullptr;
    CustomComboBox* m_pComboBox = nullptr;
    QMap<unsigned int, QString> m_rates;
};
