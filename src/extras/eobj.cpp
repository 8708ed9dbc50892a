// Entity objects: the EOBJ reader and face writer, the builder from the
// link, references and freeing, the scenery's setters, drawing, the box of
// blocks, the obstacle box test and rasterising into the lattice grid.
//
// Textures are shared by image file: each file has one GL texture and a
// count of the entities that bind it, so freeing one object never deletes
// a texture that an entity of another object still uses.
#include "extras/eobj.h"

#include <GL/gl.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "common/common.h"
#include "extras/extras.h"
#include "extras/upcalls.h"
#include "model/link.h"

namespace {

// One shared texture per image file.
struct SharedTexture {
    // GL texture name; stays 0 when graphics are off or no texture maker is installed, and
    // draw_entity then draws the entity untextured.
    unsigned texture = 0;
    int users = 0;
};
// Keyed by the file name as written in the object file. An entry is erased when its last user
// goes, so the next use of that name loads the image again.
std::map<std::string, SharedTexture> shared_textures;

// The reader's line buffer, allocated on first use and kept.
std::vector<char> line_buffer;

// Characters dropped from the end of a line (never its first).
bool is_trailing_blank(char c)
{
    return c == '\b' || c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// LINE_END also covers a read error, since fgets returns null for both. The output pointer is set
// only for LINE_READ.
enum LineResult { LINE_READ, LINE_END, LINE_TOO_LONG };

// Reads one line of at most limit characters into the buffer, trailing
// blanks dropped.  A longer line is not split into two.
LineResult read_line(FILE *stream, int limit, char **out)
{
    // Sized for the largest limit a caller may pass, EOBJ_LINE. The one buffer serves every call,
    // so a returned line is valid only until the next read_line, including those made by a nested
    // read_eobj.
    if (line_buffer.size() < (size_t)EOBJ_LINE + 3)
        line_buffer.assign((size_t)EOBJ_LINE + 3, 0);
    char *buffer = line_buffer.data();
    // fgets stores at most limit + 1 characters and the terminator, which is just room for limit
    // characters and their newline.
    if (!fgets(buffer, limit + 2, stream))
        return LINE_END;
    size_t n = strlen(buffer);
    // A missing newline means an overlong line, except on the last line of a file that ends
    // without one; there fgets has met the end and feof is true.
    if (n > 0 && buffer[n - 1] != '\n' && !feof(stream)) {
        // The line goes on past the limit: drop the rest of it.
        int c;
        while ((c = fgetc(stream)) != EOF && c != '\n') {
        }
        return LINE_TOO_LONG;
    }
    // The first character is kept even if blank, so a line of spaces comes back as one space. A
    // bare line end is turned into the empty string just below.
    while (n > 1 && is_trailing_blank(buffer[n - 1]))
        buffer[--n] = 0;
    if (n == 1 && (buffer[0] == '\n' || buffer[0] == '\r'))
        buffer[0] = 0;
    *out = buffer;
    return LINE_READ;
}

// A complaint of the reader, with the line it was reading.
void reader_complaint(const char *text, int line)
{
    std::string full = std::string(text) + " (line #" + std::to_string(line) + ")";
    complain(full.c_str());
}

// Builds the row-major matrix Rx * Ry * Rz from angles in degrees. Applied to a column vector it
// turns about z first, then y, then x. With ax = 90 and the others 0, (0,1,0) goes to (0,0,1).
void rotation_about_axes(double m[9], double ax, double ay, double az)
{
    const double a = ax * M_PI / 180, b = ay * M_PI / 180, c = az * M_PI / 180;
    const double rx[9] = {1, 0, 0, 0, cos(a), -sin(a), 0, sin(a), cos(a)};
    const double ry[9] = {cos(b), 0, sin(b), 0, 1, 0, -sin(b), 0, cos(b)};
    const double rz[9] = {cos(c), -sin(c), 0, sin(c), cos(c), 0, 0, 0, 1};
    double t[9];
    // The result is written while the factors are still being read, so dst must differ from both p
    // and q; hence the intermediate t.
    auto multiply = [](double *dst, const double *p, const double *q) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                dst[3 * i + j] = p[3 * i] * q[j] + p[3 * i + 1] * q[3 + j] + p[3 * i + 2] * q[6 + j];
    };
    multiply(t, rx, ry);
    multiply(m, t, rz);
}

// Adds at the tail, which keeps the order of the file, and hands the entity over to the object:
// free_entities deletes it later.
void append_entity(eOBJ *object, EobjEntity *e)
{
    if (object->last_entity)
        object->last_entity->next = e;
    else
        object->first_entity = e;
    object->last_entity = e;
}

// Frees an object and every object chained behind it, with their entities and texture shares,
// whatever their reference counts say. Null is accepted and does nothing. The successor is read
// before its owner is deleted.
void delete_object_chain(eOBJ *object)
{
    while (object) {
        eOBJ *next = object->next;
        free_entities(object);
        free(object->name);
        delete object;
        object = next;
    }
}

// The texture of an image file, loaded on first use; false when the image
// cannot be read.
bool bind_shared_texture(EobjEntity *e, const std::string &file, bool alternate)
{
    auto it = shared_textures.find(file);
    if (it != shared_textures.end() && it->second.users > 0) {
        if (sv::Debug)
            fprintf(stderr, "reusing texture... ");
        e->flags |= ENTITY_SHARED_TEXTURE;
    } else {
        // On this and the next failure the entity's texture_file is still empty, so a later
        // drop_shared_texture takes nothing away from the count.
        if (!extras_upcalls.load_pam)
            return false;
        int width = 0, height = 0;
        uint32_t *pixels = extras_upcalls.load_pam(file.c_str(), &width, &height, alternate ? 1 : 0, 1.0);
        if (!pixels)
            return false;
        SharedTexture t;
        // Without graphics the image must still load, but the texture stays 0. The entry is
        // counted all the same, so binding and dropping work alike in both cases.
        if (graphics_enabled && extras_upcalls.make_texture)
            t.texture = extras_upcalls.make_texture(reinterpret_cast<const unsigned char *>(pixels), width, height,
                                                    GL_RGBA);
        free(pixels);
        // The new entry starts with no users; the increment below counts this entity, whether the
        // texture was loaded or reused.
        it = shared_textures.insert_or_assign(file, t).first;
    }
    ++it->second.users;
    e->texture = it->second.texture;
    // A filled-in file name marks that this entity holds one share, which drop_shared_texture must
    // give back exactly once.
    e->texture_file = file;
    return true;
}

// Gives back the entity's share of its texture; an entity without one is left alone. With two
// users the first call lowers the count to 1 and keeps the texture, the second reaches 0, deletes
// it and erases the entry. The entity's own fields are not cleared, so call this just before
// deleting it.
void drop_shared_texture(EobjEntity *e)
{
    if (e->texture_file.empty())
        return;
    auto it = shared_textures.find(e->texture_file);
    if (it == shared_textures.end())
        return;
    if (--it->second.users > 0) {
        if (sv::Debug)
            fprintf(stderr, "not deleting texture instance... ");
        return;
    }
    if (it->second.texture && graphics_enabled)
        glDeleteTextures(1, &it->second.texture);
    shared_textures.erase(it);
}

// Three numbers at the start of the text, as "%lf %lf %lf" reads them.
bool read_three_numbers(const char *text, Vector *v)
{
    char *end = nullptr;
    double *out[3] = {&v->x, &v->y, &v->z};
    for (double *x : out) {
        *x = strtod(text, &end);
        // strtod leaves end at the start when it finds no number. Components read before the
        // failure have already been stored in v, so the caller must not use it then. Text after
        // the third number is ignored.
        if (end == text)
            return false;
        text = end;
    }
    return true;
}

// Words of an entity's text: after leading blanks, one more than the
// places where a non-blank follows a blank.
int count_words(const char *text)
{
    while (*text == ' ')
        ++text;
    // Starting at 1 makes an empty text count as one word. For points and lines parse_eobj_entity
    // then fails on the missing number instead of adding an empty entity.
    int n = 1;
    for (const char *p = text; *p; ++p)
        if (p[0] == ' ' && p[1] && p[1] != ' ')
            ++n;
    return n;
}

}  // namespace

