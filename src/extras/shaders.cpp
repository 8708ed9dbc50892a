// GLSL shader effects: `glsl shader NAME` reads shaders/NAME.vert and
// shaders/NAME.frag from the read search list, compiles and links them and
// gives the uniforms of the known shaders their starting values.  The view
// display makes the program current around the knot (use bit 1) and the
// scenery (use bit 2); the tube drawing hands it a value per bead.
//
// Compile and link results are examined: a shader that fails is reported
// with the driver's log and no program stays in use.  The uniforms are
// set with the program current and the previous program put back, so a
// load or `glsl brcl` never leaves the program current outside the passes.
#define GL_GLEXT_PROTOTYPES
#include "extras/extras.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/common.h"
#include "common/line_runner.h"
#include "common/settings_vars.h"
#include "model/colour.h"
#include "model/files.h"
#include "model/link.h"

// Non-zero only while a linked program is loaded: load_shader_program sets it after the link
// succeeds and glsl_reset clears it. The uniform helpers look names up in this program, so it has
// to be set before any of them is called.
unsigned glsl_program = 0;
// Bit 1 stands for the knot pass and bit 2 for the scenery, so 3 means both. The choice outlives
// glsl_reset and applies to the next program loaded.
int glsl_use_bits = 1;
// The noise texture of the loaded shader, or 0 when needs_noise says the shader wants none. It is
// owned here and deleted by glsl_reset.
unsigned glsl_texture_3d = 0;
// Follows shader_state.per_bead_mode: 1 when the loaded shader takes a value per bead, 0
// otherwise. It is worked out once at the end of a load, so code that changes the mode later must
// update this too.
int bead_shader_on = 0;
int shaders_on = 0;
ShaderState shader_state;

namespace {

// The Gooch tones by index: warm, then cool.
constexpr int GOOCH_TONES = 4;
// Row i here pairs with row i of gooch_cool, so both tables must have GOOCH_TONES rows in the same
// order. Tone 3, for example, runs from pure red to pure blue.
const float gooch_warm[GOOCH_TONES][3] = {{0.6f, 0.6f, 0.0f}, {1.0f, 0.7f, 0.1f}, {0.5f, 0.7f, 0.2f}, {1.0f, 0.0f, 0.0f}};
const float gooch_cool[GOOCH_TONES][3] = {{0.0f, 0.0f, 0.6f}, {0.3f, 0.1f, 0.5f}, {0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f}};

// The program current while the uniforms are set, and the one before.
struct ProgramInUse {
    // The glUniform calls write to whichever program is current, so an object of this type must
    // live for as long as uniforms are being set. The destructor restores the earlier program on
    // every way out of the scope.
    GLint was = 0;
    explicit ProgramInUse(unsigned program)
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &was);
        glUseProgram(program);
    }
    ~ProgramInUse() { glUseProgram((GLuint)was); }
    ProgramInUse(const ProgramInUse &) = delete;
    ProgramInUse &operator=(const ProgramInUse &) = delete;
};

// This and its siblings below do nothing when the location is -1, which is also what the driver
// gives for a uniform that is declared but has no effect on the result. Such a miss is silent
// unless checked is true. The program must be current, because the lookup uses glsl_program but
// the write goes to the current program.
void uniform_f(const char *name, float x, bool checked = false)
{
    const GLint at = shader_uniform_location(name, checked);
    if (at >= 0)
        glUniform1f(at, x);
}

void uniform_2f(const char *name, float x, float y, bool checked = false)
{
    const GLint at = shader_uniform_location(name, checked);
    if (at >= 0)
        glUniform2f(at, x, y);
}

void uniform_3f(const char *name, float x, float y, float z, bool checked = false)
{
    const GLint at = shader_uniform_location(name, checked);
    if (at >= 0)
        glUniform3f(at, x, y, z);
}

void uniform_3fv(const char *name, const float v[3], bool checked = false) { uniform_3f(name, v[0], v[1], v[2], checked); }

// Narrows to float because the colour options are kept as doubles while the uniforms are single
// precision.
void uniform_3dv(const char *name, const double v[3], bool checked = false)
{
    uniform_3f(name, (float)v[0], (float)v[1], (float)v[2], checked);
}

