// `identify`, the `Fun` command and the random scene presets.
//
// `identify` hands the current knot to the outside constructor `identify`
// and `identify -r NAME` records the name it answers with.  `Fun` runs one
// of two hidden entertainments picked by the hash of its word: a scripted
// dynamics demonstration, or a number oracle that shows the catalogue
// knots 9.1 .. 9.49 in a 7 x 7 grid, marks six of them at random at every
// idle call (`test 649`), sounding a note for each, and reveals them with
// speech and music on the space key.
//
// The two presets `moire` uses: a rare red flash of the knot's emission
// and a random turn of the link and of the view.
#include "extras/extras.h"

#include <cstdio>
#include <string>

#include "common/common.h"
#include "common/line_runner.h"
#include "common/random.h"
#include "common/settings_vars.h"
#include "edit/deforming_maps.h"
#include "edit/motions.h"
#include "model/hash.h"
#include "physics/crossings.h"
#include "physics/data_file.h"

// The stored hashes of the two keywords: hash_65599 of the demonstration's
// word, the low 32 bits of hash_djb2 of the oracle's.
constexpr uint32_t FUN_DEMO_HASH = 0x07abb2eeu;
constexpr uint32_t FUN_ORACLE_HASH = 0xd541a9d6u;
// The oracle's keyword, for the space key's binding.
static const char ORACLE_WORD[] = "soothsayer";

int oracle_marks[49];
int oracle_mark_count = 0;
int oracle_consults = 0;
double oracle_start = 0.0;

int identify_command(CommandArgs &args)
{
    if (args.nargs >= 1 && std::string(args.words[1]) == "-r") {
        if (data_recording)
            record_data_string('i', args.nargs >= 2 ? args.words[2] : "");
        return 1;
    }
    if (!check_knot_for_crossings())
        return 1;
    std::string line = "construct identify";
    for (int k = 1; k <= args.nargs; ++k) {
        line += ' ';
        line += args.words[k];
    }
    int was = sv::silent;
    sv::silent = 1;
    execute_command_text(line.c_str());
    sv::silent = was;
    return 1;
}

static void run_lines(std::initializer_list<const char *> lines)
{
    for (const char *line : lines)
        execute_command_text(line);
}

void fun_demo()
{
    int anaglyph = extras_upcalls.anaglyph_on ? extras_upcalls.anaglyph_on() : 0;
    run_lines({"reset all", "panel set Dyna", "scale=.49", "Draw=f", "silent=t", "conway 2", "hstar=0", "hincr=0",
               "satu=0.4", "coll allow"});
    if (anaglyph)
        execute_command_text("anaglyph init");
    else if (rand_uniform() < 0.16)
        execute_command_text("back=red");
    run_lines({"ago 66", "split", "Draw=t", "ago 102", "anim cyl .9 1.45 14", "force 1", "zero", "power=4.8", "ago 8",
               "power=5", "go inf limit 65", "silent=f"});
}

void oracle_reveal()
{
    if (oracle_mark_count != 6) {
        complain("!something is wrong");
        return;
    }
    double elapsed = elapsed_seconds() - oracle_start;
    print_message("\n\n\n\n\n *** ");
    const char *congratulations = "Congratulations!  Your winning numbers might be: \t";
    print_message(congratulations);
    say_text(congratulations);
    busy_wait(0.2);
    midi_init();
    char line[64];
    for (int i = 0; i < 49; ++i) {
        if (!oracle_marks[i])
            continue;
        midi_play_note(30 + i, 127);
        snprintf(line, sizeof line, "colour %d 0.0 0.0 1.0", i);
        run_lines({line, "disp t"});
        snprintf(line, sizeof line, "%d \t", i + 1);
        print_message(line);
        say_text(line);
        busy_wait(0.2);
        snprintf(line, sizeof line, "colour %d 22.0 1.0 1.0", i);
        run_lines({line, "disp t"});
    }
    oracle_mark_count = 0;
    char duration[64];
    format_duration(duration, elapsed);
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE,
             "\n     oracle was consulted %d times during a time period of %s (%.1f times per second)\n",
             oracle_consults, duration, elapsed > 0 ? oracle_consults / elapsed : 0.0);
    print_message(format_buffer);
    for (int i = 0; i < 49; ++i) {
        if (!oracle_marks[i])
            continue;
        midi_play_note(30 + i, 127);
        snprintf(line, sizeof line, "colour %d 0.0 0.0 1.0", i);
        run_lines({line, "disp t"});
        busy_wait(0.2);
        snprintf(line, sizeof line, "colour %d 22.0 1.0 1.0", i);
        run_lines({line, "disp t"});
    }
    busy_wait(0.1);
    midi_close();
}