// Factor applied to the vertices of each object that read_eobj loads, multiplied by the file's own
// S value; objects loaded earlier keep their size.
double scenery_vertex_scale = 1.0;
// Nonzero makes the index pairs of an F entity read as normal then vertex.
int old_fancy_normals = 0;

// Builds one entity from its letter and index list. It is appended only after every check has
// passed; on failure it is deleted, its texture share is returned and the object's list is
// unchanged. The vertices must have been read before, since the indices are checked against
// vertex_count.
bool parse_eobj_entity(eOBJ *object, char letter, const char *text, bool alpha_fixed, bool cull, double r, double g,
                       double b, double alpha, double point_size, double line_width)
{
    EobjEntity *e = new EobjEntity();
    e->red = r, e->green = g, e->blue = b, e->alpha = alpha;
    e->point_size = point_size, e->line_width = line_width;
    auto fail = [&](const char *message) {
        if (message)
            complain(message);
        drop_shared_texture(e);
        delete e;
        return false;
    };
    if (letter == 'i' || letter == 'I') {
        const char *end = text;
        while (*end && *end != ' ')
            ++end;
        std::string file(text, (size_t)(end - text));
        if (!bind_shared_texture(e, file, letter == 'I'))
            return fail(nullptr);
        // Steps over the blank, but stays on the terminator when nothing follows the file name;
        // the polygon check then refuses the line.
        text = *end ? end + 1 : end;
        letter = 'f';
    }
    // Such an entity keeps the alpha of the file: set_eobj_alpha passes over it.
    if (alpha_fixed)
        e->flags |= ENTITY_ALPHA_FIXED;
    if (cull)
        e->flags |= ENTITY_CULL;
    bool polygon = false;
    // F, f and g are all polygons: F is lit with a normal per vertex, f is lit with its face
    // normal, and g is unlit.
    switch (letter) {
    case 'F':
        e->flags |= ENTITY_LIT | ENTITY_PAIRED;
        polygon = true;
        break;
    case 'f':
        e->flags |= ENTITY_LIT;
        polygon = true;
        break;
    case 'g':
        polygon = true;
        break;
    case 'l':
        e->primitive = EOBJ_LINE_LOOP;
        break;
    case 'p':
        e->primitive = EOBJ_POINTS;
        break;
    case 's':
        e->primitive = EOBJ_LINE_STRIP;
        break;
    default:
        snprintf(message_buffer, sizeof message_buffer, "!unknown entity `%c' found!", letter);
        return fail(message_buffer);
    }
    if (polygon)
        e->primitive = EOBJ_POLYGON;
    const int words = count_words(text);
    if (polygon && words < 3) {
        snprintf(message_buffer, sizeof message_buffer, "!bad polygon found with too few (%d) vertices!", words);
        return fail(message_buffer);
    }
    const bool paired = (e->flags & ENTITY_PAIRED) != 0;
    // Three vertices with a normal each make the minimum of six numbers.
    if (paired && (words < 6 || words % 2 != 0)) {
        snprintf(message_buffer, sizeof message_buffer,
                 "!bad fancy polygon found with too few or odd number (%d) vertices!", words);
        return fail(message_buffer);
    }
    // Only digits and blanks pass, so signs, decimal points and stray letters are refused before
    // strtol could stop at them halfway through the list.
    for (const char *p = text; *p; ++p)
        if ((*p < '0' || *p > '9') && *p != ' ' && *p != '\t' && *p != '\n') {
            snprintf(message_buffer, sizeof message_buffer, "!bad character `%c' found", *p);
            return fail(message_buffer);
        }
    // "F 0 3 1 4 2 5" has six words and so three vertices. The loop below makes the vertices 0, 1,
    // 2 and the normals 3, 4, 5; with old_fancy_normals set the two lists change places.
    const int count = paired ? words / 2 : words;
    e->indices.resize((size_t)count);
    if (paired)
        e->normal_indices.resize((size_t)count);
    // Pairs are vertex then normal, or normal then vertex with the old
    // order.
    const bool normal_first = old_fancy_normals != 0;
    const char *p = text;
    for (int k = 0; k < (paired ? 2 * count : count); ++k) {
        char *end = nullptr;
        long v = strtol(p, &end, 10);
        if (end == p)
            return fail("!too few vertex indices found");
        p = end;
        // Normals are checked too, because they are looked up in the same vertex table. A number
        // too large for a long comes back from strtol as LONG_MAX and is refused here as well.
        if (v < 0 || v >= object->vertex_count) {
            snprintf(message_buffer, sizeof message_buffer, "!alarming value of %ld found for vertex index", v);
            return fail(message_buffer);
        }
        if (!paired)
            e->indices[(size_t)k] = (int32_t)v;
        else if ((k % 2 == 0) != normal_first)
            e->indices[(size_t)(k / 2)] = (int32_t)v;
        else
            e->normal_indices[(size_t)(k / 2)] = (int32_t)v;
    }
    append_entity(object, e);
    return true;
}

