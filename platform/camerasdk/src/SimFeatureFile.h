#pragma once

#include <string>
#include <vector>

// The feature file the virtual cameras write and read: text lines, each
// ended by a line feed (a carriage return before it is allowed): blank
// lines and comments ("# ..."), then the line "Model=<model name>", then
// one line "<feature>=<value>" per feature, the feature named as in the
// node map. The text ends at its first zero byte, as a C string does.
//
// Anything else is not such a file: bytes of no text (control characters),
// a line without "=", a feature name that no node map can hold, a feature
// before the model line or a second model line, and a last line without
// its line feed, which is what a file cut short ends with.
namespace SimFeatureFile {

struct Entry {
    std::string name;
    std::string value;
};

struct Content {
    std::string model;
    std::vector<Entry> entries; // in file order
};

// The largest file taken: a feature file is a few kilobytes.
constexpr size_t kMaxSize = 4u << 20;

// True with the content when the bytes are such a file.
bool parse(const std::string& bytes, Content* content);

} // namespace SimFeatureFile
