// The export run and the state the file-mode writers share.
#include "export/drawing_emitters.h"

#include <cstring>
#include <string>

#include "common/common.h"
#include "export/export.h"
#include "model/files.h"

FILE *export_stream = nullptr;
int face_total = 0;
const char *export_fixed_date = nullptr;
// The name the current export was opened by, for its complaint.
static std::string export_name;

// The file export_stream writes into.
static OutputFile export_output;

bool export_open(const char *name, const char *mode)
{
    export_upcalls.update_tube_tables();
    output_abandon(export_output);
    export_stream = nullptr;
    if (!open_output_searched(name, mode, export_output))
        return false;
    export_stream = export_output.stream;
    export_name = name;
    return true;
}

bool export_close()
{
    export_stream = nullptr;
    return output_close_checked(export_output, export_name.c_str()) != 0;
}

void export_abandon()
{
    export_stream = nullptr;
    output_abandon(export_output);
}

void export_select_mode(const char *mode)
{
    export_upcalls.save_restore_drawing_function(0);
    export_upcalls.set_drawing_function(mode);
}

void export_restore_mode()
{
    export_upcalls.save_restore_drawing_function(1);
}

void export_display_pass()
{
    // The stereo displays draw the scene once for each eye, which would
    // write every face twice.  The quads reach the writers in model
    // coordinates whatever the view, so the scene is then drawn once.
    if (sstereo_on || hardware_stereo_on || export_upcalls.anaglyph_on()) {
        if (sv::Drawing)
            export_upcalls.draw_knot();
        return;
    }
    export_upcalls.display_view_window();
}

void count_face(int every)
{
    int before = sv::npoly++;
    if (every > 0 && before % every == 0)
        print_progress(sv::npoly, face_total);
}

void export_date_string(char *buffer)
{
    if (export_fixed_date)
        snprintf(buffer, 64, "%s", export_fixed_date);
    else
        utc_date_string(buffer);
}

void export_generator_text(char *buffer, size_t size)
{
    snprintf(buffer, size, "Quorvane %.4f (build %d%s)", export_upcalls.program_version,
             export_upcalls.program_build, build_tag);
}

void export_copy_name(char *buffer, const char *word)
{
    snprintf(buffer, EXPORT_NAME_SIZE - 16, "%s", word);
}

CNumericLocale::CNumericLocale()
{
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    if (c_locale)
        previous_ = uselocale(c_locale);
}

CNumericLocale::~CNumericLocale()
{
    if (previous_)
        uselocale(previous_);
}