// Reads a header, the vertices and then the lines that set attributes or add entities; the
// transform, normals and bounding box follow once all lines are in. A failure frees everything
// read so far, chained objects included, and returns null. Otherwise the caller owns the object.
eOBJ *read_eobj(FILE *stream, int load_flags, double alpha_argument)
{
    eOBJ *object = new eOBJ();
    object->flags = load_flags;
    // Colour, alpha, point size and line width act on the entities that follow them in the file.
    // The scale, offset and rotation are applied at the end and so act on all vertices, wherever
    // their lines stand.
    double r = 1, g = 1, b = 1, alpha = 1, point_size = 1, line_width = 1, scale = 1;
    Vector offset = {0, 0, 0};
    int cull = 1;
    bool alpha_set = false, transform = false, rotated = false;
    double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int line_number = 0;
    char *line = nullptr;
    auto fail = [&](const char *message) -> eOBJ * {
        reader_complaint(message, line_number);
        delete_object_chain(object);
        return nullptr;
    };

    // Comments, the first naming the object, then the count.
    LineResult got;
    for (;;) {
        got = read_line(stream, EOBJ_HEADER_LINE, &line);
        ++line_number;
        if (got == LINE_END)
            return fail("!end of file before the number of vertices");
        if (got == LINE_TOO_LONG)
            return fail("!line too long");
        if (line[0] != '#')
            break;
        // Only the very first line can name the object, and its first two characters are skipped:
        // "# cube" gives "cube".
        if (line_number == 1 && strlen(line) >= 3)
            replace_string(&object->name, line + 2);
    }
    // A line that does not start with a number yields 0 here and is refused by the range check.
    const long count = strtol(line, nullptr, 10);
    if (count < 1 || count > EOBJ_MAX_VERTICES) {
        snprintf(message_buffer, sizeof message_buffer, "Absurd value of %ld for number of vertices!", count);
        return fail(message_buffer);
    }
    object->vertex_count = (int)count;
    // Reserves at most 65536 places in advance, so a large count in a file with few lines does not
    // claim the memory at once; the vector grows beyond that as vertices arrive.
    object->vertices.reserve((size_t)std::min<long>(count, 1 << 16));
    for (long k = 0; k < count; ++k) {
        got = read_line(stream, EOBJ_VERTEX_LINE, &line);
        ++line_number;
        if (got == LINE_END) {
            snprintf(message_buffer, sizeof message_buffer, "!end of file after %ld of %ld vertices", k, count);
            return fail(message_buffer);
        }
        Vector v;
        // The length result must be tested first, because an overlong line leaves the line pointer
        // unchanged.
        if (got == LINE_TOO_LONG || !read_three_numbers(line, &v))
            return fail("!error on input line, expecting three numbers");
        object->vertices.push_back(v);
    }
    object->up = {0, 1, 0};
    object->forward = {0, 0, 1};

    while ((got = read_line(stream, EOBJ_LINE, &line)) != LINE_END) {
        ++line_number;
        if (got == LINE_TOO_LONG)
            return fail("!line too long");
        if (line[0] == '#') {
            // After the vertices a `#' line starts another object, which the nested call reads up
            // to the end of the stream; hence the break. It gets neither this object's load flags
            // nor its alpha argument, and its complaints count lines from the one after the `#'.
            object->next = read_eobj(stream, 0, 1.0);
            // The chained object has given its own complaint.
            if (!object->next) {
                delete_object_chain(object);
                return nullptr;
            }
            break;
        }
        const char letter = line[0];
        // An empty line has the terminator as its letter, so it is refused here too.
        if (!isalpha((unsigned char)letter))
            return fail("!error on input line");
        // The data start after the letter and one separator; a line of a single letter has no such
        // place and gets the empty string.
        const char *text = strlen(line) >= 2 ? line + 2 : "";
        double v[3];
        int expected = 0;
        switch (letter) {
        case 'c': case 'o': case 'r':
            expected = 3;
            break;
        case 'a': case 'b': case 'P': case 'L': case 'S':
            expected = 1;
            break;
        default:
            break;
        }
        if (expected) {
            // Three numbers are always asked for, so a surplus is noticed: "a 0.5 1" finds two
            // where one is expected. Empty text returns EOF, which the next lines turn into 0 for
            // the message.
            int found = sscanf(text, "%lf %lf %lf", &v[0], &v[1], &v[2]);
            if (found < 0)
                found = 0;
            if (found != expected) {
                snprintf(message_buffer, sizeof message_buffer,
                         "!distressing number of data elements (expected %d, found %d)", expected, found);
                return fail(message_buffer);
            }
            switch (letter) {
            case 'c':
                r = v[0], g = v[1], b = v[2];
                break;
            case 'a':
                alpha = v[0];
                alpha_set = true;
                object->flags |= EOBJ_COLOUR_SET;
                // Setting an alpha switches culling back on; a `b 0' for the same entities has to
                // come after it.
                cull = 1;
                break;
            case 'b':
                cull = v[0] != 0 ? 1 : 0;
                break;
            case 'P':
                point_size = v[0];
                break;
            case 'L':
                line_width = v[0];
                break;
            case 'S':
                scale = v[0];
                transform = true;
                break;
            case 'o':
                offset = {v[0], v[1], v[2]};
                transform = true;
                break;
            case 'r': {
                double m[9], t[9];
                rotation_about_axes(m, v[0], v[1], v[2]);
                // Successive r lines accumulate, with the new rotation multiplied on the right, so
                // the last one in the file acts on a vertex first. t holds the product because
                // rotation is still being read.
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        t[3 * i + j] = rotation[3 * i] * m[j] + rotation[3 * i + 1] * m[3 + j] +
                                       rotation[3 * i + 2] * m[6 + j];
                memcpy(rotation, t, sizeof rotation);
                rotated = transform = true;
                break;
            }
            }
            continue;
        }
        // In wireframe mode polygons given by F, f or g become closed line loops; textured ones
        // (i, I) remain polygons.
        char entity = letter;
        if ((load_flags & EOBJ_WIREFRAME) && (entity == 'F' || entity == 'f' || entity == 'g'))
            entity = 'l';
        if (!parse_eobj_entity(object, entity, text, alpha_set && alpha_argument != 0, cull != 0, r, g, b, alpha,
                               point_size, line_width))
            return fail("!bad entity found");
    }

    // Each vertex becomes rotation * (factor * (p - offset)). The offset is subtracted before
    // scaling: with `S 2', `o 1 0 0' and a vertex scale of 1, the vertex (3,0,0) moves to (4,0,0).
    if (transform || scenery_vertex_scale != 1.0) {
        const double factor = scenery_vertex_scale * scale;
        for (Vector &p : object->vertices) {
            Vector q;
            sub_vector(&q, &p, &offset);
            mult_vector(&q, &q, factor);
            if (rotated) {
                const double *m = rotation;
                p = {m[0] * q.x + m[1] * q.y + m[2] * q.z, m[3] * q.x + m[4] * q.y + m[5] * q.z,
                     m[6] * q.x + m[7] * q.y + m[8] * q.z};
            } else
                p = q;
        }
    }
    // Has to follow the transform, since the normals and planes are worked out from the final
    // vertex positions.
    compute_entity_normals(object);
    // vertices[0] exists because a count below 1 was refused above.
    object->bbox_min = object->bbox_max = object->vertices[0];
    for (const Vector &p : object->vertices) {
        min_vector(&object->bbox_min, &object->bbox_min, &p);
        max_vector(&object->bbox_max, &object->bbox_max, &p);
    }
    snprintf(message_buffer, sizeof message_buffer, "EOBJ bounding box: (%f, %f, %f) to (%f, %f, %f)\n",
             object->bbox_min.x, object->bbox_min.y, object->bbox_min.z, object->bbox_max.x, object->bbox_max.y,
             object->bbox_max.z);
    print_message(message_buffer);
    // Culling for the object as a whole follows the last value in force, while each entity carries
    // the value that held when it was read.
    if (cull)
        object->flags |= EOBJ_CULL;
    return object;
}

