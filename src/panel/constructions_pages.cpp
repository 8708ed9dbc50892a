// The Lorenz page (panel 15), the Constructions page (panel 19: torus
// knots, Lissajous knots, chains and the braid widgets) and the catalogue
// page (panel 16: the decorative knot catalogues).
//
// Every construction runs with `silent` forced on and then redisplays the
// view; with "auto create" on, a changed slider builds the knot again.
#include <cstdio>
#include <cstdlib>

#include "common/random.h"
#include "construct/construct.h"
#include "construct/families.h"
#include "model/files.h"
#include "model/segment.h"
#include "panel/panel.h"
#include "panel/upcalls.h"

// Each flag makes its builder run once, so entering a page again adds no second set of widgets.
// The catalogue's flag is set only after its test file has been found.
static bool lorenz_built = false, constructions_built = false, catalogue_built = false;

static void view_redisplay()
{
    // The hook is a function pointer that may still be unset, so it is tested before the call.
    if (panel_upcalls.redisplay_view)
        panel_upcalls.redisplay_view();
}

// Runs the construction with `silent` on, then redisplays.
static void construct_silently(const char *line)
{
    // The old value is saved and put back, rather than cleared to 0, so a caller that was already
    // silent stays silent afterwards.
    const int silent = sv::silent;
    sv::silent = 1;
    execute_command_text(line);
    sv::silent = silent;
    view_redisplay();
}

// The six sliders write straight into lorenz_initial and lorenz_par and are given no change
// callback, so moving one starts nothing from here.
void build_lorenz_panel()
{
    if (lorenz_built)
        return;
    lorenz_built = true;
    const uint32_t P = page_mask(PAGE_LORENZ);
    const double H = 8;
    panel_slider(0x82, &lorenz_initial.x, nullptr, " x start", nullptr, P, 4, 268, H, 152, -55, 55);
    panel_slider(0x82, &lorenz_initial.y, nullptr, " y start", nullptr, P, 4, 259, H, 152, -55, 55);
    panel_slider(0x82, &lorenz_initial.z, nullptr, " z start", nullptr, P, 4, 250, H, 152, -55, 55);
    panel_slider(0x81, &lorenz_par.sigma, nullptr, " sigma", nullptr, P, 4, 238, H, 152, 0.5, 20);
    panel_slider(0x81, &lorenz_par.b, nullptr, " b", nullptr, P, 4, 229, H, 152, 1, 5);
    panel_slider(0x81, &lorenz_par.r, nullptr, " r", nullptr, P, 4, 220, H, 152, 5, 55);
}

// ---------------------------------------------------------------------------
// Constructions
// ---------------------------------------------------------------------------

// The page's switches and parameters.
static uint32_t torus_auto_create = 0, torus_auto_set = 0;
static int32_t torus_p = 2, torus_q = 3, torus_beads = 60;
static uint32_t lissajous_auto_create = 0, lissajous_auto_set = 0;
// The fourth frequency also chooses the command: 0 means the plain form, any other value the
// "2lissajous" form (see lissajous_create).
static int32_t lissajous_beads = 120, lissajous_n[4] = {2, 3, 5, 0};
static double lissajous_phase[3] = {0.1, 0.7, 0};
static uint32_t chain_auto_create = 0;
static int32_t chain_rings = 12, chain_ring_beads = 12, chain_twist = 0;
static double chain_angle = 0;

// Hard limits for the count that goes into the command. They are wider than the slider's range,
// which matches the automatic limits 30 to 222 below.
constexpr int32_t TORUS_BEADS_MIN = 5, TORUS_BEADS_MAX = 2000000000;
constexpr int32_t TORUS_AUTO_MIN = 30, TORUS_AUTO_MAX = 222;

// Builds the knot from the current parameters by way of a text command; the defaults give "torus 2
// 3 60". The argument is unused and is there to fit the button callback, so the change callbacks
// pass 0.
void torus_create(uint32_t)
{
    char line[128];
    snprintf(line, sizeof line, "torus %d %d %d", torus_p, torus_q, torus_beads);
    construct_silently(line);
}

