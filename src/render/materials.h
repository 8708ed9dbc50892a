// Materials: the thirteen surface slots that lit drawing takes its look
// from, each compiled into a GL display list and switched by use_material.
//
// A material is named by a word whose first character picks the slot
// ('s' or 'L' 0, 'b' 1, 'a' 2, 'm' 3, 'h' 4, '4' 5, 'c' or 'k' 7, 'C' 8,
// 'R' 9, 'S' 11, 'q' 12).  The records change with or without graphics
// (so `smat` and later exports see them); GL lists are compiled and
// called only with graphics.
#pragma once

#include "render/colour_function.h"

enum MaterialSlot {
    MATERIAL_SMOOTH = 0,
    MATERIAL_BEAD = 1,
    MATERIAL_ARROW = 2,
    MATERIAL_OBJECT = 3,
    MATERIAL_HIGHLIGHT = 4,
    MATERIAL_FOURD = 5,
    MATERIAL_UNUSED = 6,
    MATERIAL_CYLINDER = 7,
    MATERIAL_CLUSTER = 8,
    MATERIAL_SECOND_EYE = 9,
    MATERIAL_DNA_LOOP = 10,
    MATERIAL_UTILITY_SPHERE = 11,
    MATERIAL_BRUSH = 12,
    MATERIAL_COUNT = 13,
};

struct Material {
    float specular[3];
    float diffuse[3];
    float ambient[3];
    float shininess;
    float emission[3];
    float alpha;
};

extern Material materials[MATERIAL_COUNT];

// Calls the slot's display list (with graphics).
void use_material(int slot);
// Allocates the 13 lists and compiles every slot (with graphics).
void init_materials();
void build_material_list(int slot, const Material *m);
// The slot named by the word, or -1 after the complaint
// "unknown material `%s', choose from s b c a S C 4 q".
int material_slot_lookup(const char *name);

// The colours of a material that the setters change: the diffuse with
// the ambient at 0.2 times it, or one field alone.
enum MaterialPart {
    MATERIAL_PART_DIFFUSE_AND_AMBIENT,
    MATERIAL_PART_DIFFUSE,
    MATERIAL_PART_EMISSION,
    MATERIAL_PART_SPECULAR,
    MATERIAL_PART_AMBIENT,
};
// The part named by a component letter (d or none diffuse, e emission, s
// specular, a ambient), or false after the complaint.
bool material_part_lookup(int letter, MaterialPart *part);
// Sets a part of the slot's material to (r, g, b), each clamped to 0..1,
// and compiles and calls the slot's list again.
void material_set_colour(int slot, MaterialPart part, double r, double g, double b);
// The same from hue (degrees), saturation and value by colour_function.
void set_material_hsv(int slot, MaterialPart part, double h, double s, double v);
// Blending with source alpha and one minus source alpha (with graphics).
void material_enable_alpha_blending();
// The slot's alpha (0..1), with alpha blending on.
void material_set_alpha(int slot, double alpha);
// SPECULAR, DIFFUSE, AMBIENT, SHININESS, EMISSION and ALPHA of the slot.
void material_print(int slot);
void lmcolour_command();

// Grey materials and a lower saturation while anaglyph stereo is on.
void set_anaglyph_materials();