// Fills in the unit face normal and the plane of each polygon from its first three vertices; later
// vertices are assumed to lie in the same plane. Both point to the side from which the vertices
// run counter-clockwise. It must be run again if vertices move.
void compute_entity_normals(eOBJ *object)
{
    for (EobjEntity *e = object->first_entity; e; e = e->next) {
        if (e->primitive != EOBJ_POLYGON || e->indices.size() < 3)
            continue;
        const Vector &v0 = object->vertices[(size_t)e->indices[0]];
        const Vector &v1 = object->vertices[(size_t)e->indices[1]];
        const Vector &v2 = object->vertices[(size_t)e->indices[2]];
        Vector a, b, n;
        sub_vector(&a, &v2, &v1);
        sub_vector(&b, &v0, &v1);
        cross_vector(&n, &a, &b);
        // Three points on one line give a zero vector, which is kept as it is because it has no
        // direction to normalise.
        if (length2_vector(&n) > 0)
            normalize_vector(&n, &n);
        e->face_normal = n;
        // The plane through the three points: (A, B, C) = (V1 - V0) x
        // (V2 - V0) and D = -(A, B, C) . V0, which is -det[V0; V1; V2].
        // Written out because large files hold hundreds of thousands of
        // polygons.
        Vector p, q, m;
        sub_vector(&p, &v1, &v0);
        sub_vector(&q, &v2, &v0);
        cross_vector(&m, &p, &q);
        // The plane is not normalised, so only the sign of its value is meaningful. For (0,0,2),
        // (1,0,2), (0,1,2) it is (0,0,1,-2): a point at z = 3 gives 1, in front, and one at z = 1
        // gives -1, behind.
        e->plane[0] = m.x, e->plane[1] = m.y, e->plane[2] = m.z;
        e->plane[3] = -dot_vector(&m, &v0);
    }
}