// Also used for samplers, which OpenGL accepts only through the integer calls; the value is then a
// texture unit, not a texture name.
void uniform_i(const char *name, int x, bool checked = false)
{
    const GLint at = shader_uniform_location(name, checked);
    if (at >= 0)
        glUniform1i(at, x);
}

// The driver's log of a shader or program object.
std::string object_log(GLuint object, bool is_program)
{
    GLint length = 0;
    if (is_program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero, so a length of 1 is an empty log just as 0
    // is.
    if (length <= 1)
        return "(the driver gave no log)";
    std::string log((size_t)length, '\0');
    GLsizei written = 0;
    if (is_program)
        glGetProgramInfoLog(object, length, &written, log.data());
    else
        glGetShaderInfoLog(object, length, &written, log.data());
    // The written count leaves the terminator out, so this cuts the string back to the actual
    // text. The loop after it drops trailing newlines, so the complaint does not end in blank
    // lines.
    log.resize((size_t)written);
    while (!log.empty() && (log.back() == '\n' || log.back() == '\0'))
        log.pop_back();
    return log;
}

// A compiled shader object of the source, or 0 after a complaint naming
// the file.
GLuint compile_shader(GLenum kind, const std::string &source, const std::string &file)
{
    const GLuint shader = glCreateShader(kind);
    // The length is passed explicitly, so the driver does not look for a terminating zero in the
    // text.
    const GLchar *text = source.data();
    const GLint length = (GLint)source.size();
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    // The log has to be fetched before the shader object is deleted, since it goes with the
    // object.
    complain(("!`" + file + "' does not compile:\n" + object_log(shader, false)).c_str());
    glDeleteShader(shader);
    return 0;
}

// The starting values of the program's uniforms by its name (the program
// is current).
void set_starting_uniforms(const std::string &name, CommandArgs &args, int nargs)
{
    // The names are compared exactly, with the first letter already capitalised by
    // load_shader_program. A name outside this chain is no error: its uniforms keep the values the
    // link gave them, which are zero unless the shader source initialises them.
    ShaderState &s = shader_state;
    if (name == "Gooch") {
        int tone = args.ints[2];
        // A tone outside 0 to 3 falls back to 0, which keeps the index inside both tables: 3 is
        // used as it is, 4 and -1 become 0.
        if (tone < 0 || tone >= GOOCH_TONES)
            tone = 0;
        uniform_3fv("WarmColor", gooch_warm[tone]);
        uniform_3fv("CoolColor", gooch_cool[tone]);
        uniform_3f("SurfaceColor", 0.75f, 0.75f, 0.75f);
        uniform_3f("LightPosition", 0, 10, 0);
        uniform_f("DiffuseWarm", 0.4f);
        uniform_f("DiffuseCool", 0.4f);
        *extras_upcalls.silhouette_on = 1;
    } else if (name == "Orb") {
        // Mode 3 makes set_bead_shader_uniforms hand each bead to orb_colour instead of writing
        // Offset.
        s.per_bead_mode = 3;
        ensure_orbs();
        uniform_3f("OrbColour", 1.0f, 0.3f, 0, true);
    } else if (name == "Fire") {
        // Mode 2 writes the bead's position times offset_scale to Offset, so the zero Offset set
        // below is only a starting value.
        s.per_bead_mode = 2;
        shader_colour_option(s.colour_options[0], "col1", args, nargs, 0.8, 0.7, 0);
        shader_colour_option(s.colour_options[1], "col2", args, nargs, 0.6, 0.1, 0);
        uniform_3f("LightPosition", 0, 0, 4, true);
        uniform_f("NoiseScale", 1.2f, true);
        uniform_f("Scale", 0.4f, true);
        uniform_3dv("Color1", s.colour_options[0], true);
        uniform_3dv("Color2", s.colour_options[1], true);
        uniform_3f("Offset", 0, 0, 0, true);
        uniform_f("Noise", 0, true);
    } else if (name == "Inferno") {
        s.per_bead_mode = 1;
        s.animated = true;
        // Only component 0 gets a range and a velocity; the other two keep the zeros that
        // load_shader_program wrote just before.
        s.minimum[0] = -10000;
        s.maximum[0] = 0;
        s.velocity[0] = -0.01f;
        // The numbers are indexed one below the words, so the argument test is one higher than the
        // index. With `glsl shader inferno 0.5` nargs is 3 and reals[2] is 0.5, while Extent stays
        // at 0.7 because there is no fourth argument.
        uniform_f("Scale", nargs >= 3 ? (float)args.reals[2] : 0.6f);
        uniform_f("Extent", nargs >= 4 ? (float)args.reals[3] : 0.7f);
        uniform_3f("FireColor1", 0.8f, 0.7f, 0);
        uniform_3f("FireColor2", 0.6f, 0.1f, 0);
        uniform_i("sampler3d", 0);
        // Sends the zeroed offset in the size the shader declares. This relies on the location and
        // component count having been found before the starting values are set.
        shader_set_offset_uniform(s.offset, false);
    } else if (name == "Polkadot") {
        uniform_3f("LightPosition", 2, 1, 4);
        uniform_f("SpecularContribution", 0.36f);
        uniform_3f("Spacing", 0.6f, 0.6f, 0.5f);
        uniform_f("DotSize", 0.26f);
        uniform_3f("ModelColor", 0.75f, 0.2f, 0.1f);
        uniform_3f("PolkaDotColor", 1, 1, 1);
    } else if (name == "Eroded") {
        s.animated = true;
        // Here component 1 moves, within -0.45 to 0.25, and components 0 and 2 stay at zero.
        s.minimum[1] = -0.45f;
        s.maximum[1] = 0.25f;
        s.velocity[1] = 0.001f;
        uniform_3f("LightPosition", 0, 0, 4);
        uniform_f("Scale", 0.6f);
        shader_set_offset_uniform(s.offset, false);
        uniform_i("sampler3d", 0);
    } else if (name == "Cloud1") {
        shader_colour_option(s.colour_options[0], "skycolour", args, nargs, 0, 0, 0.8);
        shader_colour_option(s.colour_options[1], "cloudcolour", args, nargs, 0.8, 0.8, 0.8);
        // The light position goes through the same option parser as the two colours, so it is
        // typed as a colour specification and defaults to (0, 0, 4).
        shader_colour_option(s.colour_options[2], "lightpos", args, nargs, 0, 0, 4);
        uniform_3dv("LightPos", s.colour_options[2]);
        uniform_f("Scale", 0.6f);
        uniform_3dv("SkyColor", s.colour_options[0]);
        uniform_3dv("CloudColor", s.colour_options[1]);
        uniform_i("Noise", 0);
    } else if (name == "Brick") {
        uniform_3f("BrickColor", 1.0f, 0.3f, 0.3f, true);
        uniform_3f("MortarColor", 0.85f, 1.0f, 0.84f, true);
        uniform_2f("BrickSize", 0.6f, 0.3f, true);
        uniform_2f("BrickPct", 0.9f, 0.85f, true);
        uniform_3f("LightPosition", 5, 5, 10, true);
    } else if (name == "Wood1") {
        uniform_f("GrainSizeRecip", 1.0f);
        uniform_f("Scale", 1.0f);
        uniform_3f("LightPosition", 0, 0, 4);
        uniform_3f("DarkColor", 0.6f, 0.3f, 0.1f);
        uniform_3f("spread", 0.15f, 0.075f, 0);
    } else if (name == "Wood2") {
        uniform_3f("LightPos", 0, 0, 4);
        uniform_f("Scale", 2.0f);
        uniform_3f("LightWoodColor", 0.6f, 0.3f, 0.1f);
        uniform_3f("DarkWoodColor", 0.4f, 0.2f, 0.07f);
        uniform_f("RingFreq", 4.0f);
        uniform_3f("NoiseScale", 0.5f, 0.1f, 0.1f);
        uniform_f("Noisiness", 3.0f);
        uniform_i("Noise", 0);
        uniform_f("GrainThreshold", 0.5f);
        uniform_f("LightGrains", 1.0f);
        uniform_f("GrainScale", 27.0f);
    } else if (name == "Toon") {
        uniform_f("Edge", 0.5f);
        uniform_f("Phong", 0.98f);
        uniform_3f("DiffuseColor", 0, 0.25f, 1.0f);
        uniform_3f("PhongColor", 0.75f, 0.75f, 1.0f);
    } else if (name == "Lattice") {
        uniform_3f("LightPosition", 4, 4, 4);
        uniform_3f("LightColor", 0.9f, 0.8f, 0.7f);
        uniform_3f("EyePosition", 0, 0, 4);
        uniform_3f("Specular", 0.2f, 0.2f, 0.2f);
        uniform_3f("Ambient", 0.2f, 0.2f, 0.2f);
        uniform_f("Kd", 0.8f);
        uniform_3f("SurfaceColor", 0.9f, 0.7f, 0.25f);
        uniform_2f("Scale", 10, 10);
        uniform_2f("Threshold", 0.13f, 0.13f);
    }
}

bool needs_noise(const std::string &name)
{
    // A shader added to set_starting_uniforms that samples the noise volume must be listed here as
    // well; otherwise no texture is made for it and glsl_texture_3d stays 0.
    return name == "Fire" || name == "Inferno" || name == "Eroded" || name == "Cloud1" || name == "Wood2";
}

}  // namespace

