#pragma once

#include <QString>

#include <mutex>

class QSettings;

// A camera's software colour matrix as kept in "CCMList/CCMList_<serial>.ini"
// under the user-data folder: "Common/CCMEnable" and "Common/CCMValue0" to
// "Common/CCMValue8", each entry times 1024. Keys are written only on user
// changes, so a new file is empty and reads as the identity matrix, off.
class VeskRWCCMValue {
public:
    static constexpr int kEntries = 9;
    static constexpr int kUnity = 1024;

    // The settings object of one editor, shared by its read job and the GUI
    // thread. mutex guards settings and, for the editor's read job, the
    // matrices and enable state it hands over (VeskCCMUpdateThread).
    struct Holder {
        Holder() = default;
        ~Holder();
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        std::mutex mutex;
        QSettings* settings = nullptr; // owned; null until opened
    };

    // Opens the file of serial into *holder when *holder is null, creating
    // the folder and an empty file when missing; *holder stays null when the
    // file cannot be created. The caller holds the lock guarding *holder.
    static void createSetting(QSettings** holder, const QString& serial);
    // The file of a serial: the serial is one path part, whatever the device
    // calls itself.
    static QString filePath(const QString& serial);
    static QString folderPath();
    static QString valueKey(int index);
    static QString enableKey();

    // The entries and enable state stored, each key's default where a key
    // is missing or holds no number.
    static void readMatrix(QSettings& settings, int* matrix);
    static bool readEnable(QSettings& settings);
    // The identity matrix times 1024.
    static void identity(int* matrix);
    // value × 1024 to the nearest integer, an exact half upwards.
    static int storedOf(double value);
};