static void clamp_torus_beads()
{
    if (torus_beads < TORUS_BEADS_MIN)
        torus_beads = TORUS_BEADS_MIN;
    if (torus_beads > TORUS_BEADS_MAX)
        torus_beads = TORUS_BEADS_MAX;
}

// Also the callback of the rtor, dtor, phi and rot sliders. Their values live in sv:: and are not
// part of the command text, so a change there only needs the knot created again.
void torus_nbeads_changed()
{
    clamp_torus_beads();
    if (torus_auto_create)
        torus_create(0);
}

// Suggests a bead count that grows with the windings and is multiplied by gcd(p, q), the number of
// components of a torus link. For 4 and 6: max(12, 18) + 4 + 6 + 10 = 38, times 2 gives 76. For 2
// and 3 the sum is 24, which is raised to 30; for 40 and 40 it is 210 * 40 = 8400, cut to 222.
int torus_auto_bead_count(int p, int q)
{
    const int ap = abs(p), aq = abs(q);
    // A gcd of 0 would wipe out the whole count, so 1 stands in for it.
    const int g = gcd(ap, aq) > 0 ? gcd(ap, aq) : 1;
    // The product is formed in long long and limited before it is narrowed to int.
    long long n = (long long)((3 * ap > 3 * aq ? 3 * ap : 3 * aq) + ap + aq + 10) * g;
    return (int)(n < TORUS_AUTO_MIN ? TORUS_AUTO_MIN : n > TORUS_AUTO_MAX ? TORUS_AUTO_MAX : n);
}

// The order matters: the new count is set first, shown on the ntor slider by the refresh, then
// clamped, and only then used by torus_create.
void torus_pq_changed()
{
    if (torus_auto_set) {
        torus_beads = torus_auto_bead_count(torus_p, torus_q);
        panel_refresh();
    }
    clamp_torus_beads();
    if (torus_auto_create)
        torus_create(0);
}

// Writes one of two commands, depending on the fourth frequency. With 0 there, only the first two
// phases are sent and phiz has no effect; otherwise four frequencies and three phases go out. The
// bead count comes last in both.
void lissajous_create(uint32_t)
{
    char line[256];
    const int32_t *n = lissajous_n;
    const double *f = lissajous_phase;
    // %.17g prints enough digits to read back the same double, so the default phase 0.1 is sent as
    // 0.10000000000000001.
    if (n[3] == 0)
        snprintf(line, sizeof line, "lissajous %d %d %d %.17g %.17g %d", n[0], n[1], n[2], f[0], f[1],
                 lissajous_beads);
    else
        snprintf(line, sizeof line, "2lissajous %d %d %d %d %.17g %.17g %.17g %d", n[0], n[1], n[2], n[3], f[0], f[1],
                 f[2], lissajous_beads);
    construct_silently(line);
}

void lissajous_changed()
{
    if (lissajous_auto_create)
        lissajous_create(0);
}

// Calls chain_command directly instead of going through command text, so it has to save, force and
// restore `silent` and redisplay by itself, as construct_silently does for the other two
// constructions.
void chain_create(uint32_t)
{
    const int silent = sv::silent;
    sv::silent = 1;
    chain_command(chain_rings, chain_ring_beads, 4, chain_twist, chain_angle);
    sv::silent = silent;
    view_redisplay();
}

void chain_changed()
{
    if (chain_auto_create)
        chain_create(0);
}

