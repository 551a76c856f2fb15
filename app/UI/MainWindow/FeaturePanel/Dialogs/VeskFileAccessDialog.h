#pragma once

#include <IVeskListen.h>

#include <skinkit/CustomMainWindow.h>

#include <QString>

#include <functional>
#include <memory>

class CTreeEnumationItemValue;
class CustomComboBox;
class QTimer;
class VeskFileAccessThread;
class VeskProgressDialog;

// "File Access": the device files of a camera (the entries of its
// "FileSelector") copied out of the camera into a local .ubq file (Export)
// or written into it from one (Import). The transfer runs on the dialog's
// VeskFileAccessThread while the progress window, polled every 200 ms from
// the camera task, runs modally over the dialog; a result box ends it.
//
// The worker writes the text form (.txt beside the .ubq) after an export
// and rebuilds the .ubq from it before an import, so that the user edits
// device files as text; an import whose text is older than the .ubq says
// which text it was built from.
//
// GUI thread only; the worker's end signal arrives queued. Listener event 3
// (a camera's feature tree goes) stops the progress of this camera only and
// closes the dialog.
class VeskFileAccessDialog : public CustomMainWindow, public IVeskListen {
    Q_OBJECT
public:
    // How the dialog asks for files; the defaults are the program's file
    // dialogs. Tests answer them.
    struct FileChooser {
        std::function<QString(QWidget* parent, const QString& caption, const QString& filter)> openFile;
        std::function<QString(QWidget* parent, const QString& caption, const QString& fileName,
            const QString& filter, const QString& defaultSuffix)>
            saveFile;
    };
    static void setFileChooser(const FileChooser& chooser);

    VeskFileAccessDialog(long cameraId, QWidget* parent = nullptr);
    ~VeskFileAccessDialog() override;

    // Builds the dialog for the camera and runs it modally; false, showing
    // nothing, when the camera offers no device file.
    static bool runForCamera(long cameraId, QWidget* parent);

    bool IsSupport() const { return m_bSupport; }
    bool initComboInfo();
    void notify(int event, void* data) override;

    void onImport();
    void onExport();
    void beginProgress(bool isImport);

    CustomComboBox* fileList() const { return m_pFileCombo; }
    VeskProgressDialog* progressDialog() const { return m_pProgressDlg; }
    QTimer* progressTimer() const { return m_pTimer; }
    QString localPath() const { return m_strLocalPath; }
    // The entry's name as the camera knows it, for the list's current text.
    QString deviceFileName() const;
    // The name Export proposes.
    QString defaultExportName() const;

public slots:
    void onButtonCliked(int nIndex);
    void updateProgress();
    void onEndThread(int nThreadType, bool bResult, QString strError);

private slots:
    void updateButtons();

private:
    void initUI();
    CTreeEnumationItemValue* fileSelectorValue() const;
    void startTransfer(int type);

    long m_lCameraID;
    bool m_bSupport = true;
    CustomComboBox* m_pFileCombo = nullptr;
    std::unique_ptr<VeskFileAccessThread> m_pThread;
    QTimer* m_pTimer = nullptr;
    QString m_strLocalPath;
    // An import's text form that was older than its .ubq: named in the
    // result.
    QString m_strStaleText;
    bool m_bCameraGone = false;
    VeskProgressDialog* m_pProgressDlg = nullptr;
};
