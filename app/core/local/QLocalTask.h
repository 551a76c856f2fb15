#pragma once

#include "QFrameBufManager.h"
#include "VeskByteBuffer.h"
#include "VeskPixelType.h"
#include "VeskPoolJob.h"
#include "VeskSaveSide.h"
#include "ZQRenderApi.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class QDataProcessManager;
class QRenderManager;
class QWidget;

// Width, height, pixel format and frame rate read from a raw file's name.
struct VeskRawNameInfo {
    unsigned nWidth = 0;
    unsigned nHeight = 0;
    VeskGvspPixelType nPixelType = VeskPixel::Undefined;
    bool bHasRate = false;
    float fFrameRate = -1.0f;
};

// Shows a file from disk in a camera view as if a camera sent it: one image
// (JPEG, BMP, PNG, TIFF) or a raw file of frames, played at the rate its
// name gives. The shown frames can be saved, captured, recorded and
// exported like a camera's.
class QLocalTask : public QObject, public VeskSaveSide {
    Q_OBJECT
public:
    // Largest width or height a raw file's name may give: sizes are 32-bit
    // everywhere downstream (conversions to three bytes a pixel included).
    static constexpr unsigned kMaxRawSide = 65535;

    // Where the task reaches windows it does not own; start-up installs the
    // program's table. An unset rename dialog counts as rejected and an
    // unset size announcement does nothing; without their hooks the message
    // box and the loading dialog are the skinned ones.
    struct Hooks {
        // The "Edit File Information" dialog over a raw file whose name does
        // not describe it; true with the new path when accepted.
        std::function<bool(const QString& path, QString& newPath)> renameRawFile;
        // The preview learns the frame size.
        std::function<void(long cameraId, unsigned width, unsigned height)> rawVideoSize;
        // An error message box (its heading).
        std::function<void(const QString& text)> errorBox;
        std::function<void(bool show, const QString& text)> loadingDialog;
    };
    static void SetHooks(const Hooks& hooks);

    explicit QLocalTask(long id);
    ~QLocalTask() override;
    QLocalTask(const QLocalTask&) = delete;
    QLocalTask& operator=(const QLocalTask&) = delete;

    // Makes the render manager and the image-library adapter; the
    // constructor calls it. Calling it again keeps what an earlier call made.
    bool Initialize();
    // Ends playback and saving and frees what Initialize made.
    void Release();

    // View wiring.
    void SetDisplayWnd(void* window);
    int SetMainDisplayRect(tagZQRectF* src, tagZQRectF* dst);
    bool AddSubPort(void* window, bool withCallback);
    void DelSubPort();
    void setDisplaycallBack(
        void (*fn)(unsigned char*, unsigned, unsigned, unsigned, unsigned, VeskGvspPixelType, void*),
        void* user);
    bool IsDisplay() const;
    void SetBayerInterpolation(int method);
    void StopRender();
    QRenderManager* RenderManager() const { return m_pRenderManager.get(); }

    // Queries.
    long GetCameraID() const { return m_lCameraId; }
    int GetLocalState() const { return m_nLocalState; }
    int GetCurrentFrames() const { return m_nCurrentFrame; }
    unsigned GetTotalFrames() const { return m_nTotalFrames; }
    float GetActualFrameRate() const { return m_fActualFrameRate; }
    bool IsHaveFrameData() const { return m_bHaveFrame; }
    bool IsEnableSharpness() const { return m_bHaveFrame && m_nPixelType == VeskPixel::Mono8; }
    void GetBufferUsedInfo(_FRAME_BUF_INFO_& info) const
    {
        std::lock_guard lock(m_saveMutex);
        info = m_bufUsedInfo;
    }
    bool IsNoDataSaved() const
    {
        std::lock_guard lock(m_saveMutex);
        return m_bufUsedInfo.nTakenCount == 0;
    }
    static int GetConvertPixelFormat(VeskGvspPixelType type);
    VeskGvspPixelType PixelType() const { return m_nPixelType; }
    unsigned Width() const { return m_nWidth; }
    unsigned Height() const { return m_nHeight; }
    unsigned FrameLength() const { return m_nFrameLength; }
    float FrameRate() const { return m_fFrameRate; }
    QString FilePath() const { return m_strPath; }
    QString FileName() const { return m_strFileName; }
    unsigned FramesRead() const { return m_nFramesRead; }
    bool IsReaderRunning() const { return m_readerJob.isRunning(); }

    // Opening and playback (GUI thread).
    bool ReadLocalFile(const QString& path);
    void ActionLocalPlaying();
    // Blocks until the reader job has ended (tests, closing the view).
    void WaitForReader();

