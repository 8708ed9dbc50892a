// Tangle templates: links with tangle holders, installed under a letter
// of the tangle calculator.  Applying the letter places one tangle of the
// stack into each holder (the top tangle into holder 0) and converts the
// whole into the link:
//
//     tangle i, centred, lands at S·centre_i + x·u_i + y·v_i + z·w_i
//     its ends join the template:  NE -> bead[0]  NW -> bead[1]
//                                  SW -> bead[2]  SE -> bead[3]
//
// S, the largest of the tangles' holder scales, scales the template about
// the origin so that the tightest holder just fits its tangle; each tangle
// keeps its own size.  The templates of the basic polyhedra are knot
// files (NAMEtpoly.k, '*' written 's') loaded on first use of their
// letter.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "construct/construct.h"
#include "construct/tangles.h"
#include "construct/upcalls.h"

// A snapshot of a link taken by install_tangle_template, so it stays usable after the current link
// changes. The vectors first, last and closed run parallel, one entry per component, and first and
// last are inclusive indices into positions. The vector bead_nodes runs parallel to positions but
// owns nothing: put_tangles_in_template refills it with nodes created in the top tangle.
struct TangleTemplate {
    char letter;
    std::vector<TangleHolder> holders;
    std::vector<Vector> positions;
    std::vector<int> first, last, closed;
    std::vector<TangleBead *> bead_nodes;
    int holder_count() const { return (int)holders.size(); }
};

// Installed templates, in the order of installation.
static std::vector<std::unique_ptr<TangleTemplate>> tangle_templates;

std::string template_name_suffix;
std::vector<TangleCircle> tangle_circles;
double template_circle_radius = 0.0;
Vector template_circle_centre = {0.0, 0.0, 0.0};

// Calculator characters that are never template letters.
static const char RESERVED_TEMPLATE_CHARACTERS[] = "e><#*rxy@_0i?co!~zZ+-.,ND";

// The basic polyhedra whose templates load by letter: letter, name and
// number of holders.
struct TemplatePolyhedron {
    char letter;
    const char *name;
    int holders;
};
// Letters are case-sensitive: S here is the polyhedron 3*, while the s that
// apply_template_s_masses looks up is not in this table and exists only once a link has been
// installed under it.
static const TemplatePolyhedron TEMPLATE_POLYHEDRA[] = {
    {' ', "1*", 1},   {'S', "3*", 3},    {'a', "6*", 6},    {'b', "6**", 6},
    {'c', "6***", 6}, {'f', "8*", 8},    {'g', "9*", 9},    {'h', "10*", 10},
    {'j', "10**", 10}, {'k', "10***", 10}, {'m', "11*", 11},
};

static const TemplatePolyhedron *template_polyhedron(char letter)
{
    for (const TemplatePolyhedron &p : TEMPLATE_POLYHEDRA)
        if (p.letter == letter)
            return &p;
    return nullptr;
}

int template_polyhedron_holders(char letter)
{
    const TemplatePolyhedron *p = template_polyhedron(letter);
    return p ? p->holders : 0;
}

// The returned pointer stays good when more templates are installed, because the vector holds
// unique_ptrs and growing it moves those, not the templates.
static TangleTemplate *installed_template(char letter)
{
    for (auto &t : tangle_templates)
        if (t->letter == letter)
            return t.get();
    return nullptr;
}

// Answers without loading any file. An installed template comes first, as in find_tangle_template,
// so the count agrees with the template that would be applied.
int template_holder_count(char letter)
{
    if (TangleTemplate *t = installed_template(letter))
        return t->holder_count();
    return template_polyhedron_holders(letter);
}

// Copies the link's holders, positions and component ranges. A letter that cannot be used does not
// fail the call: the link is installed under t instead, after a message. Only a missing holder or
// fewer than two components returns 0.
int install_tangle_template(const char *word)
{
    if (tangle_holder_count <= 0) {
        complain("!need at least one tangle holder");
        return 0;
    }
    if (component_count < 2) {
        complain_d("!too few components (%d) to install as tangle template", component_count);
        return 0;
    }
    char letter = word && word[0] ? word[0] : 't';
    if (strchr(RESERVED_TEMPLATE_CHARACTERS, letter)) {
        snprintf(message_buffer, sizeof message_buffer, "`%c' is a reserved tangle command\n", letter);
        print_message(message_buffer);
        letter = 't';
    } else if (letter >= 'a' && letter <= 'k') {
        // A polyhedron letter must keep its holder count, since that decides how many tangles are
        // taken from the stack. For example, installing a link with 6 holders under f, which
        // expects 8, goes to t.
        const TemplatePolyhedron *p = template_polyhedron(letter);
        if (p && p->holders != tangle_holder_count) {
            snprintf(message_buffer, sizeof message_buffer,
                     "command `%c' expects %d tangle holders, current link has %d\n", letter, p->holders,
                     tangle_holder_count);
            print_message(message_buffer);
            letter = 't';
        }
    }
    TangleTemplate *t = installed_template(letter);
    if (t) {
        if (sv::verbose)
            print_message("overwriting previous template...\n");
    } else {
        // Only a new letter adds a record. A known one is refilled in place, so it keeps its
        // position in the list and pointers to it remain valid.
        tangle_templates.push_back(std::make_unique<TangleTemplate>());
        t = tangle_templates.back().get();
    }
    t->letter = letter;
    t->holders.assign(tangle_holder_table, tangle_holder_table + tangle_holder_count);
    t->positions.assign(bead_positions, bead_positions + bead_count);
    t->first.clear();
    t->last.clear();
    t->closed.clear();
    for (int c = 0; c < component_count; ++c) {
        t->first.push_back(component_table[c].first);
        t->last.push_back(component_table[c].last);
        t->closed.push_back(component_table[c].closed ? 1 : 0);
    }
    // Sized to match positions; the nodes exist only from a placement on.
    t->bead_nodes.assign((size_t)bead_count, nullptr);
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer,
                 "current link installed as tangle template with tangle calculator command `%c'\n", letter);
        print_message(message_buffer);
    }
    return 1;
}