// Counts this object's entities only, not those of chained objects; a null object has none.
int eobj_entity_count(const eOBJ *object)
{
    int n = 0;
    for (const EobjEntity *e = object ? object->first_entity : nullptr; e; e = e->next)
        ++n;
    return n;
}

// With which equal to 0 it writes the bare vertex lines, without a count; otherwise the polygons.
// The offset lets several objects share one vertex list: after an object of 8 vertices, the next
// is written with offset 8 and its index 0 becomes 8. Points and lines are skipped, and F polygons
// come out as f without their normals.
void write_eobj(FILE *stream, const eOBJ *object, int which, int index_offset)
{
    if (which == 0) {
        for (const Vector &v : object->vertices)
            fprintf(stream, "%f %f %f\n", v.x, v.y, v.z);
        return;
    }
    print_message_d("saving faces with offset %d\n", index_offset);
    fprintf(stream, (object->flags & EOBJ_CULL) ? "b 1\n" : "b 0\n");
    bool first = true;
    double last[3] = {0, 0, 0};
    for (const EobjEntity *e = object->first_entity; e; e = e->next) {
        if (e->primitive != EOBJ_POLYGON)
            continue;
        // A colour line is written only when the colour changes. The first flag forces one for the
        // first polygon even if it is black, which would otherwise equal the starting value of
        // last.
        if (first || e->red != last[0] || e->green != last[1] || e->blue != last[2]) {
            fprintf(stream, "c %f %f %f\n", e->red, e->green, e->blue);
            last[0] = e->red, last[1] = e->green, last[2] = e->blue;
            first = false;
        }
        fputc('f', stream);
        for (int32_t i : e->indices)
            fprintf(stream, " %d", i + index_offset);
        fputc('\n', stream);
    }
}