// The widgets are handed the addresses of this file's static variables, so a slider or box changes
// a parameter in place and the create functions read it from there. Within each block, the
// callback given to the sliders decides whether a change rebuilds.
void build_constructions_panel()
{
    if (constructions_built)
        return;
    constructions_built = true;
    const uint32_t P = page_mask(PAGE_CONS), c = panel_default_button_colour;
    const double H = 8;
    panel_label("Torus", P, 4, 278, 30, H);
    panel_label("knots", P, 4, 270, 30, H);
    panel_radio(RADIO_ANY_OF, &torus_auto_create, " auto create", P, 36, 276, 50, H);
    panel_button(nullptr, torus_create, 0, "create", nullptr, c, c, P, 90, 276, 30, H);
    panel_radio(RADIO_ANY_OF, &torus_auto_set, " auto set", P, 122, 276, 36, H);
    // N and M share one callback because the automatic bead count depends on both.
    panel_slider(0x982, nullptr, &torus_p, " N", torus_pq_changed, P, 4, 258, H, 74, 1, 40);
    panel_slider(0x982, nullptr, &torus_q, " M", torus_pq_changed, P, 82, 258, H, 74, 1, 40);
    panel_slider(0x981, nullptr, &torus_beads, " ntor", torus_nbeads_changed, P, 4, 249, H, 152, 30, 222);
    panel_slider(0x982, &sv::R_torus, nullptr, " rtor", torus_nbeads_changed, P, 4, 240, H, 74, 0, 12);
    panel_slider(0x982, &sv::d_torus, nullptr, " dtor", torus_nbeads_changed, P, 82, 240, H, 74, 0, 6);
    panel_slider(0x982, &sv::phi_torus, nullptr, " phi", torus_nbeads_changed, P, 4, 231, H, 74, 0, 22);
    panel_slider(0x982, &sv::rot_torus, nullptr, " rot", torus_nbeads_changed, P, 82, 231, H, 74, 0, 22);

    panel_label("Lissajous", P, 4, 216, 36, H);
    panel_label("knots", P, 4, 208, 30, H);
    panel_radio(RADIO_ANY_OF, &lissajous_auto_create, " auto create", P, 42, 214, 46, H);
    panel_button(nullptr, lissajous_create, 0, "create", nullptr, c, c, P, 90, 214, 30, H);
    panel_radio(RADIO_ANY_OF, &lissajous_auto_set, " auto set", P, 122, 214, 36, H);
    panel_slider(0x81, nullptr, &lissajous_beads, " Num bead", lissajous_changed, P, 4, 196, H, 152, 30, 600);
    const char *const freq[] = {" nx", " ny", " nz", " nk"};
    // Two columns by two rows: nx at (4, 187), ny at (82, 187), nz at (4, 178) and nk at (82,
    // 178).
    for (int i = 0; i < 4; ++i)
        panel_slider(0x982, nullptr, &lissajous_n[i], freq[i], lissajous_changed, P, 4 + 78 * (i % 2),
                     187 - 9 * (i / 2), H, 74, -15, 15);
    const char *const phase[] = {" phix", " phiy", " phiz"};
    // Each phase runs over one full turn, 0 to 2 pi, in rows at y 167, 158 and 149.
    for (int i = 0; i < 3; ++i)
        panel_slider(0x82, &lissajous_phase[i], nullptr, phase[i], lissajous_changed, P, 4, 167 - 9 * i, H, 152, 0,
                     6.283185307179586);

    panel_label("Chains", P, 4, 132, 30, H);
    panel_radio(RADIO_ANY_OF, &chain_auto_create, " auto create", P, 36, 132, 50, H);
    panel_button(nullptr, chain_create, 0, "create", nullptr, c, c, P, 90, 132, 30, H);
    panel_slider(0x82, nullptr, &chain_rings, " N", chain_changed, P, 4, 121, H, 152, 6, 102);
    panel_slider(0x82, nullptr, &chain_ring_beads, " K", chain_changed, P, 4, 112, H, 152, 6, 22);
    panel_slider(0x82, nullptr, &chain_twist, " twist", chain_changed, P, 4, 103, H, 152, -10, 10);
    braids_panel(P, 74);
}

// ---------------------------------------------------------------------------
// The catalogue page
// ---------------------------------------------------------------------------

static uint32_t catalogue_ortho = 0, catalogue_cyl_rad = 0, catalogue_untran = 0, catalogue_fitto = 0;

