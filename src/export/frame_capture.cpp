// Frame-buffer capture: the pixels of the current window.
#include <GL/gl.h>
#include <GL/glut.h>

#include <cstdlib>

#include "common/common.h"
#include "export/export.h"

// Reads from the lower left corner of the current window. A width or height that is not positive,
// or not below the window's, becomes the window's own and is stored back. The caller releases the
// result with free(). Four bytes a pixel are allocated, so `format` may need no more.
unsigned char *grab_frame_buffer(int *width, int *height, unsigned buffer, unsigned format)
{
    if (!graphics_enabled)
        return nullptr;
    int window_width = glutGet(GLUT_WINDOW_WIDTH), window_height = glutGet(GLUT_WINDOW_HEIGHT);
    if (*width <= 0 || *width >= window_width)
        *width = window_width;
    if (*height <= 0 || *height >= window_height)
        *height = window_height;
    if (*width <= 0 || *height <= 0)
        return nullptr;
    unsigned char *pixels = (unsigned char *)calloc((size_t)*width * (size_t)*height, 4);
    if (!pixels) {
        complain("can't get memory for buffer");
        return nullptr;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadBuffer((GLenum)buffer);
    glReadPixels(0, 0, *width, *height, (GLenum)format, GL_UNSIGNED_BYTE, pixels);
    return pixels;
}
