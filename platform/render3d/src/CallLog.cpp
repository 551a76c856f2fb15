/*
 * Keeps call counts per function name and the text of the latest calls in one process-wide object,
 * with every access to them under one mutex.
 */
#include "CallLog.h"

#include <cstdio>

CallLog& CallLog::instance()
{
    static CallLog log;
    return log;
}

void CallLog::record(const char* function, const std::string& arguments, int status)
{
    char tail[24];
    // The cast prints an error status as its bit pattern, such as 0x80090001, not as a negative
    // number.
    std::snprintf(tail, sizeof tail, " -> 0x%X", unsigned(status));
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_counts[function];
    ++m_total;
    m_entries.push_back(std::string(function) + " " + arguments + tail);
    // Only the text is dropped here; the counts go on covering older calls.
    if (m_entries.size() > kKept)
        m_entries.pop_front();
}

void CallLog::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_counts.clear();
    m_total = 0;
    m_entries.clear();
}

uint64_t CallLog::count(const std::string& function) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (function == "*")
        return m_total;
    auto it = m_counts.find(function);
    return it == m_counts.end() ? 0 : it->second;
}

uint32_t CallLog::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return uint32_t(m_entries.size());
}

bool CallLog::entry(uint32_t index, std::string* out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // size() and entry() lock separately, so a record() in between can shift the entries by one.
    // On false, *out is left as it was.
    if (index >= m_entries.size())
        return false;
    *out = m_entries[index];
    return true;
}