// Copies the link into a new object that the caller owns. Mode 1 makes a polygon of each
// component, mode 2 a band of quads between paired components and mode 4 lines; another mode
// yields the vertices without entities. Null is returned for fewer than three beads or when mode 2
// creates nothing.
eOBJ *eobj_from_link(int mode, int load_flags)
{
    if (bead_count < 3) {
        complain("!can't work with that");
        return nullptr;
    }
    eOBJ *object = new eOBJ();
    // Copying all beads in order makes a bead's number its vertex index, so the modes below can
    // store bead numbers directly.
    object->vertices.assign(bead_positions, bead_positions + bead_count);
    object->vertex_count = bead_count;
    object->flags = load_flags;
    auto entity = [&](int c, int primitive, int flags) {
        EobjEntity *e = new EobjEntity();
        const Component &k = component_table[c];
        e->red = k.red, e->green = k.green, e->blue = k.blue;
        e->primitive = primitive;
        e->flags = flags;
        append_entity(object, e);
        return e;
    };
    if (mode == 1) {
        for (int c = 0; c < component_count; ++c) {
            EobjEntity *e = entity(c, EOBJ_POLYGON, ENTITY_LIT);
            for (int j = component_table[c].first; j <= component_table[c].last; ++j)
                e->indices.push_back(j);
        }
    } else if (mode == 2) {
        if (component_count >= 2) {
            // Components are taken in pairs, 0 with 1, 2 with 3 and so on; with five components
            // the last has no partner and is left out.
            for (int c = 0; c < component_count - 1; c += 2) {
                const Component &p = component_table[c], &q = component_table[c + 1];
                // a and b advance together, one bead per quad, so both components need the same
                // number of beads.
                if (p.last - p.first != q.last - q.first) {
                    complain_dd("!skipping components %d and %d because they differ in number of beads", c, c + 1);
                    continue;
                }
                print_message_d("eobj_flags are %d\n", load_flags);
                int a = p.first, b = q.first;
                for (int j = p.first; j <= p.last; ++j) {
                    EobjEntity *e = entity(c, EOBJ_POLYGON, load_flags | ENTITY_LIT);
                    // The corners go forward along one component and back along the other. With
                    // closed components of beads 0-3 and 4-7 the first quad is 0, 1, 5, 4 and the
                    // last, across the closing edge, 3, 0, 4, 7.
                    e->indices = {a, bead_next[a], bead_next[b], b};
                    a = bead_next[a];
                    b = bead_next[b];
                }
            }
        }
        if (!object->first_entity) {
            complain("!no entities created!");
            delete_object_chain(object);
            return nullptr;
        }
    } else if (mode == 4) {
        for (int c = 0; c < component_count; ++c) {
            const Component &k = component_table[c];
            EobjEntity *e = entity(c, k.closed ? EOBJ_LINE_LOOP : EOBJ_LINE_STRIP, 0);
            for (int j = k.first; j <= k.last; ++j)
                e->indices.push_back(j);
        }
    }
    compute_entity_normals(object);
    return object;
}

// Gives up one reference and frees the object, with all objects chained behind it, when none is
// left. The caller must not use the pointer afterwards unless it holds another reference.
void release_eobj(eOBJ *object)
{
    if (!object)
        return;
    if (--object->reference_count > 0)
        return;
    if (sv::Debug && object->name)
        printf("del: %s ", object->name);
    delete_object_chain(object);
}

// Deletes the entities and returns their texture shares but keeps the vertices. The list ends up
// empty, so new entities can be appended. A null object is a caller's error and aborts the
// program.
void free_entities(eOBJ *object)
{
    if (!object) {
        fprintf(stderr, "eop != (eOBJptr) NULL\n");
        abort();
    }
    EobjEntity *e = object->first_entity;
    while (e) {
        EobjEntity *next = e->next;
        drop_shared_texture(e);
        delete e;
        e = next;
    }
    object->first_entity = object->last_entity = nullptr;
}

int eobj_texture_users(const char *file)
{
    auto it = shared_textures.find(file);
    return it == shared_textures.end() ? 0 : it->second.users;
}

// Changes only entities whose alpha the file did not fix, and switches culling on for those.
// Chained objects are not touched.
void set_eobj_alpha(eOBJ *object, double alpha)
{
    if (!object)
        return;
    object->flags |= EOBJ_COLOUR_SET;
    for (EobjEntity *e = object->first_entity; e; e = e->next)
        if (!(e->flags & ENTITY_ALPHA_FIXED)) {
            e->alpha = alpha;
            e->flags |= ENTITY_CULL;
        }
}

// Recolours entities by their number of vertices, both bounds included: low 3 and high 4 reach
// triangles and quads. A paired polygon counts its vertices, not the numbers on its line.
void set_eobj_colour_by_count(eOBJ *object, const double colour[3], int low, int high)
{
    if (!object)
        return;
    object->flags |= EOBJ_COLOUR_SET;
    for (EobjEntity *e = object->first_entity; e; e = e->next) {
        const int n = (int)e->indices.size();
        if (n >= low && n <= high)
            e->red = colour[0], e->green = colour[1], e->blue = colour[2];
    }
}

