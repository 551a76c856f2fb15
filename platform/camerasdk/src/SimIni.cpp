/*
 * Reads INI text into an ordered list of sections, each an ordered list of key and value strings.
 * Loading reads the whole file, remembers its folder and hands the text to the parser, which
 * replaces earlier sections. Values stay text until a typed getter converts them, and where names
 * or keys repeat, lookups return the first match.
 */
#include "SimIni.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string SimIni::trim(const std::string& text)
{
    size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = text.find_last_not_of(" \t\r\n");
    return text.substr(b, e - b + 1);
}

std::vector<std::string> SimIni::split(const std::string& text, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == sep) {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Blank text gives an empty list, but once a separator was seen the last piece counts even
    // when empty: "a," gives "a" and "".
    if (!trim(cur).empty() || !out.empty())
        out.push_back(trim(cur));
    return out;
}

long long SimIni::parseInteger(const std::string& text, long long fallback)
{
    std::string t = trim(text);
    if (t.empty())
        return fallback;
    char* end = nullptr;
    // Base 0 takes the base from the prefix: "0x10" is 16 and "010" is 8. Text after the number is
    // ignored.
    long long v = std::strtoll(t.c_str(), &end, 0);
    if (end == t.c_str()) {
        unsigned long long u = std::strtoull(t.c_str(), &end, 0);
        if (end == t.c_str())
            return fallback;
        return (long long)u;
    }
    if (v == LLONG_MAX) // beyond the signed range: read unsigned
        return (long long)std::strtoull(t.c_str(), nullptr, 0);
    return v;
}

unsigned SimIni::parseIp(const std::string& text)
{
    std::vector<std::string> parts = split(text, '.');
    if (parts.size() != 4)
        return 0;
    unsigned v = 0;
    for (const std::string& p : parts) {
        long long o = parseInteger(p, -1);
        if (o < 0 || o > 255)
            return 0;
        v = (v << 8) | unsigned(o);
    }
    return v;
}

bool SimIni::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream ss;
    ss << in.rdbuf();
    size_t slash = path.find_last_of('/');
    m_folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return parse(ss.str());
}

bool SimIni::parse(const std::string& text)
{
    m_sections.clear();
    std::istringstream in(text);
    std::string line;
    Section* cur = nullptr;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            if (close == std::string::npos)
                return false;
            m_sections.push_back(Section { trim(t.substr(1, close - 1)), {} });
            // Taken anew after each push_back, since growing the vector moves the sections and
            // leaves older pointers dangling.
            cur = &m_sections.back();
            continue;
        }
        size_t eq = t.find('=');
        if (eq == std::string::npos || !cur)
            continue;
        // Splitting at the first '=' lets a value contain further ones. Entries before the first
        // section header were skipped above.
        cur->entries.emplace_back(trim(t.substr(0, eq)), trim(t.substr(eq + 1)));
    }
    return true;
}

const SimIni::Section* SimIni::section(const std::string& name) const
{
    for (const Section& s : m_sections)
        if (s.name == name)
            return &s;
    return nullptr;
}

std::string SimIni::Section::value(const std::string& key, const std::string& fallback) const
{
    for (const auto& e : entries)
        if (e.first == key)
            return e.second;
    return fallback;
}

bool SimIni::Section::has(const std::string& key) const
{
    for (const auto& e : entries)
        if (e.first == key)
            return true;
    return false;
}

long long SimIni::Section::integer(const std::string& key, long long fallback) const
{
    return has(key) ? parseInteger(value(key), fallback) : fallback;
}

double SimIni::Section::real(const std::string& key, double fallback) const
{
    if (!has(key))
        return fallback;
    char* end = nullptr;
    std::string v = value(key);
    double d = std::strtod(v.c_str(), &end);
    // No characters consumed means no number, so the fallback applies; "1.5x" still reads as 1.5.
    return end == v.c_str() ? fallback : d;
}
