#pragma once

#include <skinkit/CustomMainWindow.h>

#include <QString>
#include <QStringList>

class CustomComboBox;
class CustomLabel;
class CustomLineWidget;
class CustomSpinBox;
class QHBoxLayout;
class QVBoxLayout;

// "Edit File Information": asks for the description of a raw file whose
// name does not carry one (image or video, width, height, pixel format and
// a video's frame rate) and turns the answer into the file's new name,
// "<name>_w<W>_h<H>_p<format>[_f<rate>].raw", which the local-file task
// reads back when it plays the file.
//
// One question per dialog: build it, exec() it (1 after OK), then ask
// GetFormatFileName once. GUI thread only.
class QLocalRawCfg : public CustomMainWindow {
    Q_OBJECT
public:
    static constexpr int kMaxSide = 1000000;
    static constexpr int kMaxRate = 500;

    // Throws std::bad_alloc when its controls cannot be made.
    explicit QLocalRawCfg(QWidget* parent);
    ~QLocalRawCfg() override;

    // The new full name of the file at path; the name's own last "." (never
    // one in a folder) ends the part kept, and without one the whole path
    // is kept.
    QString GetFormatFileName(const QString& path);
    // After OK: the suffix; after GetFormatFileName: the new name.
    QString formatName() const { return m_strFormatName; }
    QString fileType() const { return m_strFileType; }

    // The pixel formats in the order of the list.
    static const QStringList& PixelTokens();
    // Formats whose pixel layout pairs columns and rows (Bayer mosaics,
    // YUV 4:2:2 and the packed forms): their sides must be even.
    static bool NeedsEvenSides(const QString& token);

    // The window that asks the question over a raw file; true with the new
    // path when the user accepts. The local-file task's rename hook.
    static bool AskNewRawName(const QString& path, QString& newPath);

    // ---- the controls, for tests and screenshots ----
    CustomComboBox* fileTypeCombo() const { return m_pFileTypeCombo; }
    CustomComboBox* pixelTypeCombo() const { return m_pPixelTypeCombo; }
    CustomSpinBox* frameRateSpin() const { return m_pFrameRateSpin; }
    CustomSpinBox* widthSpin() const { return m_pWidthSpin; }
    CustomSpinBox* heightSpin() const { return m_pHeightSpin; }
    CustomLabel* frameRateLabel() const { return m_pFrameRateLabel; }

public slots:
    void OnFileTypeChanged(int nChecked);
    void onButtonCliked(int nIndex);

private:
    bool InitWidget();
    bool InitCtrls();
    bool InitSignals();
    bool InitLayout();
    void Release();
    CustomLabel* makeFormLabel(const char* text);
    CustomSpinBox* makeSpin(int minimum, int maximum);

    QString m_strFileType = QStringLiteral("image");
    QString m_strFormatName;

    CustomLabel* m_pFileTypeLabel = nullptr;
    CustomLabel* m_pFrameRateLabel = nullptr;
    CustomLabel* m_pWidthLabel = nullptr;
    CustomLabel* m_pHeightLabel = nullptr;
    CustomLabel* m_pPixelTypeLabel = nullptr;
    CustomComboBox* m_pFileTypeCombo = nullptr;
    CustomSpinBox* m_pFrameRateSpin = nullptr;
    CustomSpinBox* m_pWidthSpin = nullptr;
    CustomSpinBox* m_pHeightSpin = nullptr;
    CustomComboBox* m_pPixelTypeCombo = nullptr;
    CustomLineWidget* m_pSeparator = nullptr;
    CustomLabel* m_pIcon = nullptr;
    CustomLabel* m_pHint = nullptr;
    QWidget* m_pCentral = nullptr;
    QVBoxLayout* m_pLabelColumn = nullptr;
    QVBoxLayout* m_pFieldColumn = nullptr;
    QHBoxLayout* m_pColumns = nullptr;
    QHBoxLayout* m_pHintRow = nullptr;
    QVBoxLayout* m_pOuter = nullptr;
};
