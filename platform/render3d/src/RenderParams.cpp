/*
 * Keeps the parameters as text in a map seeded from one table of defaults, which also decides the
 * keys set() accepts. Because keys are never added or removed later, get() and number() find a
 * key's default until set() replaces it.
 */
#include "RenderParams.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Beamcast.h"

namespace {

const char* const kDefaults[][2] = {
    { "Rate", "2" },
    { "UserMaxZ", "0" },
    { "UserMinZ", "0" },
    { "ColorRangeType", "0" },
    { "ExpanRatio", "20" },
    { "NoisePercent_Up", "0.0005" },
    { "NoisePercent_Down", "0.01" },
    { "LineNum", "1000" },
    { "IsSaveImage", "0" },
};

} // namespace

RenderParams::RenderParams()
{
    for (const auto& kv : kDefaults)
        m_values[kv[0]] = kv[1];
}

bool RenderParams::isKnown(const std::string& key)
{
    for (const auto& kv : kDefaults)
        if (key == kv[0])
            return true;
    return false;
}

int RenderParams::set(const std::string& key, const std::string& value)
{
    if (!isKnown(key))
        return Q9T_ERR_UNKNOWN_KEY;
    // The limit counts the terminator, so a text of exactly Q9T_PARAM_TEXT_MAX characters is
    // refused and the stored value stays.
    if (value.size() >= Q9T_PARAM_TEXT_MAX)
        return Q9T_ERR_VALUE_TOO_LONG;
    m_values[key] = value;
    return Q9T_OK;
}

int RenderParams::get(const std::string& key, char* out) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return Q9T_ERR_UNKNOWN_KEY;
    // set() keeps every value below Q9T_PARAM_TEXT_MAX bytes.
    std::memcpy(out, it->second.c_str(), it->second.size() + 1);
    return Q9T_OK;
}

double RenderParams::number(const std::string& key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return 0;
    const char* text = it->second.c_str();
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // strtod stops at the first character it cannot use, so "20x" counts as 20, while "abc" and
    // "inf" count as 0.
    if (end == text || !std::isfinite(v))
        return 0;
    return v;
}