// The id packs two choices. Its hundreds pick the letter: below 100 gives d, 100 to 199 gives c,
// and 200 to 299 draws either with equal chance. Its last two digits pick the number, 3 to 8, or 2
// for the whole range. So 102 runs "knot cd \ri[3/8] c", and 205 runs "knot cd \ri[5/5]" followed
// by c or d.
void catalogue_button(uint32_t id)
{
    const double p = (id >= 100 && id < 200) ? 1.0 : (id >= 200 && id < 300) ? 0.5 : 0.0;
    execute_command_text("delete all");
    // These settings are sent before the knot is loaded. A cleared box sends nothing, so it does
    // not undo what an earlier press has set.
    if (catalogue_ortho)
        execute_command_text("ortho");
    if (catalogue_cyl_rad)
        execute_command_text("cyl=.4");
    if (catalogue_untran) {
        execute_command_text("scale=.23");
        execute_command_text("untran");
    }
    const int n = (int)(id % 100);
    // The value 2 is free to mean "3 to 8" because the buttons for single numbers start at 3.
    const int lo = n == 2 ? 3 : n, hi = n == 2 ? 8 : n;
    char line[128];
    snprintf(line, sizeof line, "knot cd \\ri[%d/%d] %c", lo, hi, p > rand_uniform() ? 'c' : 'd');
    execute_command_text(line);
    // Fitting and centring act on the knot, so they have to follow the command that loads it.
    if (catalogue_fitto) {
        execute_command_text("fitto 16");
        execute_command_text("centre mass");
    }
}

// Puts up the page only if a sample catalogue file can be opened. The probe is quiet, and on
// failure it returns before the flag is set, so a later entry tries again.
void build_catalogue_panel()
{
    if (catalogue_built)
        return;
    FILE *f = nullptr;
    if (!open_file_quietly("d3/0.k", "r", &f))
        return;
    fclose(f);
    catalogue_built = true;
    const uint32_t P = page_mask(PAGE_CAT), c = panel_default_button_colour;
    const double H = 8;
    panel_label("Knot catalogues (many stick)", P, 4, 216, 110, H);
    panel_label("Decorative knots", P, 4, 206, 70, H);
    panel_button(nullptr, catalogue_button, 2, "d3-d8", nullptr, c, c, P, 4, 196, 20, H);
    panel_button(nullptr, catalogue_button, 102, "c3-c8", nullptr, c, c, P, 4, 186, 20, H);
    panel_button(nullptr, catalogue_button, 202, "all", nullptr, c, c, P, 4, 176, 20, H);
    for (int k = 3; k <= 8; ++k) {
        char d[8], cc[8], both[16];
        snprintf(d, sizeof d, "d%d", k);
        snprintf(cc, sizeof cc, "c%d", k);
        snprintf(both, sizeof both, "c%d/d%d", k, k);
        // Columns are 22 apart for buttons 20 wide: k = 3 starts at x 26, clear of the range
        // buttons, and k = 8 starts at 136 and ends at 156.
        const double x = 26 + 22 * (k - 3);
        panel_button(nullptr, catalogue_button, (uint32_t)k, d, nullptr, c, c, P, x, 196, 20, H);
        panel_button(nullptr, catalogue_button, (uint32_t)(100 + k), cc, nullptr, c, c, P, x, 186, 20, H);
        panel_button(nullptr, catalogue_button, (uint32_t)(200 + k), both, nullptr, c, c, P, x, 176, 20, H);
    }
    panel_radio(RADIO_ANY_OF, &catalogue_ortho, " set ortho", P, 4, 164, 70, H);
    panel_radio(RADIO_ANY_OF, &catalogue_cyl_rad, " set cyl-rad", P, 80, 164, 70, H);
    panel_radio(RADIO_ANY_OF, &catalogue_untran, " untran", P, 4, 155, 70, H);
    panel_radio(RADIO_ANY_OF, &catalogue_fitto, " fitto 16", P, 80, 155, 70, H);
}
