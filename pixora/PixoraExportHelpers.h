#pragma once

// Shared by the two exported families.
void* PixoraCreateHandle();
int PixoraDestroyHandle(void* hHandle);
int PixoraGetSDKVersion(const char** ppVersion);