GLint shader_uniform_location(const char *name, bool checked)
{
    if (!glsl_program)
        return -1;
    const GLint at = glGetUniformLocation(glsl_program, name);
    // An unchecked miss is silent because a shader may leave out a uniform, or the driver may drop
    // it as having no effect.
    if (at < 0 && checked)
        complain_s("no such uniform named `%s'", name);
    return at;
}

void shader_set_offset_uniform(const float offset[3], bool checked)
{
    const ShaderState &s = shader_state;
    // With no program loaded nothing is said even when checked is true; the complaint is for a
    // loaded program that lacks the uniform.
    if (!glsl_program || s.offset_location < 0) {
        if (checked && glsl_program)
            complain_s("no such uniform named `%s'", "Offset");
        return;
    }
    // The call must match the declared size: OpenGL rejects a three-component write to a float
    // uniform and leaves its value unchanged. A float Offset therefore receives only offset[0].
    switch (s.offset_components) {
    case 1: glUniform1f(s.offset_location, offset[0]); break;
    case 2: glUniform2f(s.offset_location, offset[0], offset[1]); break;
    default: glUniform3f(s.offset_location, offset[0], offset[1], offset[2]); break;
    }
}

std::string read_shader_source(const char *name, const char *extension)
{
    char file[WORD_SLOT + 32];
    snprintf(file, sizeof file, "shaders/%s.%s", name, extension);
    FILE *f = nullptr;
    // A file that cannot be opened and an empty file both give an empty string, and
    // load_shader_program reports both as not found.
    if (!open_file_quietly(file, "r", &f) || !f)
        return "";
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    close_file_checked(f);
    return text;
}