// Tests the bounding box, not the shape, and counts its faces as inside. Objects that are not
// marked as obstacles contain no point.
bool eobj_contains_point(const eOBJ *object, const Vector *p)
{
    if (!object || !(object->flags & EOBJ_OBSTACLE))
        return false;
    const Vector &lo = object->bbox_min, &hi = object->bbox_max;
    return p->x >= lo.x && p->x <= hi.x && p->y >= lo.y && p->y <= hi.y && p->z >= lo.z && p->z <= hi.z;
}

namespace {

// What the entity drawer last set, valid within one object's drawing.
struct DrawCache {
    // Sizes are kept as the entity gives them, before size_factor, so that factor has to stay the
    // same while one object is drawn.
    bool lighting, culling;
    double point_size, line_width;
    double colour[4];
};

double size_factor()
{
    const double tile = extras_upcalls.tile_line_width_factor ? *extras_upcalls.tile_line_width_factor : 1.0;
    return tile * sv::scale;
}

// Sends GL only the state that differs from the cache. This holds only while nothing else changes
// the lighting, culling, sizes or colour between two entities of an object.
void draw_entity(const eOBJ *object, const EobjEntity *e, DrawCache &cache)
{
    const bool lit = (e->flags & ENTITY_LIT) != 0;
    if (lit != cache.lighting) {
        if (lit)
            glEnable(GL_LIGHTING);
        else
            glDisable(GL_LIGHTING);
        cache.lighting = lit;
    }
    // Sent for every lit entity, since the normal is not cached; a paired polygon replaces it
    // vertex by vertex below.
    if (lit)
        glNormal3d(e->face_normal.x, e->face_normal.y, e->face_normal.z);
    const bool cull = (e->flags & ENTITY_CULL) != 0;
    if (cull != cache.culling) {
        if (cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        cache.culling = cull;
    }
    if (e->point_size != cache.point_size) {
        glPointSize((float)(e->point_size * size_factor()));
        cache.point_size = e->point_size;
    }
    if (e->line_width != cache.line_width) {
        glLineWidth((float)(e->line_width * size_factor()));
        cache.line_width = e->line_width;
    }
    const double colour[4] = {e->red, e->green, e->blue, e->alpha};
    if (memcmp(colour, cache.colour, sizeof colour) != 0) {
        glColor4dv(colour);
        memcpy(cache.colour, colour, sizeof colour);
    }
    const bool textured = e->texture != 0;
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, e->texture);
    }
    static const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The primitive is handed to GL unchanged, so the EOBJ_ values have to equal GL's own.
    glBegin((GLenum)e->primitive);
    for (size_t k = 0; k < e->indices.size(); ++k) {
        if (e->flags & ENTITY_PAIRED) {
            const Vector &n = object->vertices[(size_t)e->normal_indices[k]];
            glNormal3d(n.x, n.y, n.z);
        }
        // The first four vertices get the corners of the image. Any further vertex keeps GL's
        // current coordinate, the fourth corner (0,1), and the test keeps the index within the
        // table.
        if (textured && k < 4)
            glTexCoord2dv(corners[k]);
        const Vector &v = object->vertices[(size_t)e->indices[k]];
        glVertex3d(v.x, v.y, v.z);
    }
    glEnd();
    if (textured)
        glDisable(GL_TEXTURE_2D);
}

}  // namespace

void draw_eobj(const eOBJ *object)
{
    if (!graphics_enabled)
        return;
    for (; object; object = object->next) {
        // These starting values have to agree with the GL state set in the lines below: lighting
        // on, sizes of 1 times the factor, white. Otherwise draw_entity would skip a change that
        // is needed. Culling is filled in from the object's flag.
        DrawCache cache = {true, false, 1.0, 1.0, {1, 1, 1, 1}};
        // Set before the attributes are pushed, so white is also the current colour after the pop.
        glColor4d(1, 1, 1, 1);
        glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
        glLineWidth((float)size_factor());
        glPointSize((float)size_factor());
        if (extras_upcalls.use_material)
            extras_upcalls.use_material(3);
        glEnable(GL_LIGHTING);
        // The mode is chosen before colour material is enabled; the other way round, the current
        // colour would at once be written into whatever material property was selected before.
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        cache.culling = (object->flags & EOBJ_CULL) != 0;
        if (cache.culling)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        for (const EobjEntity *e = object->first_entity; e; e = e->next)
            draw_entity(object, e, cache);
        // Restores lighting, culling, sizes and colour after each object, so the next one in the
        // chain starts from the state its new cache assumes.
        glPopAttrib();
    }
}

