#pragma once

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

} // namespace SkinFiles
