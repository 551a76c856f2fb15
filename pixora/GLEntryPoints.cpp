#include "GLEntryPoints.h"

#include <GL/glew.h>

void PixoraResolveGLEntryPoints()
{
    // GLEW keeps one process-wide set of entry points; every context comes
    // from the same driver, so resolving once is enough.
    static bool s_bDone = false;
    if (s_bDone)
        return;
    glewExperimental = GL_TRUE;
    if (glewInit() == GLEW_OK)
        s_bDone = true;
}
