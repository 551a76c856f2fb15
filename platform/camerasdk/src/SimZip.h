#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds a zip archive in memory holding one deflated file: the form in
// which a camera keeps its feature dictionary.
class SimZip {
public:
    static std::vector<uint8_t> singleEntry(
        const std::string& entryName, const std::vector<uint8_t>& content);
};