void oracle_draw()
{
    int was = sv::silent;
    sv::silent = 1;
    char line[64];
    do {
        oracle_mark_count = 0;
        for (int i = 0; i < 49; ++i) {
            double p = rand_real(3, 9) / 49;
            oracle_marks[i] = p > rand_uniform();
            snprintf(line, sizeof line, oracle_marks[i] ? "colour %d 22.0 1.0 1.0" : "colour %d 202.0 1.0 1.0", i);
            execute_command_text(line);
            oracle_mark_count += oracle_marks[i];
        }
    } while (oracle_mark_count != 6);
    for (int i = 0; i < 49; ++i)
        if (oracle_marks[i]) {
            midi_play_note(30 + i, 127);
            busy_wait(sv::par0);
        }
    ++oracle_consults;
    execute_command_text("disp t");
    busy_wait(sv::par1 + 0.05);
    sv::silent = was;
}

void oracle_setup(const char *second)
{
    if (match_prefix(second, "pick")) {
        execute_command_text("idlefunc");
        oracle_reveal();
        return;
    }
    int was = sv::silent;
    const bool music = match_prefix(second, "music");
    run_lines({"reset all", "trackmouse off", "back=black"});
    sv::verbose = 0;
    if (music)
        execute_command_text("play init");
    print_message("\n\n\n\n\n*** Let the oracle run for as long as you wish.  When you feel it is the right time,\n");
    print_message("    click on the window with the knots and hit the spacebar to select your numbers!\n\n");
    sv::silent = 1;
    run_lines({"alloc 9999", "ortho"});
    char line[96];
    for (int v = 0; v < 49; ++v) {
        snprintf(line, sizeof line, "load 9.%d", v + 1);
        run_lines({line, "fitto 10", "refl Q"});
        snprintf(line, sizeof line, "trans %f %f 0", (v % 7) * 24.0, -(v / 7) * 24.0);
        execute_command_text(line);
        if (v > 0)
            run_lines({"save |temp", "load |tmp", "load comb |temp"});
        execute_command_text("save |tmp");
    }
    run_lines({"centre", "scale=.047"});
    sv::silent = was;
    execute_command_text("idlefunc \"test 649\"");
    snprintf(line, sizeof line, "bindkey \" \" \"Fun %s pick\"", ORACLE_WORD);
    execute_command_text(line);
    execute_command_text("bindkey m \"play toggle\"");
    oracle_start = elapsed_seconds();
    oracle_consults = 0;
}

int Fun_command(CommandArgs &args)
{
    const char *word = args.nargs >= 1 ? args.words[1] : "";
    if (hash_65599(word) == FUN_DEMO_HASH)
        fun_demo();
    else if (static_cast<uint32_t>(hash_djb2(word)) == FUN_ORACLE_HASH)
        oracle_setup(args.nargs >= 2 ? args.words[2] : "");
    else
        complain("Fun is disabled until further notice!  Sorry....");
    return 1;
}

// Set while the knot's emission colour is the flash's red.
static bool emission_flashed = false;

void random_emission_flash()
{
    if (emission_flashed) {
        emission_flashed = false;
        execute_command_text("matrgb knot 0 0 0 e");
    }
    if (rand_integer(0, 20) == 0) {
        execute_command_text("matrgb knot 1 0 0 e");
        emission_flashed = true;
    }
}

// Turns the view about the model's z axis by 90 degrees, whatever the
// angle unit of `rotate`.
static void turn_view_quarter()
{
    char line[64];
    snprintf(line, sizeof line, "rotate z %.17g", 90.0 / rotation_angle_unit);
    execute_command_text(line);
}

void random_view_preset(int spin)
{
    if (rand_integer(0, 2) == 0)
        reflect_command("x", 0, "", 1);
    if (rand_integer(0, 2) == 0)
        reflect_command("y", 0, "", 1);
    if (rand_integer(0, 100) == 0)
        reflect_command("z", 0, "", 1);
    if (rand_integer(0, 102) == 0) {
        if (spin) {
            about_all_components('x', 0, rand_real(0, 360));
            about_all_components('y', 0, rand_real(0, 360));
        }
        about_all_components('z', 0, rand_real(0, 360));
    }
    if (rand_integer(0, 4) < 3)
        turn_view_quarter();
    else
        execute_command_text("rotate home");
}
