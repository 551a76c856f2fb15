#pragma once

#include <IVeskFeatureNotify.h>

#include <skinkit/CustomTableWidget.h>

#include <QString>

#include <memory>

class QPropertyLineEdit;
class VeskCCMUpdateThread;
class VeskCCMWidgetPrivateData;
class VeskPropertyTreeItem;

// The 3 × 3 colour-correction matrix editor in the value cell of the image-
// processing page's "Custom_CCMValue" row. A camera with its own colour
// transformation keeps the matrix in its nodes (camera mode); for other
// cameras delivering Bayer frames the program applies it while converting
// frames and keeps it per camera in a settings file (software mode). The
// page's "Custom_CCMEnable" row switches it; the editor is a view of that
// row. Reading runs on VeskCCMUpdateThread, the rest on the GUI thread.
class VeskCCMWidget : public CustomTableWidget, public IVeskFeatureNotify {
    Q_OBJECT
public:
    VeskCCMWidget(VeskPropertyTreeItem* item, QWidget* parent = nullptr);
    ~VeskCCMWidget() override;

    // The feature panel's editor hooks.
    static QWidget* create(VeskPropertyTreeItem* item, QWidget* parent);
    static void update(QWidget* editor);

    // Refreshes from the matrix row and starts a read when the camera has a
    // matrix to edit; hides both rows otherwise.
    void updateData();

    // From the enable row's notices (any thread).
    void itemValueChanged(long lCameraID, VeskPropertyTreeItem* pItem, int nType, bool) override;

    // The stored software matrix of serial into matrix[0..8] when it is
    // switched on; returns whether it is.
    static bool getSDKCCMEnable(QString serial, int* matrix);

    // The cell of entry index (3 · row + column), null when missing.
    QPropertyLineEdit* lineEdit(int index) const;
    VeskCCMUpdateThread* updateThread() const;
    bool cameraMode() const;

signals:
    void sigUpdateEditorData(long lCameraID, VeskPropertyTreeItem* pItem, int nType);

public slots:
    void onUpdateEditorData(long lCameraID, VeskPropertyTreeItem* pItem, int nType);

private:
    void setCellsEnabled(bool enabled);

    std::unique_ptr<VeskCCMWidgetPrivateData> d;
};
