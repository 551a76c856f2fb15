#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

// What the renderers were asked to do, for tests: per-function counts and
// the last calls with their status. One process-wide instance; m_mutex
// guards everything.
class CallLog {
public:
    static CallLog& instance();

    void record(const char* function, const std::string& arguments, int status);
    void reset();
    uint64_t count(const std::string& function) const;
    uint32_t size() const;
    bool entry(uint32_t index, std::string* out) const;

private:
    static constexpr size_t kKept = 256;
    mutable std::mutex m_mutex;
    std::map<std::string, uint64_t> m_counts;
    uint64_t m_total = 0;
    std::deque<std::string> m_entries;
};
