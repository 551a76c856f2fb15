#pragma once

#include "VeskRWCCMValue.h"

#include <QThread>

#include <atomic>
#include <memory>

// Reads a camera's colour matrix and its enable state for the matrix editor:
// in camera mode from the nodes "ColorTransformationValueSelector" and
// "ColorTransformationValue" with "ColorTransformationEnable" and
// "CCMEnable"; in software mode from the camera's CCM settings file. Each
// start runs one read and ends; the editor shows the result on `finished`.
//
// Threads: the object lives on the GUI thread, run() on the worker. The
// matrices and the enable state are written by the job and by the GUI on
// user changes, both under the settings holder's mutex, which also guards
// the settings object; the mutex is never held across a camera call. A job
// holds the registry's reference to the camera for its whole length, so the
// GUI may close the camera meanwhile. The destructor stops a running job
// before its next node access and waits for it.
class VeskCCMUpdateThread : public QThread {
    Q_OBJECT
public:
    using HolderRef = std::shared_ptr<VeskRWCCMValue::Holder>;

    VeskCCMUpdateThread(bool cameraMode, long cameraId, HolderRef holder, QObject* parent = nullptr);
    ~VeskCCMUpdateThread() override;

    void setCameraMode(bool cameraMode) { m_bCameraMode = cameraMode; }
    bool cameraMode() const { return m_bCameraMode.load(); }
    long cameraID() const { return m_lCameraID; }
    const HolderRef& holder() const { return m_holder; }

    // Copies taken under the holder's mutex.
    void cameraMatrix(float* out) const;
    void softwareMatrix(int* out) const;
    bool enableState() const;
    // The user's changes, so that a read ending later shows them too.
    void setEnableState(bool enable);
    void setCameraEntry(int index, float value);
    // Software mode: the entry, and the enable state, kept here and in the
    // settings file when it is open, in one step so that a read cannot come
    // between; the whole matrix is copied into out.
    void storeSoftwareEntry(int index, int stored, int* out);
    void storeSoftwareEnable(bool enable, int* out);

protected:
    void run() override;

private:
    void readCamera();
    void readFile();

    std::atomic<bool> m_bStop { false };
    std::atomic<bool> m_bCameraMode { false };
    const long m_lCameraID;
    HolderRef m_holder;
    // Under m_holder->mutex.
    bool m_bEnable = false;
    float m_fCameraMatrix[VeskRWCCMValue::kEntries] = {};
    int m_nSoftwareMatrix[VeskRWCCMValue::kEntries] = {};
};