void shader_colour_option(double destination[3], const char *keyword, const CommandArgs &args, int nargs, double r,
                          double g, double b)
{
    // The defaults go in first, so they stand when the keyword is absent or is the last word with
    // nothing after it.
    destination[0] = r, destination[1] = g, destination[2] = b;
    // The search starts at word 3, after `glsl shader NAME`, and the first match wins. In `glsl
    // shader fire col1 SPEC` nargs is 4, the keyword is found at w = 3, and word 4 is parsed into
    // the destination.
    for (int w = 3; w <= nargs; ++w) {
        if (!match_prefix_ci(args.words[w], keyword))
            continue;
        if (w + 1 <= nargs)
            parse_colour_spec(args.words[w + 1], nullptr, nullptr, nullptr, nullptr, &destination[0],
                              &destination[1], &destination[2], nullptr, nullptr);
        break;
    }
    if (sv::verbose >= 3) {
        char text[200];
        snprintf(text, sizeof text, "setting %s to %f %f %f\n", keyword, destination[0], destination[1],
                 destination[2]);
        print_message(text);
    }
}

void glsl_reset()
{
    ShaderState &s = shader_state;
    // Without graphics there is no context to call into, so only the bookkeeping below is cleared.
    if (graphics_enabled) {
        // The program and the texture belong to the view window's context.
        if (extras_upcalls.view_window_make_current)
            extras_upcalls.view_window_make_current();
        // A program that is still current is only marked for deletion, so it is put out of use
        // first.
        glUseProgram(0);
        if (glsl_program) {
            // The shader objects were marked for deletion at load time, so detaching them here is
            // what lets the driver free them.
            if (s.vertex_shader)
                glDetachShader(glsl_program, s.vertex_shader);
            if (s.fragment_shader)
                glDetachShader(glsl_program, s.fragment_shader);
            glDeleteProgram(glsl_program);
        }
        if (glsl_texture_3d)
            glDeleteTextures(1, &glsl_texture_3d);
    }
    glsl_program = 0;
    glsl_texture_3d = 0;
    s.vertex_shader = s.fragment_shader = 0;
    s.animated = false;
    s.per_bead_mode = 0;
    // Minus one makes shader_set_offset_uniform return without writing, so a location from the old
    // program is not used with the next one.
    s.offset_location = -1;
    if (extras_upcalls.silhouette_on)
        *extras_upcalls.silhouette_on = 0;
    bead_shader_on = 0;
    shaders_on = 0;
}