void draw_box(const double centre[3], const double size[3], const double colour[3])
{
    if (!graphics_enabled)
        return;
    // The lighting group is saved as well, because the colour material mode and the material are
    // changed.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT);
    if (extras_upcalls.use_material)
        extras_upcalls.use_material(3);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glColor3dv(colour);
    glPushMatrix();
    glTranslated(centre[0], centre[1], centre[2]);
    // size holds full edge lengths, so the corners lie half of each to either side of the centre.
    // Each face lists its corners counter-clockwise as seen from outside, in agreement with its
    // normal, which keeps the faces visible under back-face culling.
    const double x = size[0] / 2, y = size[1] / 2, z = size[2] / 2;
    glBegin(GL_QUADS);
    glNormal3d(0, 0, 1);
    glVertex3d(-x, -y, z), glVertex3d(x, -y, z), glVertex3d(x, y, z), glVertex3d(-x, y, z);
    glNormal3d(0, 0, -1);
    glVertex3d(-x, -y, -z), glVertex3d(-x, y, -z), glVertex3d(x, y, -z), glVertex3d(x, -y, -z);
    glNormal3d(1, 0, 0);
    glVertex3d(x, -y, -z), glVertex3d(x, y, -z), glVertex3d(x, y, z), glVertex3d(x, -y, z);
    glNormal3d(-1, 0, 0);
    glVertex3d(-x, -y, -z), glVertex3d(-x, -y, z), glVertex3d(-x, y, z), glVertex3d(-x, y, -z);
    glNormal3d(0, 1, 0);
    glVertex3d(-x, y, -z), glVertex3d(-x, y, z), glVertex3d(x, y, z), glVertex3d(x, y, -z);
    glNormal3d(0, -1, 0);
    glVertex3d(-x, -y, -z), glVertex3d(x, -y, -z), glVertex3d(x, -y, z), glVertex3d(-x, -y, z);
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

// Writes value into the grid sites that the object covers; the grid holds n * n * n bytes and
// origin is the site of the scene's zero point. Inside means behind all polygon planes, which
// matches the shape for a convex body whose polygons face outwards. The bounding box and planes
// must be up to date.
void rasterize_eobj_into_lattice(const eOBJ *object, int value, uint8_t *grid, int n, const int origin[3])
{
    if (!object)
        return;
    snprintf(message_buffer, sizeof message_buffer,
             "rasterizing scenery object `%s' into cubic lattice with value %d\n", object->name ? object->name : "",
             value);
    print_message(message_buffer);
    const double lo_box[3] = {object->bbox_min.x, object->bbox_min.y, object->bbox_min.z};
    const double hi_box[3] = {object->bbox_max.x, object->bbox_max.y, object->bbox_max.z};
    // In doubles first: a box far outside (or not a number) must not
    // overflow an int on its way to the refusal.
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        // The box is rounded to sites, shifted by the origin and widened by two on both sides.
        // With origin 10, bounds of -1.4 and 1.4 give 7 and 13, which needs n of at least 14.
        const double low = std::round(lo_box[a]) + origin[a] - 2, high = std::round(hi_box[a]) + origin[a] + 2;
        // Comparisons with a NaN are false, so the negated form refuses one too. The loop over the
        // grid has not begun yet, so a refused object leaves the grid untouched.
        if (!(low >= 0) || !(high < n)) {
            complain("!bounding box of object doesn't lie within lattice");
            return;
        }
        lo[a] = (int)low;
        hi[a] = (int)high;
    }
    snprintf(message_buffer, sizeof message_buffer, "lattice bbox: (%d, %d, %d) --> (%d, %d, %d)\n", lo[0], lo[1],
             lo[2], hi[0], hi[1], hi[2]);
    print_message(message_buffer);
    // The polygons' planes in one flat array: a site is inside when no
    // plane has it on its positive side.
    std::vector<double> planes;
    for (const EobjEntity *e = object->first_entity; e; e = e->next)
        if (e->primitive == EOBJ_POLYGON)
            planes.insert(planes.end(), e->plane, e->plane + 4);
    const size_t count = planes.size() / 4;
    const double *pl = planes.data();
    for (int z = lo[2]; z <= hi[2]; ++z)
        for (int y = lo[1]; y <= hi[1]; ++y)
            for (int x = lo[0]; x <= hi[0]; ++x) {
                // Takes the site back into the object's coordinates, in which the planes are
                // given.
                const double px = x - origin[0], py = y - origin[1], pz = z - origin[2];
                bool outside = false;
                // Stops at the first plane that has the site in front of it. A value of exactly 0
                // counts as inside, so sites on a face are filled. Without any polygon no site is
                // outside and the whole widened box is filled.
                for (size_t k = 0; k < count && !outside; ++k)
                    outside = pl[4 * k] * px + pl[4 * k + 1] * py + pl[4 * k + 2] * pz + pl[4 * k + 3] > 0;
                // Sites outside keep their value, so objects can be added one after another. x
                // runs fastest: with n = 100 the site (3, 2, 1) is at (1 * 100 + 2) * 100 + 3 =
                // 10203. The size_t casts keep the product from overflowing an int on large grids.
                if (!outside)
                    grid[((size_t)z * (size_t)n + (size_t)y) * (size_t)n + (size_t)x] = (uint8_t)value;
            }
}
