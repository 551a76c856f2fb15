#pragma once

#include <atomic>
#include <string>

// Opening the outside libraries (camera SDK, stereo library, 3D renderers)
// and looking up their functions.
//
// The libraries are opened only by absolute path from the folder libViewpane
// itself was loaded from (the build and the installation keep every shared
// library there), never by a bare name: a name relative to the working
// directory, or one the loader searches for, would let a library planted in
// the folder the program was started from run inside the process.

// dlopen(path, RTLD_LAZY); null when it cannot be opened. Silent.
void* DynasicLoadLib(const char* path);
// dlsym(handle, name); a null handle looks in the process's global scope,
// where the camera SDK is found once libGrabwire has loaded it.
void* GetFunAddFromLib(void* handle, const char* name);
// Whether the display runs in a remote session: never here.
bool IsRemoteSessionShow();

// The folder the outside libraries are opened from: libViewpane's own
// (the executable's when the library is linked in statically), without a
// trailing slash; empty when it cannot be told, and then nothing is opened.
std::string OutsideLibraryFolder();
// Tests only: open the outside libraries from `folder` instead (empty
// brings back libViewpane's own). Takes effect for handles not yet opened.
void SetOutsideLibraryFolderForTest(const std::string& folder);

// One process-wide library handle: opened from the folder above on the
// first call that finds it null, kept for the life of the process. Safe
// for concurrent first calls (both may open; the loader counts the second
// open of the same file and hands back the same handle).
void* OpenOutsideLibrary(std::atomic<void*>& handle, const char* fileName);

// The lazy lookup of every wrapper: the slot's function, looked up in the
// library (or the global scope while the library is not open) the first
// time it is null; null again leaves the slot null, so the next call looks
// again.
void* LookUpOutsideFunction(std::atomic<void*>& slot, const std::atomic<void*>& library, const char* name);