std::string tangle_template_file_name(char letter)
{
    const TemplatePolyhedron *p = template_polyhedron(letter);
    if (!p)
        return "";
    // For b with the suffix 2 the name starts as 6**tpoly2.k and the loop turns it into
    // 6sstpoly2.k. A star in the suffix is replaced too.
    std::string name = std::string(p->name) + "tpoly" + template_name_suffix + ".k";
    for (char &c : name)
        if (c == '*')
            c = 's';
    return name;
}

// Goes through the current link: the file replaces it, and install_tangle_template then copies the
// result. The link that was there before is not put back, whether or not loading succeeds.
TangleTemplate *load_tangle_template(char letter)
{
    const TemplatePolyhedron *p = template_polyhedron(letter);
    if (!p)
        return nullptr;
    std::string name = tangle_template_file_name(letter);
    // Cleared first so that holders left from the previous link cannot be counted as the file's
    // own in the check below.
    tangle_holder_count = 0;
    if (!load_knot_file(name.c_str(), LOAD_REPLACE)) {
        tangle_holder_count = 0;
        return nullptr;
    }
    if (tangle_holder_count != p->holders) {
        snprintf(message_buffer, sizeof message_buffer,
                 "!file `%s' loaded, but has wrong number of tangle holders (has %d, expecting %d)", name.c_str(),
                 tangle_holder_count, p->holders);
        complain(message_buffer);
        tangle_holder_count = 0;
        return nullptr;
    }
    int installed = install_tangle_template(std::string(1, letter).c_str());
    // The template has its own copy of the holders by now, so the link's table is emptied.
    tangle_holder_count = 0;
    return installed ? installed_template(letter) : nullptr;
}

TangleTemplate *find_tangle_template(int load, char letter)
{
    if (TangleTemplate *t = installed_template(letter))
        return t;
    return load ? load_tangle_template(letter) : nullptr;
}