void load_shader_program(CommandArgs &args, int nargs)
{
    ShaderState &s = shader_state;
    // The old program goes before anything is read, so each failure below simply returns with no
    // shader in use.
    glsl_reset();
    std::string name = args.words[2];
    // Compared before the capital is put on, so only the lower-case spelling means unloading
    // alone.
    if (name == "none")
        return;
    // Only the first letter changes: `gooch` finds shaders/Gooch.vert, while the other letters
    // must already match the file names.
    if (!name.empty())
        name[0] = (char)toupper((unsigned char)name[0]);
    const std::string vertex_source = read_shader_source(name.c_str(), "vert");
    const std::string fragment_source = read_shader_source(name.c_str(), "frag");
    if (vertex_source.empty() || fragment_source.empty()) {
        complain("!one or more shaders not found");
        return;
    }
    const std::string vertex_file = "shaders/" + name + ".vert", fragment_file = "shaders/" + name + ".frag";
    const GLuint vertex = compile_shader(GL_VERTEX_SHADER, vertex_source, vertex_file);
    if (!vertex)
        return;
    const GLuint fragment = compile_shader(GL_FRAGMENT_SHADER, fragment_source, fragment_file);
    if (!fragment) {
        glDeleteShader(vertex);
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // The shader objects stay attached until the program goes.
    glDeleteShader(vertex);
    // Deleting an attached shader only marks it; it lives on until it is detached or its program
    // is deleted.
    glDeleteShader(fragment);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        complain(("!`" + vertex_file + "' and `" + fragment_file + "' do not link:\n" + object_log(program, true))
                     .c_str());
        // Detaching releases the two marked shader objects, and the program follows. glsl_program
        // has not been set yet, so it still reads 0.
        glDetachShader(program, vertex);
        glDetachShader(program, fragment);
        glDeleteProgram(program);
        return;
    }
    // Set before the starting values, because the uniform helpers find their locations through
    // glsl_program.
    glsl_program = program;
    s.vertex_shader = vertex;
    s.fragment_shader = fragment;
    shaders_on = 1;
    // Clears what an earlier shader left. Without this, Inferno loaded after Eroded would keep the
    // range and velocity of component 1.
    for (int k = 0; k < 3; ++k)
        s.offset[k] = s.minimum[k] = s.maximum[k] = s.velocity[k] = 0;
    s.per_bead_mode = 0;
    // "Offset" is a float in some shaders and a vector in others: its size
    // decides how many components the animation and the beads write.
    s.offset_location = glGetUniformLocation(program, "Offset");
    s.offset_components = 3;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char uniform[64];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, (GLuint)i, sizeof uniform, nullptr, &size, &type, uniform);
        // For example, a vec2 Offset gives 2, and later writes use glUniform2f. Any other type, or
        // no Offset at all, leaves 3. Names cut short by the 64-byte buffer cannot be mistaken for
        // this one.
        if (strcmp(uniform, "Offset") == 0)
            s.offset_components = type == GL_FLOAT ? 1 : type == GL_FLOAT_VEC2 ? 2 : 3;
    }
    if (needs_noise(name)) {
        glGenTextures(1, &glsl_texture_3d);
        // The upcall takes no texture name, so the new texture is bound around it. Binding 0
        // afterwards leaves the target empty, and a draw that needs the noise must bind
        // glsl_texture_3d itself.
        glBindTexture(GL_TEXTURE_3D, glsl_texture_3d);
        extras_upcalls.make_noise_texture_3d();
        glBindTexture(GL_TEXTURE_3D, 0);
    }
    {
        // The braces end the object's life before the code below runs, so the program is no longer
        // current when the Lattice script is executed.
        ProgramInUse in_use(program);
        set_starting_uniforms(name, args, nargs);
    }
    // Read only after set_starting_uniforms, which is where the mode is chosen.
    bead_shader_on = s.per_bead_mode != 0;
    if (name == "Lattice")
        execute_command_text("<init-lattice-shader.qvs");
}

