#pragma once

#include <scoutlist/LumoDeviceRecords.h>
#include <skinkit/CustomMainWindow.h>

#include <QString>

#include <memory>

class CustomFolderSelectWidget;
class CustomLabel;
class CustomPushButton;
class VeskFirmwareUpdateProgressDialog;
class VeskFirmwareUpdateThread;

// The "Firmware Update" dialog of one camera or one GenTL interface: the
// user picks a ".dav" or ".bin" file and starts the upload, which runs on the
// dialog's VeskFirmwareUpdateThread while the dialog hides behind the modal
// progress dialog; a message box tells the result, then a failure brings the
// dialog back and a success closes it. GUI thread only; the worker's signals arrive queued. The
// destructor waits for a running upload to end.
class VeskFirmwareUpdateWidget : public CustomMainWindow {
    Q_OBJECT
public:
    // Throws std::bad_alloc when its controls cannot be built.
    explicit VeskFirmwareUpdateWidget(QWidget* parent = nullptr);
    ~VeskFirmwareUpdateWidget() override;

    // Camera mode.
    void SetDeviceInfo(const _LUMO_STRUCT_DEVICE_INFO_& info);
    // Interface mode.
    void SetGentlInterfaceInfo(const _LUMO_GENTL_IF_INFO_& info);
    bool isInterfaceMode() const { return m_bInterfaceMode; }

    // For tests and pictures.
    CustomFolderSelectWidget* fileEdit() const { return m_pFileEdit; }
    CustomPushButton* updateButton() const { return m_pUpdateButton; }
    CustomLabel* fileLabel() const { return m_pFileLabel; }
    CustomLabel* warningLabel() const { return m_pWarningLabel; }
    VeskFirmwareUpdateThread* worker() const { return m_pWorker.get(); }
    // Null until the first update.
    VeskFirmwareUpdateProgressDialog* progressDialog() const { return m_pProgressDlg; }

public slots:
    void OnFileSelectBtn();
    void OnBtnUpdate();
    void OnEndThread();
    void OnShowMsg(QString strContent, QString strDetail, bool bFailed);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    void Release();
    void setControlsEnabled(bool enabled);
    QString warningText() const;

    CustomLabel* m_pFileLabel = nullptr;
    CustomFolderSelectWidget* m_pFileEdit = nullptr;
    CustomPushButton* m_pUpdateButton = nullptr;
    CustomLabel* m_pWarningLabel = nullptr;
    std::unique_ptr<VeskFirmwareUpdateThread> m_pWorker;
    VeskFirmwareUpdateProgressDialog* m_pProgressDlg = nullptr;
    _LUMO_STRUCT_DEVICE_INFO_ m_stDeviceInfo;
    _LUMO_GENTL_IF_INFO_ m_stInterfaceInfo;
    bool m_bInterfaceMode = false;
};
