// Blocks: named, coloured, axis-aligned boxes placed beside the link with
// `block`, drawn while blocks are on and kept in the native knot file as
// one BLOK section per block.
//
// BLOK section (big-endian, floats IEEE-754 singles):
//
//   offset  size  field
//   0       4     "BLOK"
//   4       4     u32 L = n + 36, the bytes after this field
//   8       n     name, no terminator
//   8+n     12    position x, y, z (the centre)
//   20+n    12    size x, y, z (edge lengths)
//   32+n    12    colour r, g, b (0..1)
//
// Names need not be unique: every lookup takes the first block of that
// name in list order.
#include "extras/extras.h"

#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/common.h"
#include "extras/upcalls.h"
#include "model/byte_order.h"
#include "model/colour.h"
#include "model/native_file.h"

// Holds the list of boxes and everything that acts on it: the `block` command, the drawing passes
// and the BLOK reader and writer. block_action checks the words of a command, finds the block
// through find_block and edits it in place, or hands over to block_create, block_delete and
// reset_blocks. New blocks arrive by block_create or read_blok_section, which both append to
// block_list and switch drawing on. The drawing and writing functions only read the list. Changes
// to a block, the switch or the current colour must be followed by mark_dirty.
int blocks_on = 0;
// A std::list, so a Block pointer handed out by find_block or block_create stays good while other
// blocks are added or erased.
std::list<Block> block_list;
// The colour copied into each block made by block_create, green at first. `block colour` changes
// it for later blocks only, and reset_blocks leaves it as it is.
double block_colour[3] = {0, 1, 0};

namespace {

// The bytes of a BLOK payload after the name: three float triples.
constexpr uint32_t BLOK_TRIPLES_BYTES = 36;

void mark_dirty()
{
    sv::dirty = 1;
}

void print_block_added(const Block &b)
{
    // The buffer is shared by the messages here, so each text is printed before the next is
    // formatted. snprintf cuts the text off if a long name would overrun it.
    snprintf(message_buffer, sizeof message_buffer,
             "added `%s' at (%.2f, %.2f, %.2f) of size %.2f x %.2f x %.2f\nwith colour (%.2f, %.2f, %.2f)\n",
             b.name.c_str(), b.position.x, b.position.y, b.position.z, b.size.x, b.size.y, b.size.z, b.colour[0],
             b.colour[1], b.colour[2]);
    print_message(message_buffer);
}

// Takes three consecutive numbers starting at word first_word. Reals are numbered one below words,
// so first_word 4 reads reals[3], reals[4] and reals[5], which belong to words 4, 5 and 6.
Vector words_vector(const CommandArgs &args, int first_word)
{
    return {args.reals[first_word - 1], args.reals[first_word], args.reals[first_word + 1]};
}

bool keyword_is(const char *word, const char *name)
{
    return match_prefix(word, name) != 0;
}

void print_usage(const char *text)
{
    print_message(text);
}

}  // namespace

// Returns a pointer into block_list, so edits through it change the stored block. It is null when
// no name matches and dangles once that block is erased.
Block *find_block(const char *name)
{
    for (Block &b : block_list)
        if (b.name == name)
            return &b;
    return nullptr;
}

// A null position means the origin and a null size the unit cube. The result points at the copy in
// the list, not at the local block.
Block *block_create(const char *name, const Vector *position, const Vector *size)
{
    Block b;
    b.name = name;
    b.position = position ? *position : Vector{0, 0, 0};
    b.size = size ? *size : Vector{1, 1, 1};
    // Copies raw bytes, so Block::colour has to keep the element type and length of block_colour.
    memcpy(b.colour, block_colour, sizeof b.colour);
    block_list.push_back(b);
    blocks_on = 1;
    mark_dirty();
    print_block_added(block_list.back());
    return &block_list.back();
}

// Removes the first block of that name and leaves later namesakes, which then become reachable by
// name. An unknown name gives false without a message, and blocks_on stays set even when the list
// becomes empty.
bool block_delete(const char *name)
{
    for (auto it = block_list.begin(); it != block_list.end(); ++it)
        if (it->name == name) {
            // Erasing invalidates `it`, so the function must return without advancing the loop.
            block_list.erase(it);
            mark_dirty();
            return true;
        }
    return false;
}

