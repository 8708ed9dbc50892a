// The command table: every command name of the language, in the order in
// which the dispatcher tries them.
//
// Names are grouped by first character; within a group the first name that
// the typed word abbreviates wins, so the order below is part of the
// language (it decides what every abbreviation means).  No name is a prefix
// of an earlier name of its group, so every name is reachable.
//
// The third column, `reach` (common/line_runner.h), says what a command may
// do outside the program: write files (REACH_WRITES_FILES), set a folder
// the program reads or writes in (REACH_SETS_FOLDER), set which outside
// program runs (REACH_SETS_PROGRAM), close or change a file the user has
// open (REACH_USER_FILES), close or hide windows and their output
// (REACH_WINDOWS), keep a setting that a later program start reads
// (REACH_LATER_PROGRAMS).  The dispatcher refuses such a command
// on a line from a loaded file, and one that sets a program also under
// -securely.  REACH_SOME_WORDS marks a command that does so only in some of
// its forms: the dispatcher lets it run and its handler refuses those
// forms through confinement_refuses.  REACH_STORES_LINE marks a command
// that keeps a line to run later (it keeps the line's origin with it).
// Every entry states its reach; a new command that writes files, sets a
// location or keeps a line must say so here.
#include "command/animation.h"
#include "command/command_table.h"
#include "command/conditions.h"
#include "command/constructor.h"
#include "command/dispatcher_actions.h"
#include "command/keyboard.h"
#include "command/aliases.h"
#include "model/metadata.h"
#include "command/reset.h"
#include "command/resources.h"
#include "command/startup.h"
#include "command/timers.h"
#include "command/web_links.h"
#include "command/buttons.h"
#include "construct/construct.h"
#include "construct/families.h"
#include "edit/edit.h"
#include "export/export.h"
#include "extras/extras.h"
#include "panel/panel.h"
#include "edit/editing_commands.h"
#include "extras/extras.h"
#include "lattice/lattice.h"
#include "model/primitives.h"
#include "model/files.h"
#include "model/history.h"
#include "model/info.h"
#include "model/link.h"
#include "model/load.h"
#include "common/random.h"
#include "model/save.h"
#include "model/sequence.h"
#include "model/snapshot.h"
#include "panel/panel.h"
#include "physics/physics.h"
#include "render/colour_command.h"
#include "render/draw_commands.h"
#include "render/render.h"
#include "tools/tools.h"