// Works in stages: collect the tangles, check the holders, find S, move the tangles, add the
// template's nodes, then join the two. Both failures return before any node is moved. On success
// the tangles are still on the stack, linked together and ready for tangles_to_link.
int put_tangles_in_template(TangleTemplate *t)
{
    const int h = t->holder_count();
    std::vector<Tangle *> tangles((size_t)h, nullptr);
    Tangle *p = tangle_stack.top;
    for (int i = 0; i < h; ++i) {
        if (!p) {
            complain("!put_tangles_in_template (): null TanglePtr");
            return 0;
        }
        tangles[(size_t)i] = p;
        p = p->older;
    }
    // Every holder must have a valid frame and ends within the template.
    for (const TangleHolder &holder : t->holders)
        for (int b : holder.beads)
            if (b < 0 || b >= (int)t->positions.size() || !(holder.radius > 0.0)) {
                // The radius is a divisor below. Written as a negated comparison, the test refuses
                // a NaN radius as well as zero and negative ones.
                complain("!tangle template has a holder without a usable disc");
                return 0;
            }
    const double margin = 0.2 * tangle_geometry.s + sv::close;
    double S = 0.0;
    for (int i = 0; i < h; ++i) {
        Vector lo, hi;
        centre_tangle(tangles[(size_t)i], &lo, &hi);
        // Once the tangle is centred, its upper corner holds the half extents, so d is the half
        // diagonal and a circle of that radius encloses the box at any rotation.
        double d = sqrt(hi.x * hi.x + hi.y * hi.y);
        // With half extents 3 and 4, d is 5; a margin of 1 and a holder radius of 2 give a scale
        // of 3. If another holder needs only 2, S is still 3.
        tangles[(size_t)i]->holder_scale = (d + margin) / t->holders[(size_t)i].radius;
        S = std::max(S, tangles[(size_t)i]->holder_scale);
    }
    for (int i = 0; i < h; ++i) {
        const TangleHolder &holder = t->holders[(size_t)i];
        for (TangleBead *b = tangles[(size_t)i]->first; b; b = b->next) {
            // Copied before the position is overwritten. With S = 3, centre (10, 0, 0) and u = (0,
            // 1, 0), a node at (2, 0, 0) lands at (30, 2, 0): S stretches the centre but not the
            // tangle.
            Vector q = b->position;
            Vector r;
            mult_vector(&r, &holder.centre, S);
            Vector d;
            mult_vector(&d, &holder.u, q.x);
            add_vector(&r, &r, &d);
            mult_vector(&d, &holder.v, q.y);
            add_vector(&r, &r, &d);
            mult_vector(&d, &holder.w, q.z);
            add_vector(&r, &r, &d);
            b->position = r;
            b->circle = i + 1;
        }
        // The nodes have moved, so the box cached by the centring no longer holds.
        tangles[(size_t)i]->extent_known = 0;
    }
    // The template's nodes join the top tangle's list only after the loop above; added earlier,
    // they would be moved into holder 0 along with that tangle.
    Tangle *top = tangles[0];
    t->bead_nodes.assign(t->positions.size(), nullptr);
    for (size_t b = 0; b < t->positions.size(); ++b) {
        TangleBead *node = new_tangle_bead(top);
        mult_vector(&node->position, &t->positions[b], S);
        node->circle = 0;
        t->bead_nodes[b] = node;
    }
    for (size_t c = 0; c < t->first.size(); ++c) {
        // A component with first 0 and last 3 gets the links 0-1, 1-2 and 2-3, and 3-0 if closed.
        // A single-bead component gets none, as it would link to itself.
        for (int b = t->first[c]; b < t->last[c]; ++b)
            link_tangle_beads(t->bead_nodes[(size_t)b], t->bead_nodes[(size_t)b + 1]);
        if (t->closed[c] && t->last[c] > t->first[c])
            link_tangle_beads(t->bead_nodes[(size_t)t->last[c]], t->bead_nodes[(size_t)t->first[c]]);
    }
    for (int i = 0; i < h; ++i) {
        const TangleHolder &holder = t->holders[(size_t)i];
        Tangle *tg = tangles[(size_t)i];
        // Indexed by the holder's bead order NE, NW, SW, SE, which differs from the order of
        // Tangle::ends, hence the table.
        static const int end_of_bead[4] = {TANGLE_NE, TANGLE_NW, TANGLE_SW, TANGLE_SE};
        for (int k = 0; k < 4; ++k) {
            TangleBead *end = tg->ends[end_of_bead[k]];
            if (end)
                link_tangle_beads(end, t->bead_nodes[(size_t)holder.beads[k]]);
        }
    }
    template_circle_radius = t->holders[0].radius * S;
    mult_vector(&template_circle_centre, &t->holders[0].centre, S);
    tangle_circles.clear();
    for (int i = 0; i < h; ++i) {
        const TangleHolder &holder = t->holders[(size_t)i];
        TangleCircle c{};
        // Uses the tangle's own scale rather than S, so the radius comes out as its half diagonal
        // plus the margin: 6 for the tangle with scale 3 above.
        c.radius = holder.radius * tangles[(size_t)i]->holder_scale;
        c.centre = holder.centre;
        c.u = holder.u;
        c.v = holder.v;
        c.w = holder.w;
        c.count = 0;
        tangle_circles.push_back(c);
    }
    return 1;
}

// Returns 1 even when the placing or conversion is refused, because 0 is kept for a letter with no
// template to be found or loaded.
int apply_tangle_template(char letter)
{
    TangleTemplate *t = find_tangle_template(1, letter);
    if (!t)
        return 0;
    // A refused placing or conversion leaves the tangles apart and where
    // they lay, without the template's nodes.
    KeptTangles kept = keep_top_tangles(t->holder_count());
    if (put_tangles_in_template(t)) {
        // The conversion makes the link here, so no numerator closure may follow at the end of the
        // string.
        auto_close_pending = 0;
        template_mode = 1;
        int done = tangles_to_link(t->holder_count());
        // Reset before the result is tested, so a refused conversion does not leave the mode on.
        template_mode = 0;
        if (done)
            return 1;
    }
    restore_top_tangles(kept);
    // The placement may already have filled the circles, and they describe positions that have
    // just been undone.
    free_tangle_circles();
    return 1;
}

// Never loads a template: s must already be installed, with exactly two holders. Only holder 0
// changes mass, to 0 when masses are set and back to 1 otherwise.
void apply_template_s_masses(int set_masses)
{
    TangleTemplate *t = installed_template('s');
    if (!t) {
        complain("!tangle template `s' not installed");
        return;
    }
    if (t->holder_count() != 2) {
        complain_d("!tangle template has wrong number (%d) of tangle holders", t->holder_count());
        return;
    }
    construct_upcalls.switch_bead_masses(set_masses != 0);
    t->holders[0].mass = set_masses ? 0.0 : 1.0;
}

void free_tangle_circles()
{
    tangle_circles.clear();
}

PlacedTangleHolder *placed_tangle_holders = nullptr;
int placed_tangle_holder_count = 0;

void list_tangle_templates()
{
    for (const auto &t : tangle_templates) {
        snprintf(message_buffer, sizeof message_buffer, "template: command: %c, nhold: %d\n", t->letter,
                 t->holder_count());
        print_message(message_buffer);
    }
    print_message_d("number of installed tangle templates is %d\n", (int)tangle_templates.size());
}
