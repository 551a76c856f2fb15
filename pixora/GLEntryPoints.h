#pragma once

// Resolves the OpenGL extension entry points (shader objects, multitexture)
// for the context current on the calling thread. Cheap after the first
// success; call with g_csLock held.
void PixoraResolveGLEntryPoints();