void reset_blocks()
{
    block_list.clear();
    blocks_on = 0;
    mark_dirty();
}

void draw_blocks()
{
    if (!blocks_on)
        return;
    for (const Block &b : block_list) {
        const double centre[3] = {b.position.x, b.position.y, b.position.z};
        const double size[3] = {b.size.x, b.size.y, b.size.z};
        draw_box(centre, size, b.colour);
    }
}

void draw_block_labels(const Vector *offset)
{
    for (const Block &b : block_list) {
        // The position is the centre, so the corners lie half a size either way. With centre (0,
        // 0, 0), size (2, 2, 2) and offset (1, 1, 1), one line runs from (1, 1, 1) to (2, 2, 2),
        // the other from (0, 0, 0) to (-1, -1, -1).
        Vector half, corner, end;
        mult_vector(&half, &b.size, 0.5);
        // The leading blank keeps the text clear of the end of its line.
        const std::string text = " " + b.name;
        // From the upper corner out along the offset, then from the lower
        // corner's label back in to the corner.
        add_vector(&corner, &b.position, &half);
        add_vector(&end, &corner, offset);
        glBegin(GL_LINES);
        glVertex3d(corner.x, corner.y, corner.z);
        glVertex3d(end.x, end.y, end.z);
        glEnd();
        // The text is drawn outside the glBegin/glEnd pairs, between which OpenGL allows few
        // calls.
        if (extras_upcalls.draw_text_8x13)
            extras_upcalls.draw_text_8x13(text.c_str(), end.x, end.y, end.z);
        sub_vector(&corner, &b.position, &half);
        add_vector(&end, &corner, offset);
        if (extras_upcalls.draw_text_8x13)
            extras_upcalls.draw_text_8x13(text.c_str(), end.x, end.y, end.z);
        glBegin(GL_LINES);
        glVertex3d(end.x, end.y, end.z);
        glVertex3d(corner.x, corner.y, corner.z);
        glEnd();
    }
}

// Returns 1 if at least one section was written and 0 for an empty list. The doubles are narrowed
// to single floats, so a value such as 0.1 comes back slightly changed.
int write_blok_sections(FILE *stream)
{
    for (const Block &b : block_list) {
        fwrite("BLOK", 1, 4, stream);
        // The length leaves out the tag and itself: a block named `abc` gives 3 + 36 = 39, and its
        // section takes 47 bytes in the file.
        const uint32_t length = (uint32_t)b.name.size() + BLOK_TRIPLES_BYTES;
        write_be32(&length, stream);
        fwrite(b.name.data(), 1, b.name.size(), stream);
        write_vector_as_be_floats(&b.position, stream);
        write_vector_as_be_floats(&b.size, stream);
        const Vector colour = {b.colour[0], b.colour[1], b.colour[2]};
        write_vector_as_be_floats(&colour, stream);
    }
    return block_list.empty() ? 0 : 1;
}

