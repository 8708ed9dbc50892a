// The export run that every mesh, patch and curve export performs around
// one drawing pass, and the state its writers share.
//
// An export opens `export_stream`, optionally fixes the twist, keeps the
// current drawing mode's name, selects its file mode (whose end_quads slot
// is one of the writers of this folder), writes its header, runs one pass,
// writes its footer, closes the stream and selects the kept mode again.
// Every writer reads the quad in hand through the upcalls (the corners in
// the tube pass's order) and never checks the stream: the exports end
// before the pass when the open fails, and export_close finds any failed
// write.
#pragma once

#include <clocale>
#include <cstdio>
#include <locale.h>

#include "export/upcalls.h"
#include "model/vector.h"

// The stream of the current export and the number of faces it expects.
extern FILE *export_stream;
extern int face_total;

// The four corners and normals of the quad in hand.
inline Vector *export_quad_points() { return export_upcalls.quad_points(); }
inline Vector *export_quad_normals() { return export_upcalls.quad_normals(); }

// Opens name for the mode through the search path into export_stream;
// false (after the opener's complaint) when it cannot.  First clamps
// `nsegments` and `ncurve` as the pass will, so that the counts and grids
// an export sets up match what the pass draws.
bool export_open(const char *name, const char *mode);
// Puts the whole file in place and forgets export_stream; false after
// "!error writing file `NAME'" when a write, the flush or the close failed
// (nothing is left of the file then, and no success may be reported).
bool export_close();
// Forgets export_stream and what was written of its file.
void export_abandon();
// Keeps the current mode's name and selects the file mode.
void export_select_mode(const char *mode);
// Selects the kept mode again.
void export_restore_mode();
// One pass through the view window's display routine (the knot drawing
// alone, once, while a stereo display would draw it for each eye).
void export_display_pass();
// Adds 1 to `npoly`; when the value before was a multiple of every, a
// progress line with the new value and face_total.
void count_face(int every);

// The date text of the files' date fields: utc_date_string, or the fixed
// text of export_fixed_date while a test sets it.
void export_date_string(char *buffer);
extern const char *export_fixed_date;
// "Quorvane %.4f (build %d%s)".
void export_generator_text(char *buffer, size_t size);

// Name buffers of the exports: room for a word and its extensions.
constexpr int EXPORT_NAME_SIZE = 300;
// Copies the word into the buffer (cut to leave room for the extensions).
void export_copy_name(char *buffer, const char *word);

// Numbers go out with a decimal point whatever the locale in force: the
// C locale is current for the thread while one of these lives.
class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    locale_t previous_ = (locale_t)0;
};
