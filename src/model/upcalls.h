// What the link model calls in the subsystems above it.
//
// Every subsystem builds on the link model, so the model includes none of
// their headers.  Where it needs one of their services (a step of a load,
// a section of the native file, a refresh of the control panel, the
// relaxation's bead deletion) it calls through this table, which start-up
// fills completely (command/connect.cpp) before anything runs; each slot
// holds the owner's routine of the same name, or the address of the
// owner's variable of that name.  Readers of the native file's sections of
// other subsystems are registered in the reader table instead
// (set_section_reader, model/native_file.h).
//
// Types
//   ModelUpcalls   the slots, grouped by the subsystem that fills them
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/vector.h"

struct ModelUpcalls {
    // Drawing, windows and views (render/)
    void (*set_interaction_mode)(int mode);
    // Window coordinates (x, y, depth) of a knot-space point.
    void (*project_point)(Vector *out, const Vector *in);
    // Recolours the components from the colour settings (forced, or only
    // where the drawing shows automatic hues).
    void (*auto_colour_components)(int force);
    // Cylinders and beads with a thin `cyl-rad` while smooth tubes are
    // drawn, for the lattice knots of a sequence file.
    void (*use_lattice_draw_style)();

    // Control panels and on-screen text (panel/)
    uint32_t *current_panel;
    uint32_t *current_subpanel;
    void (*panel_set_page)(uint32_t panel_mask, uint32_t subpanel_mask);
    void (*panel_set_history_buttons)(int back_active, int forward_active);
    void (*refresh_component_panel)();
    void (*txt_delete_knot_texts)();

    // Relaxation and measures (physics/)
    int (*delete_bead)(int bead);
    int (*delete_bead_checked)(int bead, int force);
    // The routine that gives the current energy (null when none).
    double (**energy_function)();
    uint8_t *data_recording;
    void (*record_data_string)(int code, const char *text);
    void (*record_data_real)(int code, double value);

    // Editing and rigid motions (edit/)
    void (*centre_link)();
    // `translate to`: moves components first..last so that the first bead of
    // the range lands on v.
    void (*translate_components_to)(int first, int last, Vector v);
    void (*translate_to_cubic_lattice)();
    void (*reflect_command)(const char *letters, int component, const char *word, int nargs);
    void (*fit_to_radius)(int size_given, double size);

    // Constructions, graph mode and tangle holders (construct/)
    int (*graph_allocate_tables)(int entries);
    int (*write_graph_file)(const char *name, int nargs);
    int (*save_graph_file)(FILE *stream, const char *name);
    void (*update_tangle_holders)(int all);

    // Specialist tools (tools/): worms, DNA triads and bases, DNA looping
    // results, the Celtic grid, height grids.
    int *worms_present;
    int *dnal_present;
    int *dna_triad_count;
    int *base_string_count;
    int *celtic_grid_present;
    void (*write_worm_sections)(FILE *stream);
    void (*write_dnal_section)(FILE *stream);
    int (*write_tria_section)(FILE *stream, int component);
    int (*write_atgc_section)(FILE *stream, int component);
    void (*write_celt_section)(FILE *stream);
    void (*free_worms)(int a, int b);
    int (*read_afm_file)(const char *name, int a, int b, int c, double x, double y);
    // A load or a construction has put a new link in place: the tools'
    // windows that draw a picture of their own instead of the link (the
    // equation box, the reaction-path tree) give the view back to it.
    void (*link_replaced)();

    // The lattice engine (lattice/): CUBE records and direction letters.
    bool (*read_cube_section)(FILE *stream);
    bool (*write_cube_section)(FILE *stream, int component);
    int (*read_cube_record)(int *count, FILE *stream, Vector *positions, int max);
    bool (*get_news_letter)(char *letter, const Vector *increment);

    // Exports (export/)
    void (*twfix_command)(int flag, double start_twist);

    // Extras (extras/): blocks, the energy guard's note, the note walker,
    // the proximity map.
    int (*write_blok_sections)(FILE *stream);
    void (*reset_blocks)();
    int *midi_on;
    void (*play_success_note)();
    void (*play_walker_restart)(int bead);
    int *map_open;
    void (*map_update)();
};

extern ModelUpcalls model_upcalls;