// Binds each typed command name to the function that carries it out and to the limits on where it
// may run; it is constant data with no logic of its own. A lookup walks the rows from the top,
// takes the first that fits, and the caller then runs that row's handler with the parsed
// arguments. Position therefore matters as much as content: "st" reaches stop, and so quit_action,
// because stop stands above stretch and string. Several names share one handler, such as exit,
// quit and stop, and rows that share a handler carry the same reach, so change them together.
const CommandEntry command_table[] = {
    // 2
    {"2lissajous", two_lissajous_action, REACH_NONE},
    // 3
    {"3doptions", threedoptions_action, REACH_NONE},
    // 4
    {"4dplane", fourd_plane_action, REACH_NONE},
    {"4dcurve", fourd_curve_action, REACH_NONE},
    {"4dto3d", fourd_to_3d_action, REACH_NONE},
    {"4doptions", fourd_options_action, REACH_NONE},
    // F
    {"Fun", Fun_command, REACH_NONE},
    // G
    {"GLinfo", glinfo_action, REACH_NONE},
    // P
    {"PCmap", PCmap_command, REACH_NONE},
    {"PCcom", PCcom_command, REACH_NONE},
    // Q
    {"QVpid", qvpid_action, REACH_NONE},
    // Z
    {"ZANGLE", zangle_action, REACH_NONE},
    // a
    {"ago", ago_action, REACH_NONE},
    {"abn", abn_action, REACH_NONE},
    {"about", about_action, REACH_NONE},
    {"addbead", addbead_action, REACH_NONE},
    {"alert", alert_action, REACH_NONE},
    {"alpha", alpha_action, REACH_NONE},
    {"ascii", ascii_action, REACH_NONE},
    {"angle", angle_action, REACH_NONE},
    {"allocate", allocate_action, REACH_NONE},
    {"alexander", alexander_action, REACH_WRITES_FILES | REACH_SETS_FOLDER | REACH_SETS_PROGRAM | REACH_SOME_WORDS},
    {"asmovie", asmovie_action, REACH_WRITES_FILES},
    {"asmsetup", asmsetup_action, REACH_NONE},
    {"acn", acn_action, REACH_NONE},
    {"align", align_action, REACH_NONE},
    {"arrows", arrows_action, REACH_NONE},
    {"anout", anout_action, REACH_WRITES_FILES},
    {"anaglyph", anaglyph_action, REACH_NONE},
    {"abcd", abcd_command, REACH_NONE},
    {"accbuffer", accbuffer_action, REACH_NONE},
    {"alias", alias_action, REACH_STORES_LINE},
    {"aa", aa_action, REACH_NONE},
    {"alternate", alternate_action, REACH_NONE},
    {"animate", animate_action, REACH_STORES_LINE},
    {"arc", arc_action, REACH_NONE},
    {"anchor", anchor_action, REACH_NONE},
    {"age", age_action, REACH_NONE},
    // b
    {"button", button_action, REACH_STORES_LINE},
    {"bend", bend_action, REACH_NONE},
    {"blendfunction", blendfunction_action, REACH_NONE},
    {"breakup", breakup_action, REACH_NONE},
    {"braid", braid_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    {"bssdl", bssdl_action, REACH_WRITES_FILES},
    {"bswap", bswap_action, REACH_NONE},
    {"bindkey", bindkey_action, REACH_STORES_LINE},
    {"backface", deprecated_action, REACH_NONE},
    {"bfacf", bfacf_command, REACH_WRITES_FILES | REACH_USER_FILES | REACH_STORES_LINE | REACH_SOME_WORDS},
    {"blink", blink_action, REACH_STORES_LINE},
    {"bptriad", deprecated_action, REACH_NONE},
    {"block", block_action, REACH_NONE},
    // c
    {"centre", centre_action, REACH_NONE},
    {"center", centre_action, REACH_NONE},
    {"cheapo", cheapo_action, REACH_NONE},
    {"cable", cable_action, REACH_NONE},
    {"cgraph", cgraph_action, REACH_NONE},
    {"chain", chain_action, REACH_NONE},
    {"close", close_action, REACH_NONE},
    {"clipplane", clipplane_action, REACH_NONE},
    {"clrfun", clrfun_action, REACH_NONE},
    {"cmode", cmode_action, REACH_NONE},
    {"companion", companion_action, REACH_NONE},
    {"conway", conway_action, REACH_NONE},
    {"construct", construct_action, REACH_SETS_FOLDER | REACH_SOME_WORDS},
    {"cursor", cursor_action, REACH_NONE},
    {"cut", cut_action, REACH_NONE},
    {"coords", coords_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    {"chkmouse", chkmouse_action, REACH_NONE},
    {"collision", collision_action, REACH_NONE},
    {"cwd", cwd_action, REACH_NONE},
    {"cubic", cubic_action, REACH_NONE},
    {"cmask", cmask_action, REACH_NONE},
    {"celtic", celtic_command, REACH_NONE},
    {"crossing", crossing_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    {"charge", obsolete_action, REACH_NONE},
    {"colour", colour_action, REACH_NONE},
    {"color", colour_action, REACH_NONE},
    {"cd", cd_action, REACH_SETS_FOLDER},
    {"cyl-rad", cyl_rad_action, REACH_NONE},
    // d
    {"delete", delete_action, REACH_NONE},
    {"dbuffer", dbuffer_action, REACH_NONE},
    {"display", display_action, REACH_NONE},
    {"draw", draw_action, REACH_NONE},
    {"do", not_implemented_command, REACH_NONE},
    {"double", double_action, REACH_NONE},
    {"dowker", dowker_action, REACH_WRITES_FILES | REACH_USER_FILES | REACH_SOME_WORDS},
    {"drop", drop_action, REACH_NONE},
    {"duplicate", duplicate_action, REACH_NONE},
    {"deform", deform_action, REACH_NONE},
    {"distance", distance_action, REACH_NONE},
    {"dxf", dxf_action, REACH_WRITES_FILES},
    {"disable", disable_action, REACH_NONE},
    {"dfunc", dfunc_action, REACH_NONE},
    {"demo", demo_action, REACH_WRITES_FILES | REACH_WINDOWS | REACH_SOME_WORDS | REACH_STORES_LINE},
    {"diagram", diagram_action, REACH_NONE},
    {"data", data_action, REACH_WRITES_FILES | REACH_USER_FILES | REACH_SOME_WORDS},
    {"dna", dna_command, REACH_NONE},
    {"dla", dla_command, REACH_NONE},
    // e
    {"eqmeasure", eqmeasure_action, REACH_NONE},
    {"energy", energy_action, REACH_NONE},
    {"exit", quit_action, REACH_WINDOWS | REACH_SOME_WORDS},
    {"echo", echo_action, REACH_NONE},
    {"enable", enable_action, REACH_NONE},
    {"exhibit", exhibit_action, REACH_STORES_LINE},
    {"entangling", entangling_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    {"embed", embed_action, REACH_NONE},
    {"edit", edit_command_action, REACH_NONE},
    {"eqclass", eqclass_command, REACH_SOME_WORDS},
    {"eye", eye_action, REACH_NONE},
    // f
    {"frame", frame_action, REACH_STORES_LINE},
    {"function", function_action, REACH_STORES_LINE},
    {"fitto", fitto_action, REACH_NONE},
    {"force", force_action, REACH_NONE},
    {"fmax", fmax_action, REACH_NONE},
    {"fullscreen", fullscreen_action, REACH_NONE},
    {"fog", fog_action, REACH_NONE},
    {"font", font_action, REACH_NONE},
    {"fly", fly_action, REACH_NONE},
    {"field", field_command, REACH_NONE},
    {"flex", flex_action, REACH_NONE},
    // g
    {"go", go_action, REACH_NONE},
    {"glue", glue_action, REACH_NONE},
    {"glmatrix", glmatrix_action, REACH_NONE},
    {"gflush", gflush_action, REACH_NONE},
    {"gentrace", gentrace_action, REACH_NONE},
    {"graph", graph_action, REACH_NONE},
    {"gloption", gloption_action, REACH_NONE},
    {"guipref", guipref_action, REACH_WRITES_FILES},
    {"glsl", glsl_command, REACH_NONE},
    {"gauss", gauss_action, REACH_WRITES_FILES | REACH_USER_FILES | REACH_SOME_WORDS},
    {"group", group_action, REACH_NONE},
    // h
    {"help", help_action, REACH_WINDOWS | REACH_SOME_WORDS},
    {"homfly", homfly_action, REACH_WRITES_FILES | REACH_SETS_FOLDER | REACH_SETS_PROGRAM | REACH_SOME_WORDS},
    {"hopf", hopf_action, REACH_NONE},
    {"hausdorff", hausdorff_action, REACH_NONE},
    {"hooke", obsolete_action, REACH_NONE},
    {"history", history_action, REACH_STORES_LINE},
    {"hedgehog", hedgehog_action, REACH_NONE},
    {"head", head_action, REACH_STORES_LINE},
    {"hide", hide_action, REACH_NONE},
    {"helix", helix_action, REACH_NONE},
    // i
    {"information", information_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    {"initialize", initialize_action, REACH_NONE},
    {"imgout", imgout_action, REACH_WRITES_FILES},
    {"if", if_action, REACH_NONE},
    {"identify", identify_command, REACH_NONE},
    {"idlefunc", idlefunc_action, REACH_STORES_LINE},
    {"imtile", imtile_action, REACH_WRITES_FILES},
    // j
    {"jitter", jitter_action, REACH_NONE},
    {"join", join_action, REACH_NONE},
    {"jvxout", jvxout_action, REACH_WRITES_FILES},
    {"joy", accepted_action, REACH_NONE},
    // k
    {"knot", knot_action, REACH_NONE},
    {"keep", keep_action, REACH_NONE},
    {"kpath", kpath_action, REACH_WRITES_FILES},
    // l
    {"load", load_action, REACH_NONE},
    {"luxo", luxo_action, REACH_NONE},
    {"light", light_action, REACH_NONE},
    {"length", length_action, REACH_NONE},
    {"lookat", lookat_action, REACH_NONE},
    {"lmcolour", lmcolour_action, REACH_NONE},
    {"line", line_action, REACH_NONE},
    {"lnknumber", lnknumber_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    {"lissajous", lissajous_action, REACH_NONE},
    {"laod", laod_action, REACH_NONE},
    {"ldna", ldna_command, REACH_WRITES_FILES | REACH_USER_FILES | REACH_SOME_WORDS},
    {"lsystem", lsystem_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    {"leap", leap_command, REACH_NONE},
    // m
    {"mass", mass_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    {"mbead", mbead_action, REACH_NONE},
    {"mangle", mangle_action, REACH_NONE},
    {"matrgb", matrgb_action, REACH_NONE},
    {"mathsv", mathsv_action, REACH_NONE},
    {"material", material_action, REACH_NONE},
    {"moebius", moebius_action, REACH_NONE},
    {"moire", moire_action, REACH_NONE},
    {"mf", mf_action, REACH_NONE},
    {"minterrupt", minterrupt_action, REACH_NONE},
    {"meta", meta_action, REACH_NONE},
    {"mode", mode_action, REACH_NONE},
    {"macro", macro_action, REACH_NONE},
    {"mcyl", deprecated_action, REACH_NONE},
    {"map", map_command, REACH_WINDOWS | REACH_SOME_WORDS},
    {"mrcout", mrcout_action, REACH_WRITES_FILES},
    {"movie", movie_command, REACH_NONE},
    // n
    {"name", name_action, REACH_NONE},
    {"nbeads", nbeads_action, REACH_NONE},
    {"nonprop", nonprop_action, REACH_NONE},
    {"nop", nop_action, REACH_NONE},
    {"nload", nload_action, REACH_WRITES_FILES},
    {"nap", nap_action, REACH_NONE},
    {"new", new_action, REACH_NONE},
    {"nlorenz", nlorenz_action, REACH_NONE},
    {"news", news_action, REACH_NONE},
    {"nstring", nstring_action, REACH_STORES_LINE},
    {"nzoo", nzoo_action, REACH_NONE},
    {"ncur", ncur_action, REACH_NONE},
    {"nseg", nseg_action, REACH_NONE},
    {"nexalon", tsolver_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    // o
    {"open", open_action, REACH_NONE},
    {"ortho", ortho_action, REACH_NONE},
    {"othickness", othickness_action, REACH_NONE},
    {"oload", oload_action, REACH_NONE},
    {"osave", osave_action, REACH_WRITES_FILES},
    {"ovoxel", ovoxel_action, REACH_WRITES_FILES},
    {"objout", objout_action, REACH_WRITES_FILES},
    {"oal", oal_command, REACH_NONE},
    {"osc", shm_action, REACH_NONE},
    {"orb", orb_command, REACH_NONE},
    {"orbit", orbit_command, REACH_NONE},
    // p
    {"psout", psout_action, REACH_WRITES_FILES},
    {"panel", panel_action, REACH_WRITES_FILES | REACH_SOME_WORDS | REACH_STORES_LINE},
    {"perspective", perspective_action, REACH_NONE},
    {"psoption", psoption_action, REACH_NONE},
    {"pspattern", pspattern_action, REACH_NONE},
    {"pause", nap_action, REACH_NONE},
    {"parameters", parameters_action, REACH_NONE},
    {"parsave", parsave_action, REACH_NONE},
    {"parrestore", parrestore_action, REACH_NONE},
    {"path", path_action, REACH_SETS_FOLDER},
    {"penta", penta_action, REACH_NONE},
    {"pzoo", pzoo_action, REACH_NONE},
    {"ppp", ppp_action, REACH_NONE},
    {"pop", pop_action, REACH_NONE},
    {"push", push_action, REACH_WINDOWS | REACH_SOME_WORDS},
    {"pairs", pairs_action, REACH_NONE},
    {"pdxf", pdxf_action, REACH_WRITES_FILES},
    {"pfdxf", pfdxf_action, REACH_WRITES_FILES},
    {"pgdxf", pgdxf_action, REACH_WRITES_FILES},
    {"psdl", psdl_action, REACH_WRITES_FILES},
    {"povray", povray_action, REACH_WRITES_FILES},
    {"profile", profile_action, REACH_NONE},
    {"prompt", prompt_action, REACH_NONE},
    {"pixaspect", pixaspect_action, REACH_NONE},
    {"plugin", plugin_action, REACH_SETS_PROGRAM},  // loads and runs code
    {"power", obsolete_action, REACH_NONE},
    {"project", project_action, REACH_NONE},
    {"plot", plot_action, REACH_NONE},
    {"play", play_command, REACH_NONE},
    // q
    {"quit", quit_action, REACH_WINDOWS | REACH_SOME_WORDS},
    {"qmapout", qmapout_action, REACH_WRITES_FILES},
    {"qmoption", qmoption_action, REACH_NONE},
    {"qq", accepted_action, REACH_NONE},
    // r
    {"rotate", rotate_action, REACH_NONE},
    {"rocket", rocket_action, REACH_NONE},
    {"revbeads", revbeads_action, REACH_NONE},
    {"reflect", reflect_action, REACH_NONE},
    {"refine", refine_action, REACH_NONE},
    {"reset", reset_action, REACH_NONE},
    {"read", read_action, REACH_NONE},
    {"reap", reap_action, REACH_NONE},
    {"require", require_action, REACH_NONE},
    {"rmsgo", rmsgo_action, REACH_NONE},
    {"rmsdistance", rmsdistance_action, REACH_NONE},
    {"rotsense", rotsense_action, REACH_NONE},
    {"rotor", rotor_action, REACH_NONE},
    {"random", random_action, REACH_NONE},
    {"rog", rog_action, REACH_NONE},
    {"record", record_action, REACH_WRITES_FILES},
    {"resize", resize_action, REACH_WINDOWS | REACH_SOME_WORDS},
    // s
    {"save", save_action, REACH_WRITES_FILES},
    {"sbuffer", sbuffer_action, REACH_NONE},
    {"smat", smat_action, REACH_NONE},
    {"sdl", sdl_action, REACH_WRITES_FILES},
    {"spactivate", spactivate_action, REACH_NONE},
    {"spslice", spslice_action, REACH_NONE},
    {"select", select_action, REACH_STORES_LINE},
    {"selfavoid", selfavoid_action, REACH_NONE},
    {"screensize", screensize_action, REACH_NONE},
    {"smovie", smovie_action, REACH_WRITES_FILES},
    {"skew", skew_action, REACH_NONE},
    {"sketch", sketch_action, REACH_NONE},
    {"sload", sload_action, REACH_NONE},
    {"ssave", ssave_action, REACH_WRITES_FILES},
    {"suspend", suspend_action, REACH_NONE},
    {"spin", spin_action, REACH_NONE},
    {"splane", splane_action, REACH_NONE},
    {"split", split_action, REACH_NONE},
    {"sphere", sphere_action, REACH_SOME_WORDS},
    {"swap", swap_action, REACH_NONE},
    {"swirl", swirl_action, REACH_NONE},
    {"stop", quit_action, REACH_WINDOWS | REACH_SOME_WORDS},
    {"stretch", stretch_action, REACH_NONE},
    {"string", string_action, REACH_NONE},
    {"special", special_action, REACH_NONE},
    {"seed", seed_action, REACH_NONE},
    {"shift", shift_action, REACH_NONE},
    {"safe", safe_action, REACH_NONE},
    {"snap", snap_action, REACH_NONE},
    {"snaff", snaff_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    {"sdxf", dxf_action, REACH_WRITES_FILES},
    {"spdxf", spdxf_action, REACH_WRITES_FILES},
    {"spsdl", spsdl_action, REACH_WRITES_FILES},
    {"spface", spface_action, REACH_WRITES_FILES},
    {"stlout", stlout_action, REACH_WRITES_FILES},
    {"scissor", scissor_action, REACH_NONE},
    {"sound", sound_command, REACH_SOME_WORDS | REACH_STORES_LINE},
    {"surface", surface_action, REACH_NONE},
    {"stats", stats_command, REACH_SOME_WORDS},
    {"scenery", scenery_command, REACH_SOME_WORDS},
    {"scale", scale_action, REACH_NONE},
    {"sunny", sunny_action, REACH_NONE},
    {"saxes", deprecated_action, REACH_NONE},
    {"sequence", sequence_action, REACH_WRITES_FILES | REACH_USER_FILES | REACH_SOME_WORDS},
    {"show", show_action, REACH_NONE},
    {"spool", spool_action, REACH_NONE},
    {"shm", shm_action, REACH_NONE},
    {"say", say_command, REACH_LATER_PROGRAMS | REACH_SOME_WORDS},
    {"showpnm", obsolete_action, REACH_NONE},
    {"spline", spline_action, REACH_NONE},
    // t
    {"twfix", twfix_action, REACH_NONE},
    {"tsp", tsp_action, REACH_NONE},
    {"thickness", thickness_action, REACH_NONE},
    {"tree", tree_action, REACH_NONE},
    {"ttt", accepted_action, REACH_NONE},
    {"tangle", tangle_action, REACH_NONE},
    {"tholder", tholder_action, REACH_NONE},
    {"torus", torus_action, REACH_NONE},
    {"translate", translate_action, REACH_NONE},
    {"tscheck", tscheck_action, REACH_NONE},
    {"tsolver", tsolver_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    {"trform", trform_action, REACH_NONE},
    {"tfunction", tfunction_action, REACH_STORES_LINE},
    {"triptych", triptych_action, REACH_NONE},
    {"tmax", tmax_action, REACH_NONE},
    {"txt", txt_action, REACH_STORES_LINE},
    {"texture", texture_action, REACH_NONE},
    {"timer", timer_action, REACH_NONE},
    {"test", test_action, REACH_WRITES_FILES | REACH_USER_FILES | REACH_SOME_WORDS},
    {"trough", trough_action, REACH_NONE},
    {"ted", ted_action, REACH_NONE},
    {"trackmouse", trackmouse_action, REACH_NONE},
    {"twist", twist_action, REACH_NONE},
    // u
    {"unknot", unknot_action, REACH_NONE},
    {"untran", untran_action, REACH_NONE},
    {"until", until_action, REACH_STORES_LINE},
    {"undo", undo_action, REACH_NONE},
    {"unhide", unhide_action, REACH_NONE},
    // v
    {"voxel", voxel_action, REACH_WRITES_FILES},
    {"version", version_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    {"vertex", vertex_action, REACH_WRITES_FILES},
    {"viewmatrix", viewmatrix_action, REACH_NONE},
    {"vport", vport_action, REACH_NONE},
    {"velocity", velocity_action, REACH_NONE},
    {"video", video_command, REACH_WRITES_FILES},
    // w
    {"while", not_implemented_command, REACH_NONE},
    {"writhe", writhe_action, REACH_NONE},
    {"winfo", winfo_action, REACH_WRITES_FILES | REACH_SOME_WORDS},
    {"warp", warp_action, REACH_NONE},
    {"wqed", wqed_action, REACH_NONE},
    {"wintest", wintest_action, REACH_NONE},
    {"wlayout", wlayout_action, REACH_WINDOWS | REACH_SOME_WORDS},
    {"wand", accepted_action, REACH_NONE},
    {"www", www_action, REACH_LATER_PROGRAMS | REACH_SOME_WORDS},
    {"worm", worm_command, REACH_NONE},
    {"whereis", whereis_action, REACH_NONE},
    {"wavefront", wavefront_command, REACH_NONE},
    // x
    {"xing", xing_action, REACH_NONE},
    // z
    {"zfunction", zfunction_action, REACH_NONE},
    {"zero", zero_action, REACH_NONE},
    {"zoo", zoo_action, REACH_NONE},
    {"zbuffer", zbuffer_action, REACH_NONE},
};

// The count comes from the array's own type, so a row added above is included without touching
// this line. The division is exact because the size of one row already includes its padding. It
// has to stand here, after the table: the header declares the array without a bound, and sizeof
// cannot be applied to such an incomplete type. The table ends without a closing null row, so a
// loop over it must stop at this count.
const int command_table_size = sizeof command_table / sizeof command_table[0];