// Starts at the length field, so the caller must already have consumed the tag. Returns 0 when
// reading cannot go on and 1 when the stream stands after the section, whether or not it gave a
// block.
int read_blok_section(FILE *stream)
{
    uint32_t length = 0;
    if (!read_be32(&length, stream)) {
        complain("!Read error.");
        return 0;
    }
    // Tested before the length sizes the name string, so that a corrupt value does not cause a
    // huge allocation.
    if (length >= SECTION_LENGTH_LIMIT) {
        complain_d("!bad length (%d) for `BLOK' section", (int)length);
        return 0;
    }
    if (length < BLOK_TRIPLES_BYTES) {
        // Too short for the three triples: no block, the rest of the file
        // is read on.
        complain_d("!BLOK section of %d bytes is too short for a block, skipped", (int)length);
        skip_bytes(stream, (int)length);
        return 1;
    }
    // The length is unsigned and at least 36 here; a smaller one would wrap round in this
    // subtraction. A length of 41 leaves a name of 5 bytes, and 36 an empty name.
    std::string name(length - BLOK_TRIPLES_BYTES, '\0');
    if (!name.empty() && fread(&name[0], 1, name.size(), stream) != name.size()) {
        complain("!Read error.");
        return 0;
    }
    // A name stops at its first NUL, as a C string would.
    name.resize(strlen(name.c_str()));
    // Read in file order: position, size, colour. The block is appended only after all nine have
    // arrived, so a truncated section leaves the list unchanged.
    double values[9];
    for (double &v : values)
        if (!read_be_float_as_double(&v, stream)) {
            complain("!Read error.");
            return 0;
        }
    Block b;
    b.name = name;
    b.position = {values[0], values[1], values[2]};
    b.size = {values[3], values[4], values[5]};
    b.colour[0] = values[6], b.colour[1] = values[7], b.colour[2] = values[8];
    block_list.push_back(b);
    print_block_added(b);
    // The section has no field for the switch, so reading a block turns drawing on whatever it was
    // before.
    blocks_on = 1;
    mark_dirty();
    return 1;
}

void list_blocks()
{
    for (const Block &b : block_list) {
        snprintf(message_buffer, sizeof message_buffer,
                 "%s at (%.2f, %.2f, %.2f) size %.2f x %.2f x %.2f colour (%.2f, %.2f, %.2f)\n", b.name.c_str(),
                 b.position.x, b.position.y, b.position.z, b.size.x, b.size.y, b.size.z, b.colour[0], b.colour[1],
                 b.colour[2]);
        print_message(message_buffer);
    }
}

