// Drawing, windows and views: the folder that puts the link on the screen.
//
// The link is drawn by one pass, `draw_knot`, that walks the components
// and emits smooth tubes, cylinders and end caps through the swappable
// table of drawing functions (so that exports reuse exactly this pass),
// and beads, points, lines and markers through GL, lit with the thirteen
// materials.  The folder owns that pass and its table, the GLUT windows
// and their slots, the view window's frame and orientation, the camera
// and the projection cache, the interaction modes and their callbacks,
// lights, materials, fog and GL state, and the Command Window's text.  It
// does not own what it draws: the link and its drawing settings
// (`knot_drawing_mode`, `view_rotation`, the per-component radii) are the
// link model's (model/link.h, model/drawing_state.h); the exports, extras,
// panel and tools that draw inside the pass own their own drawers.
// Without graphics nothing reaches GL: the table holds the "nothing" mode
// and every GL drawer returns at once.
//
// Types (each declared by the module header named)
//   DrawingFunctions   the ten emitter slots of a drawing mode (drawing_functions.h)
//   WindowSlot         one window the program knows (windows.h)
//   RenderUpcalls      the top floor's key handlers and exit (upcalls.h)
//
// Invariants
//   1. Every tube quad, cylinder, end disc and arrow goes through the
//      drawing-function table; set_drawing_function is the one writer of
//      the table (drawing_functions.h).
//   2. Tube rings run anticlockwise about the path and quads join
//      previous ring[i], previous ring[i+1], ring[i+1], ring[i]
//      (tube_frames.h has the picture).
//   3. Code that selects another GLUT window makes the view window current
//      again before it returns (windows.h); a slot without a window is
//      skipped by every walk over the slots.
//   4. Code that changes the camera, the view transform or the viewport
//      marks the projection cache stale; the conversions refresh it first
//      (camera.h).
//   5. set_interaction_mode is the one routine that installs the view
//      window's callbacks (modes.h).
//
// Module headers (included here)
//   draw_knot.h          the pass, the dirt test, the scene choice, clrfun,
//                        dbuffer, nonprop, parsave, fitting, the icosphere
//   drawing_functions.h  the table of ten emitters and its 43 modes, `draw`
//   tube_frames.h        the tube path, its rings and trig tables, arrows
//   primitives.h         cylinders, mitred cylinders, end caps, markers,
//                        `arrows`, `head`
//   materials.h          the material slots and their commands
//   colour_function.h    hue to colour, `cmode`
//   colour_command.h     `colour`, `mcyl`, the components' automatic hues
//   lights.h             the GL lights, `light`, `gloption`
//   gl_state.h           zfunction, blendfunction, backface, zbuffer,
//                        shade model, silhouettes
//   modes.h              interaction modes, `idlefunc`, `moire`
//   camera.h             the camera, projection and the projection cache
//   view_display.h       the view window's frame and orientation, `rotate`
//   windows.h            window slots, opening, redisplay, layouts
//   command_window.h     the Command Window's text
//   draw_commands.h      the command handlers of the drawing
//   rotors.h             rotors, `rotor`, the trough section, the
//                        per-component draw styles of `dfunc new`
//   function_language.h  the tube radius hook, `surface`, `cmask`
//   trackball.h          the mouse trackball, `trackmouse`'s flags
//   accbuffer.h          the accumulation buffer, `accbuffer`
//   stereo.h             anaglyph, quad-buffered and side-by-side stereo,
//                        `anaglyph`, `aa`
//   textures.h           `enable`, `disable`, `scissor`, `texture`, and
//                        the texture makers of other folders
//   noise.h              the gradient-noise 3-D texture of the shaders
//   upcalls.h            what these call on the top floor
// Internal (used only in this folder, not included here)
//   breakup.h            quad deformations of the broken modes
//   drawing_mode.h       `mode`
//   fog.h                `fog`
//   gl_matrix.h          GL matrix helpers
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// Start-up and exit (command/)
//   glut_ready, glut_start, init_window_slots   GLUT and the slots (windows.h)
//   open_view_window, open_other_windows        the windows (windows.h)
//   run_main_loop, run_cel_loop                 the event loops (windows.h)
//   screen_width, screen_height                 the screen's size (windows.h)
//   view_rotation_init                          the start orientation (view_display.h)
//   init_lighting                               the GL lights (lights.h)
//   init_materials                              the material slots (materials.h)
//   reset_arrows                                the arrow settings (primitives.h)
//   set_default_lookat, set_perspective         the start camera (camera.h)
//   glut_clock_available, glut_elapsed_milliseconds   GLUT's clock (this file)
//   gl_finish_view_window                       waits for GL (this file)
//
// Redisplay and windows (command/, physics/ through physics/upcalls.h)
//   display_view_window        draws the view window now (view_display.h)
//   redisplay_window, redisplay_view, post_redisplay   asks for a redraw (windows.h)
//   view_window_make_current, set_slot_window_current, make_window_current
//                              selects a window (windows.h)
//   leave_fullscreen, fullscreen_active   full-screen layout (windows.h)
//   check_for_dirt             compares the drawing parameters with those
//                              last seen, returns `dirty` (draw_knot.h)
//   display_function           the scene function the view draws (draw_knot.h)
//   command_window_print, command_window_show_line, command_window_available
//                              the Command Window's text (command_window.h)
//
// The view and the camera (command/, model/ and physics/ through their upcalls)
//   project_point              window coordinates of a knot point (camera.h)
//   update_projection_cache    refreshes the cached matrices (camera.h)
//   fly_step                   one step of the flying eye (camera.h)
//   view_transform_off         the view transform is bypassed (view_display.h)
//   rotate_home                the identity rotation (view_display.h)
//   set_interaction_mode       installs a mode's callbacks (modes.h)
//   interaction_mode, idle_command   the mode in use, the idle line (modes.h)
//   auto_colour_components     the components' automatic hues (colour_command.h)
//   unit_or_zero               a unit vector or zero (tube_frames.h)
//   set_max_nseg               the `3doptions` limits maxnseg and maxncur
//                              (tube_frames.h)
//
// The drawing-function table (command/ for exports, export/ through
// export/upcalls.h)
//   drawing_functions, default_drawing_functions   the table (drawing_functions.h)
//   set_drawing_function       installs a drawing mode (drawing_functions.h)
//   emit_plain_quad, begin_plain_polygon, begin_deformed_polygon
//                              the plain emitters (drawing_functions.h)
//
// The table the top floor fills (command/connect.cpp)
//   render_upcalls             the slots of RenderUpcalls (upcalls.h)
//
// Textures for other folders
//   make_texture, make_rgb_texture   a mipmapped GL texture (textures.h)
//   texture_transform, texture_transform_changed   the texture transform
//                              (textures.h; panel/ through panel/upcalls.h)
//
// The control panel (panel/, through panel/upcalls.h): redisplay_window,
// redisplay_view, view_window_make_current, window slot 1, the screen
// extent, root_subwindow_rect, check_for_dirt, stroke_font_selected,
// set_user_drawing_function, last_drawn_radii, material_set_colour and
// make_camera_panel
//   make_noise_texture_3d            the shaders' noise volume (noise.h)
//
// Command handlers (the command table, command/command_table.cpp) are
// declared in draw_commands.h, camera.h, colour_command.h, lights.h,
// modes.h, view_display.h, windows.h, command_window.h and textures.h.
#pragma once

#include <cstdint>

#include "model/vector.h"
#include "render/accbuffer.h"
#include "render/camera.h"
#include "render/colour_command.h"
#include "render/colour_function.h"
#include "render/command_window.h"
#include "render/draw_commands.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/function_language.h"
#include "render/gl_state.h"
#include "render/lights.h"
#include "render/materials.h"
#include "render/modes.h"
#include "render/noise.h"
#include "render/primitives.h"
#include "render/rotors.h"
#include "render/stereo.h"
#include "render/textures.h"
#include "render/trackball.h"
#include "render/tube_frames.h"
#include "render/upcalls.h"
#include "render/view_display.h"
#include "render/windows.h"

// GLUT's elapsed time, once GLUT has been initialised.
int glut_clock_available();
int glut_elapsed_milliseconds();

// Makes the view window current and waits for GL to finish.
void gl_finish_view_window();
// The cosine and sine of the tube cross-section table at index i.
void tube_trig_value(int i, double *c, double *s);