    // Raw names.
    QString GetStringFromRawName(const QString& key) const;
    static QString GetStringFromRawName(const QString& fileName, const QString& key);
    static VeskGvspPixelType GetFilePixelFormat(const QString& name);
    // Reads a raw file's name; false when it does not describe a playable
    // file (missing or bad fields, sizes out of bounds).
    static bool ParseRawName(const QString& fileName, VeskRawNameInfo& out);
    bool GetRawDate();
    bool SetRenameRawFile();

    // Frame hand-over to the render manager.
    bool GetFrameData(unsigned char* dst, unsigned length);
    static void GetLocalFrameDataFunc(unsigned char* dst, unsigned length, bool& gotFrame, void* user);
    static void GetLocalFrameRateFunc(float& fps, void* user);

    // Saving the shown frames (GUI thread).
    int SnapCurrentPicture(const QString& path, int imageType);
    int SnapCurrentRawData(const QString& path);
    int OnLocalFrameSaveAs(const QString& path, int type);
    int RGBExport(const QString& path);

    // RecordInterface (capture and recording flags: the save side).
    QString saveRecordPath() override;
    int StopRecord() override;
    int SetImgSave(bool on) override;
    QString GetSaveCameFileName() override;
    int GetRecordMode() override { return m_nRecordMode; }
    int StartRecord(QString path, int type) override;
    QString GetRawParam(bool withRate) override;
    void SetRecordMode(int mode) { m_nRecordMode = mode; }
    int RecordType() const { return m_nRecordType; }

signals:
    void SigErrorInfo(QString text, int code);
    void SigShowLoadingDlg(bool show);
    void SigFileRename(QString newPath);
    void SigThreadFinished();

public slots:
    void OnErrorInfo(QString text, int code);
    void ShowLoadingDlg(bool show);

private:
    static Hooks& HookTable();
    bool GetImageData();
    void GetRawThreadFunc();
    void SaveImageThreadFunc();
    void StopSaveImage();
    void StatActualFrameRate();
    void ClearRevFrameNum();
    bool IsSaveDiskFull(qint64 need) override;
    void CreateBufFrameManager(unsigned frameLength);
    void SaveImages();
    int SaveOneImage();
    void SaveRecord();
    void DeleteSaveQueue();
    void AnnounceSize();
    int WriteImage(const QString& path, int imageType, const unsigned char* source);
    int WriteRaw(const QString& path, const unsigned char* source);
    template <typename Write> int SnapWith(const QString& path, Write write);

    const long m_lCameraId;
    std::unique_ptr<QRenderManager> m_pRenderManager;
    std::unique_ptr<QDataProcessManager> m_pProcess;
    std::unique_ptr<QFrameBufManager> m_pFrameBufManager; // m_frameMutex

    QString m_strPath;
    QString m_strFileName;
    QString m_strCopyTarget;

    std::atomic<VeskGvspPixelType> m_nPixelType { VeskPixel::Undefined };
    unsigned m_nWidth = 0;
    unsigned m_nHeight = 0;
    unsigned m_nFrameLength = 0;
    // A record of the save queue is the frame followed by its frame number,
    // so that images named by frame number name the frame they hold even
    // when the saver lags behind the reader.
    static constexpr unsigned kFrameNumberBytes = sizeof(quint32);
    unsigned RecordLength() const { return m_nFrameLength + kFrameNumberBytes; }
    float m_fFrameRate = -1.0f;
    int m_nBayerInterpolation = 3;
    int m_nRecordType = 3;
    int m_nRecordMode = 0;

    VeskByteBuffer m_pFrameBuf; // the frame on show (m_frameMutex)
    VeskByteBuffer m_pSaveBuf; // the record being saved (m_saveMutex)

    std::atomic<int> m_nLocalState { 0 };
    std::atomic<bool> m_bPlaying { false };
    std::atomic<bool> m_bStopReader { false };
    std::atomic<bool> m_bStopSaver { false };
    std::atomic<bool> m_bHaveFrame { false };
    std::atomic<bool> m_bFramePending { false };
    std::atomic<bool> m_bNewFrameForSaver { false };
    bool m_bHasWindow = false;

    std::atomic<unsigned> m_nFramesRead { 0 };
    unsigned m_nFramesAtMeasure = 0;
    QElapsedTimer m_measureClock;
    std::atomic<float> m_fActualFrameRate { 0.0f };
    std::atomic<int> m_nCurrentFrame { 0 };
    std::atomic<unsigned> m_nTotalFrames { 0 };
    int m_nOpenCount = 0;
    _FRAME_BUF_INFO_ m_bufUsedInfo;

    VeskPoolJob<void> m_readerJob;
    VeskPoolJob<void> m_saverJob;
    std::mutex m_frameMutex;
    mutable std::mutex m_saveMutex;
};