void set_bead_shader_uniforms(int bead)
{
    ShaderState &s = shader_state;
    if (!glsl_program || s.per_bead_mode == 0 || bead < 0 || bead >= bead_count)
        return;
    // Only while the program draws (the knot pass of its use bits).
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // When the use bits leave the knot pass out, another program or none is current here, and a
    // write to this program's location would go to the wrong place.
    if ((unsigned)current != glsl_program)
        return;
    const Vector &p = bead_positions[bead];
    if (s.per_bead_mode == 1) {
        // Mode 1 keeps the bead's position in the shared offset, so the stored value afterwards is
        // that of the last bead drawn.
        s.offset[0] = (float)p.x, s.offset[1] = (float)p.y, s.offset[2] = (float)p.z;
        shader_set_offset_uniform(s.offset, false);
    } else if (s.per_bead_mode == 2) {
        // The scaled position stays in a local array and leaves the shared offset alone. With
        // offset_scale 0.5, a bead at (2, 4, -6) gives (1, 2, -3).
        const float scaled[3] = {(float)(p.x * s.offset_scale), (float)(p.y * s.offset_scale),
                                 (float)(p.z * s.offset_scale)};
        shader_set_offset_uniform(scaled, true);
    } else if (s.per_bead_mode == 3)
        orb_colour(bead);
}

int glsl_command(CommandArgs &args)
{
    if (!graphics_enabled)
        return 1;
    // Every branch below may touch OpenGL objects, which belong to the view window's context, so
    // it is made current first.
    extras_upcalls.view_window_make_current();
    const int n = args.nargs;
    const char *w1 = n >= 1 ? args.words[1] : "";
    if (match_prefix(w1, "shader"))
        load_shader_program(args, n);
    else if (match_prefix(w1, "colour")) {
        if (n >= 3)
            parse_colour_spec(args.words[2], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr);
    } else if (match_prefix(w1, "moff"))
        shader_state.offset_scale = args.reals[1];
    else if (match_prefix(w1, "off"))
        glsl_reset();
    else if (match_prefix(w1, "use")) {
        const char *w2 = args.words[2];
        if (match_prefix(w2, "knots"))
            glsl_use_bits = 1;
        else if (match_prefix(w2, "scenery"))
            glsl_use_bits = 2;
        else if (match_prefix(w2, "all"))
            glsl_use_bits = 3;
        else
            complain_s("!unknown option `%s'", w2);
    } else if (match_prefix(w1, "brcl")) {
        if (!glsl_program)
            complain("!no shader program is loaded");
        else {
            // The previous program returns at the end of this block. The lookup is unchecked, so a
            // loaded shader without BrickColor is left as it was, with no message.
            ProgramInUse in_use(glsl_program);
            uniform_3f("BrickColor", (float)args.reals[1], (float)args.reals[2], (float)args.reals[3]);
        }
    } else {
        complain_s("!unknown option `%s'", w1);
        return 1;
    }
    // Reached by every recognised first word, even when its branch complained, so the view is
    // marked for redrawing; only an unknown first word returns before this.
    sv::dirty = 1;
    return 1;
}
