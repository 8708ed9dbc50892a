// Spun movies and the 4D page's callbacks.
//
// `asmovie` turns the spun surface frame by frame; for every frame the
// surface is written as an SDL patch and put, in place of the scene's own
// patch block, into the scene "sdl/S":
//
//   sdl/S  ->  S.temp.beg  (lines before "patch P...")
//              [the patch block, up to its ");" line, is dropped]
//              S.temp.end  (the rest)
//   frame:     S.temp.beg + T.sdl + S.temp.end  ->  sdl/S.temp
//              raytracer -sF -eF sdl/S.temp     (or renderer)
//
// The files are joined in this process and the renderer is started with
// an argument vector (no shell), and the command waits for each frame.
// The names of the scene, patch and shader are limited to letters,
// digits, '.', '_' and '-'.  Every file made is removed at the end.
//
// The interactive movie of the panel runs "spin tincr R0 R1 R2" as the
// idle command line.
#include "tools/tools.h"
#include "tools/upcalls.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "common/output_files.h"
#include "common/process.h"
#include "export/drawing_emitters.h"
#include "extras/extras.h"
#include "model/files.h"

// Renders a spun-knot movie through an outside renderer and serves the 4D panel's sliders and
// buttons. asmovie_command splits the scene once, then for each frame builds the surface, exports
// it as a patch, joins the pieces and waits for the renderer. The angles are held twice:
// rotation_angles_4d in radians is what asmovie_command turns, rotation_degrees_4d in degrees
// feeds the sliders and messages, so a change on one side has to be copied to the other. The
// slider callbacks store their values first and then go through rebuild_shown_object, which obeys
// the update hold.
extern char **environ;

MovieSettings movie_settings;
// Nonzero while the panel's movie is meant to run: spin_movie_callback reads it and
// leave_fourd_panel clears it.
int fourd_movie_toggle = 0;
// The update group's item "Update" (2) at start: bit 0 clear.
int fourd_update_hold = 2;
// Centre and half width in degrees, so {0, 90} spans -90 to 90, the whole surface.
double latitude_band[2] = {0, 90};

// Movie strings keep at most this many characters.
constexpr size_t MOVIE_STRING_MAX = 24;

// With '/' left out, a name cannot lead into another folder. An empty name is refused. "a.b"
// passes because strspn counts 0 leading dots of 3 characters, while ".." counts 2 of 2 and is
// refused.
bool movie_name_allowed(const char *name)
{
    if (!*name)
        return false;
    for (const char *p = name; *p; ++p) {
        char c = *p;
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    }
    // A name of dots alone would name a folder.
    return strspn(name, ".") != strlen(name);
}

// Replaces slot only after the text has passed the checks; a missing or refused name leaves the
// old value in place.
static void set_movie_string(std::string &slot, const char *text)
{
    if (!text || !*text) {
        complain("!Must specify a string.");
        return;
    }
    std::string value = text;
    if (value.size() >= MOVIE_STRING_MAX + 2) {
        complain("!String too long, truncating.");
        value.resize(MOVIE_STRING_MAX);
    }
    // Tested after the cut, so the string that is stored is the one that was checked.
    if (!movie_name_allowed(value.c_str())) {
        complain_s("!The name `%s' may hold only letters, digits, '.', '_' and '-'.", value.c_str());
        return;
    }
    slot = value;
}

// Fills in only the empty names, so a user's choice survives. asmovie_command depends on this, by
// way of print_movie_settings, before it builds file names.
static void complete_movie_settings()
{
    MovieSettings &m = movie_settings;
    if (m.shader.empty())
        m.shader = "SpunKnotShader";
    if (m.patch.empty())
        m.patch = "SpunKnot";
    if (m.sdl.empty())
        m.sdl = "spun";
}

static void print_movie_settings()
{
    complete_movie_settings();
    print_message("ALIAS Spun Movie Setup: ");
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s  starting at frame %.3f, increment %.3f\n",
             movie_settings.renderer ? "raytracer" : "renderer", sv::frame, sv::fr_incr);
    print_message(message_buffer);
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Shader: %s   Patch: %s   SDL file: %s\n",
             movie_settings.shader.c_str(), movie_settings.patch.c_str(), movie_settings.sdl.c_str());
    print_message(message_buffer);
}

