#pragma once

#include <map>
#include <string>

// The renderer's nine text parameters, kept as given. Used values are
// parsed where they are read, so that a stored text reads back unchanged.
class RenderParams {
public:
    RenderParams();

    static bool isKnown(const std::string& key);
    // 0, or the Q9T_ERR_* status for an unknown key or an over-long value.
    int set(const std::string& key, const std::string& value);
    // Copies the value with its terminator into out (Q9T_PARAM_TEXT_MAX bytes).
    int get(const std::string& key, char* out) const;
    // The value as a number; text that is not one counts as 0.
    double number(const std::string& key) const;

private:
    std::map<std::string, std::string> m_values;
};