// Returns 1 on every path, refusals included; errors show only as messages. The keyword tests run
// in order, so a word that matches several options takes the first.
int block_action(CommandArgs &args)
{
    const int n = args.nargs;
    if (n == 0) {
        list_blocks();
        return 1;
    }
    const char *w = args.words[1];
    // After the name, the words of create, move and size are numbers but
    // their keywords.
    if (keyword_is(w, "create") || keyword_is(w, "move") || keyword_is(w, "size"))
        for (int i = 2; i < n; ++i) {
            // Real i belongs to word i + 1. In `create a at 1 2 3` n is 6, so i runs from 2 to 5
            // and words 3 to 6 are checked. A bad number ends the command before any block is
            // touched.
            const char *word = args.words[i + 1];
            double v;
            if (!keyword_is(word, "at") && !keyword_is(word, "size") && !keyword_is(word, "to") &&
                !keyword_is(word, "by") && !arg_real(args, i, &v))
                return 1;
        }
    // Complains itself when the name is unknown, so callers just return on null.
    auto named = [&](int word) -> Block * {
        Block *b = find_block(args.words[word]);
        if (!b)
            complain_s("!can't find block with name `%s'", args.words[word]);
        return b;
    };
    if (keyword_is(w, "init")) {
        reset_blocks();
    } else if (keyword_is(w, "create")) {
        // The word count picks the form: 2 for a bare name, 6 with a position, 10 with position
        // and size.
        if (n == 2)
            block_create(args.words[2], nullptr, nullptr);
        else if (n == 6 && keyword_is(args.words[3], "at")) {
            Vector at = words_vector(args, 4);
            block_create(args.words[2], &at, nullptr);
        } else if (n == 10 && keyword_is(args.words[3], "at") && keyword_is(args.words[7], "size")) {
            Vector at = words_vector(args, 4), size = words_vector(args, 8);
            block_create(args.words[2], &at, &size);
        } else
            print_usage("Usage:\nblock create NAME\nblock create NAME at X Y Z\nblock create NAME at X Y Z size XS "
                        "YS ZS\n");
    } else if (keyword_is(w, "move")) {
        // `to` replaces the position and `by` adds to it: a block at (1, 0, 0) moved by 0 2 0 ends
        // at (1, 2, 0). The form is checked before the name is looked up.
        const bool to = n == 6 && keyword_is(args.words[3], "to"), by = n == 6 && keyword_is(args.words[3], "by");
        if (!to && !by) {
            print_usage("Usage:\nblock move NAME to X Y Z\nblock move NAME by DELTA_X DELTA_Y DELTA_Z\n");
            return 1;
        }
        Block *b = named(2);
        if (!b)
            return 1;
        Vector v = words_vector(args, 4);
        if (to)
            b->position = v;
        else
            add_vector(&b->position, &b->position, &v);
        snprintf(message_buffer, sizeof message_buffer, "block `%s' moved to (%.2f, %.2f, %.2f)\n", b->name.c_str(),
                 b->position.x, b->position.y, b->position.z);
        print_message(message_buffer);
        mark_dirty();
    } else if (keyword_is(w, "size")) {
        // `to` takes three edge lengths, hence 6 words, but `by` takes one factor, hence 4. The
        // factor, word 4 or reals[3], multiplies the current size: 1 x 1 x 2 by 2 gives 2 x 2 x 4.
        const bool to = n == 6 && keyword_is(args.words[3], "to"), by = n == 4 && keyword_is(args.words[3], "by");
        if (!to && !by) {
            print_usage("Usage:\nblock size NAME to XSIZE YSIZE ZSIZE\nblock size NAME by SCALECHANGE\n");
            return 1;
        }
        Block *b = named(2);
        if (!b)
            return 1;
        if (to)
            b->size = words_vector(args, 4);
        else
            mult_vector(&b->size, &b->size, args.reals[3]);
        snprintf(message_buffer, sizeof message_buffer, "block `%s' sized to %.2f x %.2f x %.2f\n", b->name.c_str(),
                 b->size.x, b->size.y, b->size.z);
        print_message(message_buffer);
        mark_dirty();
    } else if (keyword_is(w, "delete")) {
        if (n != 2) {
            print_usage("Usage:\nblock delete NAME\n");
            return 1;
        }
        // Looked up first for its complaint, since block_delete reports a missing name only
        // through its result.
        if (!named(2))
            return 1;
        std::string name = args.words[2];
        block_delete(name.c_str());
        print_message_s("block `%s' deleted\n", name.c_str());
    } else if (keyword_is(w, "rename")) {
        if (n != 4) {
            print_usage("Usage:\nblock rename NAME to NEWNAME\n");
            return 1;
        }
        Block *b = named(2);
        if (!b)
            return 1;
        // Copied because the next assignment overwrites the name that the message still needs.
        std::string old = b->name;
        b->name = args.words[4];
        snprintf(message_buffer, sizeof message_buffer, "block `%s' renamed to `%s'\n", old.c_str(),
                 b->name.c_str());
        print_message(message_buffer);
        mark_dirty();
    } else if (keyword_is(w, "colour") || keyword_is(w, "color")) {
        if (n == 1) {
            snprintf(message_buffer, sizeof message_buffer, "current colour is (%.2f, %.2f, %.2f)\n", block_colour[0],
                     block_colour[1], block_colour[2]);
            print_message(message_buffer);
        } else if (n == 2) {
            // Parsed into locals, so a colour that cannot be read leaves the current one
            // untouched.
            double r, g, b;
            // The colour parser names what it could not read; this
            // command's own refusal follows.
            if (!parse_colour_spec(args.words[2], nullptr, nullptr, nullptr, nullptr, &r, &g, &b, nullptr, nullptr)) {
                complain_s("!unknown colour `%s'", args.words[2]);
                return 1;
            }
            block_colour[0] = r, block_colour[1] = g, block_colour[2] = b;
            mark_dirty();
        } else
            print_usage("usage:\nblock colour|color COLOURNAME\n");
    } else if (keyword_is(w, "on")) {
        blocks_on = 1;
        mark_dirty();
    } else if (keyword_is(w, "off") && n == 1) {
        // Only hides the blocks: the list is kept, and `block on` or adding a block shows them
        // again.
        blocks_on = 0;
        mark_dirty();
    } else if (keyword_is(w, "frame")) {
        if (n <= 5)
            print_message("block frame NAME at X Y Z size W [H]\nblock frame NAME at X Y Z size W [H] border R [Z]\n");
    } else
        complain_s("!unknown option `%s'", w);
    return 1;
}