// The first matching option wins. An empty option, or one that matches nothing, changes no setting
// and still prints the current ones.
void asmsetup_command(int count, const char *option, const char *value)
{
    if (count < 1)
        option = "";
    if (!value)
        value = "";
    if (!*option) {
    } else if (match_prefix(option, "run")) {
        if (strcmp(value, "renderer") == 0)
            movie_settings.renderer = 0;
        else if (strcmp(value, "raytracer") == 0)
            movie_settings.renderer = 1;
        else
            complain("!Unknown option.");
    } else if (match_prefix(option, "frame")) {
        sv::frame = atof(value);
    } else if (match_prefix(option, "increment") || match_prefix(option, "frame-increment") ||
               match_prefix(option, "frame_increment")) {
        sv::fr_incr = atof(value);
    } else if (match_prefix(option, "shader")) {
        // Without a value the empty string is handed on, so set_movie_string complains and keeps
        // the old name.
        set_movie_string(movie_settings.shader, count >= 2 ? value : "");
    } else if (match_prefix(option, "sdl")) {
        set_movie_string(movie_settings.sdl, count >= 2 ? value : "");
    } else if (match_prefix(option, "patch")) {
        set_movie_string(movie_settings.patch, count >= 2 ? value : "");
    }
    print_movie_settings();
}

// ---------------------------------------------------------------------------
// The scene
// ---------------------------------------------------------------------------

static bool line_begins(const std::string &line, const std::string &start)
{
    // compare limits the count to the line's own length, so a line shorter than start is simply
    // unequal.
    return line.compare(0, start.size(), start) == 0;
}

// Copies lines through three states that only move forward, so just the first matching block is
// dropped. For the lines "a", "patch SpunKnot (", "x", ");", "b" and the patch SpunKnot, head gets
// "a" and tail gets "b". With no such block the whole scene lands in head and the new patch is
// later joined at its end; with no closing line the tail stays empty.
void split_sdl_text(const std::string &scene, const char *patch, std::string &head, std::string &tail)
{
    head.clear();
    tail.clear();
    const std::string patch_line = std::string("patch ") + patch;
    int part = 0;   // 0 head, 1 the patch block, 2 tail
    size_t start = 0;
    while (start < scene.size()) {
        size_t end = scene.find('\n', start);
        // The newline stays with its line, so head and tail keep the scene's bytes unchanged; a
        // last line without a newline ends at the text's end.
        size_t next = end == std::string::npos ? scene.size() : end + 1;
        std::string line = scene.substr(start, next - start);
        start = next;
        if (part == 0 && line_begins(line, patch_line))
            part = 1;
        if (part == 0)
            head += line;
        else if (part == 1) {
            if (line_begins(line, ");"))
                part = 2;
        } else
            tail += line;
    }
}

// Appends to text without clearing it, so callers pass an empty string.
static bool read_file_text(const char *name, std::string &text)
{
    FILE *f = nullptr;
    if (!open_file_searched(name, "r", &f))
        return false;
    char chunk[8192];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, got);
    // The error flag belongs to the stream and has to be read before fclose.
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

static bool write_file_text(const char *name, const std::string &text)
{
    OutputFile out;
    if (!open_output_searched(name, "w", out))
        return false;
    fwrite(text.data(), 1, text.size(), out.stream);
    return output_close_checked(out, name) != 0;
}

// The three file names of the scene S.
struct MovieFiles {
    // The scene itself is only read. The other three are scratch files that asmovie_command
    // removes, e.g. for S "spun": spun.temp.beg, spun.temp.end and sdl/spun.temp.
    std::string scene, head, tail, joined;
};

static MovieFiles movie_files()
{
    const std::string &S = movie_settings.sdl;
    return {"sdl/" + S, S + ".temp.beg", S + ".temp.end", "sdl/" + S + ".temp"};
}

// Runs once per movie, as head and tail are the same for each frame. On false asmovie_command
// renders nothing and goes straight to its cleanup.
static bool split_sdl_scene(const MovieFiles &files)
{
    std::string scene, head, tail;
    if (!read_file_text(files.scene.c_str(), scene))
        return false;
    split_sdl_text(scene, movie_settings.patch.c_str(), head, tail);
    return write_file_text(files.head.c_str(), head) && write_file_text(files.tail.c_str(), tail);
}

