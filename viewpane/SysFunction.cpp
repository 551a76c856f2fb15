/*
 * Finds the folder this code was loaded from and opens outside libraries from there by absolute
 * path. OpenOutsideLibrary fills a shared handle once, and LookUpOutsideFunction then fills one
 * slot per function from it. Both publish through atomics instead of a lock; the mutex guards just
 * the test folder.
 */
#include "SysFunction.h"

#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {
std::mutex g_folderMutex;
std::string g_testFolder;

// Gives "/opt/lib" for "/opt/lib/a.so" and "/" for "/a.so"; a relative path gives an empty string,
// which callers treat as unknown.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || path.empty() || path[0] != '/')
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ownFolder()
{
    Dl_info info = {};
    link_map* map = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(&ownFolder), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP))
        return std::string();
    // The main program's entry has no file name of its own (dladdr then
    // reports argv[0], which may be relative): ask the kernel.
    if (!map || !map->l_name || !map->l_name[0]) {
        char exe[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0)
            return std::string();
        // readlink adds no terminator, which is why one byte of the buffer was held back.
        exe[n] = '\0';
        return folderOf(exe);
    }
    char resolved[PATH_MAX];
    if (!realpath(map->l_name, resolved))
        return std::string();
    return folderOf(resolved);
}
} // namespace

void* DynasicLoadLib(const char* path)
{
    return path ? dlopen(path, RTLD_LAZY) : nullptr;
}

void* GetFunAddFromLib(void* handle, const char* name)
{
    if (!name)
        return nullptr;
    return dlsym(handle ? handle : RTLD_DEFAULT, name);
}

bool IsRemoteSessionShow()
{
    return false;
}

std::string OutsideLibraryFolder()
{
    {
        // The string is copied out while the lock is held, so a concurrent set cannot change it
        // midway.
        std::lock_guard<std::mutex> lock(g_folderMutex);
        if (!g_testFolder.empty())
            return g_testFolder;
    }
    // Worked out on the first call that gets here and then kept, including an empty result.
    static const std::string s_folder = ownFolder();
    return s_folder;
}

void SetOutsideLibraryFolderForTest(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_testFolder = folder;
}

void* OpenOutsideLibrary(std::atomic<void*>& handle, const char* fileName)
{
    void* opened = handle.load(std::memory_order_acquire);
    if (opened)
        return opened;
    const std::string folder = OutsideLibraryFolder();
    if (folder.empty() || folder[0] != '/')
        return nullptr;
    const std::string path = folder == "/" ? "/" + std::string(fileName) : folder + "/" + fileName;
    opened = DynasicLoadLib(path.c_str());
    if (!opened)
        return nullptr;
    void* expected = nullptr;
    // When another thread stored its handle first, the exchange fails and loads that handle into
    // expected, so both callers return the same one.
    if (!handle.compare_exchange_strong(expected, opened, std::memory_order_acq_rel))
        return expected;
    return opened;
}

void* LookUpOutsideFunction(std::atomic<void*>& slot, const std::atomic<void*>& library, const char* name)
{
    void* function = slot.load(std::memory_order_acquire);
    if (function)
        return function;
    function = GetFunAddFromLib(library.load(std::memory_order_acquire), name);
    if (function)
        slot.store(function, std::memory_order_release);
    return function;
}
