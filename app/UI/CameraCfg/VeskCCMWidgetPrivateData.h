#pragma once

#include "VeskCCMUpdateThread.h"

#include <QObject>

class QPropertyLineEdit;
class VeskCCMWidget;
class VeskPropertyTreeItem;

// The colour-matrix editor's state and the handlers of its cells and of its
// read job. GUI thread only; what it shares with the read job goes through
// the job's accessors.
class VeskCCMWidgetPrivateData : public QObject {
    Q_OBJECT
public:
    VeskCCMWidgetPrivateData() = default;

    bool m_bCameraMode = false;
    long m_lCameraID = -1;
    VeskCCMWidget* m_pEditor = nullptr;
    VeskPropertyTreeItem* m_pEnableItem = nullptr; // null after the camera left
    VeskPropertyTreeItem* m_pCCMItem = nullptr;
    VeskCCMUpdateThread* m_pThread = nullptr; // child of the editor
    VeskCCMUpdateThread::HolderRef m_holder = std::make_shared<VeskRWCCMValue::Holder>();

    // The cell of entry index (3 · row + column), null when missing.
    QPropertyLineEdit* lineEdit(int index) const;
    // Camera writes must not slip between the read job's selector write and
    // its value read.
    void waitForRead();

public slots:
    void onEditedCCMValue();
    void endUpdate();

private:
    void editCamera(QPropertyLineEdit* edit, int index, float value, const QString& shown);
    void editSoftware(QPropertyLineEdit* edit, int index, float value);
};
