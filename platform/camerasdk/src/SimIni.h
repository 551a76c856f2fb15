#pragma once

#include <map>
#include <string>
#include <vector>

// Small INI reader for the virtual-device configuration and the GenTL
// producer description files. Sections keep file order; keys are
// case-sensitive; ';' and '#' start comment lines.
class SimIni {
public:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string value(const std::string& key, const std::string& fallback = std::string()) const;
        long long integer(const std::string& key, long long fallback = 0) const;
        double real(const std::string& key, double fallback = 0.0) const;
        bool has(const std::string& key) const;
    };

    bool load(const std::string& path);
    bool parse(const std::string& text);
    const std::vector<Section>& sections() const { return m_sections; }
    const Section* section(const std::string& name) const;
    // Folder of the loaded file, for relative names inside it.
    const std::string& folder() const { return m_folder; }

    static long long parseInteger(const std::string& text, long long fallback = 0);
    static unsigned parseIp(const std::string& text);
    static std::string trim(const std::string& text);
    static std::vector<std::string> split(const std::string& text, char sep);

private:
    std::vector<Section> m_sections;
    std::string m_folder;
};