// Exports the current surface and renders it as one frame. It expects the surface to be built and
// the degree copies refreshed, since its message prints them.
static void render_movie_frame(const MovieFiles &files)
{
    char base[TEMP_NAME_SIZE];
    make_temp_file_name(base);
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "\nFrame %.3f: 4D rotation (%.3f, %.3f, %.3f).\n", sv::frame,
             rotation_degrees_4d[0], rotation_degrees_4d[1], rotation_degrees_4d[2]);
    print_message(message_buffer);
    char name[EXPORT_NAME_SIZE], patch[EXPORT_NAME_SIZE], shader[EXPORT_NAME_SIZE];
    // Copied into arrays that can be written to. Eight bytes of name stay free for an ending added
    // in place; the file is read and removed under this same array afterwards.
    snprintf(name, sizeof name - 8, "%s", base);
    snprintf(patch, sizeof patch, "%s", movie_settings.patch.c_str());
    snprintf(shader, sizeof shader, "%s", movie_settings.shader.c_str());
    // The frame's patch file is scratch: its export says nothing.
    const int silent = sv::silent;
    // The earlier value is put back after the export, not 0, so a user who had silenced messages
    // stays silent.
    sv::silent = 1;
    spsdl_command(name, patch, shader, 3);
    sv::silent = silent;
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Joining %s, the frame's patch and %s into %s\n",
             files.head.c_str(), files.tail.c_str(), files.joined.c_str());
    print_message(message_buffer);
    std::string head, body, tail;
    bool ok = read_file_text(files.head.c_str(), head) && read_file_text(name, body) &&
              read_file_text(files.tail.c_str(), tail) && write_file_text(files.joined.c_str(), head + body + tail);
    // Removed before ok is looked at, so the frame's patch file also goes when the join failed.
    unlink(name);
    if (!ok)
        return;
    // Start and end carry the same number, so the renderer makes one frame: frame 12 gives
    // "-s12.000000" and "-e12.000000".
    char start[64];
    snprintf(start, sizeof start, "-s%f", sv::frame);
    char end[64];
    snprintf(end, sizeof end, "-e%f", sv::frame);
    const char *program = movie_settings.renderer ? "raytracer" : "renderer";
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Executing: %s %s %s %s\n", program, start, end,
             files.joined.c_str());
    print_message(message_buffer);
    // Waiting matters because the next frame overwrites the same joined file. The outcome is not
    // looked at, so the movie goes on after a failed frame.
    run_program_and_wait({program, start, end, files.joined});
}

// Carries radians to degrees, the reverse of spin_theta_callback.
static void refresh_degree_copies()
{
    for (int i = 0; i < 3; ++i)
        rotation_degrees_4d[i] = rotation_angles_4d[i] * 180.0 / M_PI;
}

// Turns by a, b and c degrees after each frame, so the first frame shows the current angles: three
// frames with a step of 90 from 0 show 0, 90 and 180. Angles and sv::frame keep their advanced
// values, so another call goes on from there. The refusals return before any file is made.
void asmovie_command(int frames, double a, double b, double c)
{
    if (frames < 1) {
        complain("!Number of frames must be positive.");
        return;
    }
    if (fourd_shown != FOURD_SPUN) {
        complain("!This command only works for spun knots.");
        return;
    }
    if (outside_programs_refused())
        return;
    // Has to come before movie_files, because it gives empty names their defaults.
    print_movie_settings();
    MovieFiles files = movie_files();
    if (!movie_name_allowed(movie_settings.sdl.c_str()) || !movie_name_allowed(movie_settings.patch.c_str()) ||
        !movie_name_allowed(movie_settings.shader.c_str())) {
        complain("!The movie's names may hold only letters, digits, '.', '_' and '-'.");
        return;
    }
    if (split_sdl_scene(files)) {
        const double step[3] = {a, b, c};
        for (int f = 0; f < frames; ++f) {
            // Wrapped to one turn before the degree copies are made, which fits the sliders' range
            // of 0 to 360.
            for (double &angle : rotation_angles_4d)
                angle = positive_mod(angle, 2 * M_PI);
            make_spun_surface();
            if (graphics_enabled)
                TOOLS_UPCALL(display_view_window);
            refresh_degree_copies();
            TOOLS_UPCALL(panel_refresh);
            render_movie_frame(files);
            sv::frame += sv::fr_incr;
            for (int i = 0; i < 3; ++i)
                rotation_angles_4d[i] += step[i] * M_PI / 180.0;
        }
    }
    // Reached after a failed split too; unlink on a file that was not made just fails.
    unlink(files.head.c_str());
    unlink(files.tail.c_str());
    unlink(files.joined.c_str());
}

