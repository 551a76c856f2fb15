/*
 * Checks the text of a feature file and splits it into a model name and name/value pairs. The
 * parser goes line by line, tests each line with the two helpers and collects into a local result.
 * The caller's content is written only once the whole text has passed, so a false return leaves it
 * untouched.
 */
#include "SimFeatureFile.h"

#include <cstring>

namespace SimFeatureFile {

namespace {

// A GenICam node name: a letter or underscore, then letters, digits and
// underscores.
bool isNodeName(const std::string& name)
{
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // A digit passes only after the first character: Gain2 is a name, 2Gain is not.
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

// Text of a line: tabs aside, no control characters.
bool isText(const std::string& line)
{
    for (const char ch : line) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t') || c == 0x7f)
            return false;
    }
    return true;
}

} // namespace

bool parse(const std::string& bytes, Content* content)
{
    const size_t nul = bytes.find('\0');
    const std::string text = nul == std::string::npos ? bytes : bytes.substr(0, nul);
    // The required last line feed also means that the search for a line's end below cannot fail.
    if (text.empty() || text.size() > kMaxSize || text.back() != '\n')
        return false;
    Content read;
    bool haveModel = false;
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t end = text.find('\n', begin);
        std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!isText(line))
            return false;
        if (line.empty() || line[0] == '#')
            continue;
        // Split at the first sign only: A=b=c gives the value b=c.
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            return false;
        std::string name = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (name == "Model") {
            if (haveModel)
                return false;
            haveModel = true;
            read.model = std::move(value);
            continue;
        }
        if (!haveModel || !isNodeName(name))
            return false;
        read.entries.push_back(Entry { std::move(name), std::move(value) });
    }
    if (!haveModel)
        return false;
    *content = std::move(read);
    return true;
}

} // namespace SimFeatureFile
