#pragma once

#include <QString>
#include <QTranslator>

// The built-in skins' resource files of a build, loaded into a test process
// one at a time, so that widgets made afterwards take that skin's style.
namespace SkinFiles {

// The skins a user can choose.
inline const char* const kSkins[] = { "Default", "GrayWhite", "Blue" };

// Registers the skin's resource files (the widget set's, the program's and
// the toolbar pictures) and applies its style sheets; false when a file is
// missing.
bool load(const char* skin);
void unload(const char* skin);

// A skin and a language for the lifetime of the object: the skin loaded, the
// program's language set and, for any language but "ENG", the program's
// Chinese translation installed. ok() is false when a file was missing.
class Scope {
public:
    Scope(const char* skin, const QString& language);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    bool ok() const { return m_ok; }

private:
    const char* m_skin;
    QTranslator m_chinese;
    bool m_ok = false;
    bool m_translated = false;
};

} // namespace SkinFiles
