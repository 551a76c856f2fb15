#pragma once

#include <skinkit/CustomMainWindow.h>

#include <QString>

class CustomLabel;
class QVBoxLayout;

// The modal About box of Help > "About": the logo, the application name with
// the build architecture, the version with the build date and the camera
// SDK's version, and (except in the unbranded edition) the legal notice of
// the read-only application settings in the skin engine's language. The
// main window builds it on the stack and runs it with exec(). GUI thread only.
class QAboutDlg : public CustomMainWindow {
    Q_OBJECT
public:
    // Throws std::bad_alloc when the box cannot be built.
    explicit QAboutDlg(QWidget* parent);
    ~QAboutDlg() override;

    bool InitWidget();
    void RefreshWidgetInfo();
    void Release();

    static QString GetSoftwareBuildDate();
    // "Apr  1 2024" (the compiler's date form) -> "20240401"; empty unless the
    // text splits at single blanks into three or four parts.
    static QString ConvertDateFormat(const QString& text);
    static QString GetSDKBuildDate();
    static QString GetPCIeVersion();
    static QString GetFileVersion(const QString& path);

    // The notice of the current language, "%1" as the copyright sign; empty
    // in the unbranded edition.
    static QString noticeText();

    CustomLabel* nameLabel() const { return m_pNameLabel; }
    CustomLabel* versionLabel() const { return m_pVersionLabel; }
    CustomLabel* noticeLabel() const { return m_pNoticeLabel; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CustomLabel* m_pLogoLabel = nullptr;
    CustomLabel* m_pNameLabel = nullptr;
    CustomLabel* m_pVersionLabel = nullptr;
    CustomLabel* m_pExtraLabel = nullptr;
    CustomLabel* m_pNoticeLabel = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
};