// ---------------------------------------------------------------------------
// The 4D page's callbacks
// ---------------------------------------------------------------------------

static void rebuild_shown_object()
{
    // Bit 0 is the radio's "Noupdate". The caller's new values are already stored, so they take
    // effect at the next rebuild.
    if (fourd_update_hold & 1)
        return;
    if (fourd_shown == FOURD_SPUN)
        make_spun_surface();
    else if (fourd_shown == FOURD_SUSPENSION)
        make_suspension();
    TOOLS_UPCALL(redisplay_view);
}

// Takes the sliders' degrees as the truth and overwrites the radians.
void spin_theta_callback()
{
    for (int i = 0; i < 3; ++i)
        rotation_angles_4d[i] = rotation_degrees_4d[i] * M_PI / 180.0;
    rebuild_shown_object();
}

void fourd_update_callback() { rebuild_shown_object(); }

void latitude_band_callback()
{
    apply_latitude_band(latitude_band[0], latitude_band[1]);
    rebuild_shown_object();
}

// Also called by the three increment sliders, so moving one while the movie runs replaces the idle
// line with the new rates. All-zero rates only bring a hint; the idle line is still set.
void spin_movie_callback()
{
    if (!fourd_movie_toggle) {
        TOOLS_UPCALL(idlefunc_clear);
        return;
    }
    const double *r = rotation_rates_4d;
    if (r[0] == 0 && r[1] == 0 && r[2] == 0)
        print_message("\n\n *** Adjust the three `inc' sliders to non-zero values.\n\n");
    execute_command_text("spin tincr 0 0 0");
    char line[160];
    snprintf(line, sizeof line, "spin tincr %f %f %f", r[0], r[1], r[2]);
    TOOLS_UPCALL(idlefunc_set, line);
}

void leave_fourd_panel(uint32_t, uint32_t)
{
    // The movie's idle line would go on turning (and showing) the spun
    // surface over whatever the user does next: it ends with the page.
    if (fourd_movie_toggle) {
        // Cleared before the call, because spin_movie_callback takes its stopping branch only when
        // the toggle is 0.
        fourd_movie_toggle = 0;
        spin_movie_callback();
        TOOLS_UPCALL(panel_refresh);
        print_message("The 4-D movie stopped on leaving the 4D page (`Start movie' there runs it again).\n");
    }
    if (special_mode & SPECIAL_SPIN_PLANE)
        print_message("The spin plane stays shown: `special -spin' hides it.\n");
}

// The ids are those build_4d_panel gives to Spin (10), the movie toggle (11) and Reset (12). Reset
// works in two stages: the first click zeroes the angles and rebuilds, a repeated one zeroes the
// rates.
void fourd_panel_button(int id, int repeated)
{
    switch (id) {
    case 10:
        execute_command_text("spin");
        break;
    case 11:
        spin_movie_callback();
        break;
    case 12:
        if (!repeated) {
            for (int i = 0; i < 3; ++i)
                rotation_degrees_4d[i] = 0;
            spin_theta_callback();
            print_message("\n\n *** Click button again to reset `inc' sliders to zero.\n\n");
        } else {
            for (double &rate : rotation_rates_4d)
                rate = 0;
        }
        TOOLS_UPCALL(panel_refresh);
        break;
    }
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------

int asmsetup_action(CommandArgs &args)
{
    // The frame and increment options need a number, so a bad one ends here before
    // asmsetup_command converts the word with atof. The value parsed here serves only as that
    // test.
    const char *option = args.words[1];
    double value;
    if (args.nargs >= 1 && (match_prefix(option, "frame") || match_prefix(option, "increment") ||
                            match_prefix(option, "frame-increment") || match_prefix(option, "frame_increment")) &&
        !arg_real(args, 1, &value))
        return 1;
    asmsetup_command(args.nargs, args.words[1], args.words[2]);
    return 1;
}

int asmovie_action(CommandArgs &args)
{
    // Without arguments the frame count is 0, which asmovie_command refuses with its complaint.
    asmovie_command(args.nargs >= 1 ? args.ints[0] : 0, args.reals[1], args.reals[2], args.reals[3]);
    return 1;
}

// Accepts the command and does nothing.
int smovie_action(CommandArgs &) { return 1; }
