// The table of settings variables: names, types, defaults and the two
// orders that the command language depends on.
//
// `setting_table` is in prefix-chain order: first characters in character
// order, and within one first character in the order in which an
// abbreviation is tested (the first entry a word abbreviates wins).
// `listed` is the position in the `parameters` listing (1-based), 0 for the
// variables that are never listed.  `reach` marks the variables whose
// assignment acts outside the session, refused from a loaded file: `duc`
// arms the panic file that the next error writes; `mxbx` bounds every
// crossing computation, so it decides which codes go into the user's open
// code files and whether the user's later `homfly` and `alexander` start
// their programs at all.
#include "common/settings_table.h"

#include "common/line_runner.h"

namespace sv {

// Each starting value below is written a second time as that variable's default in setting_table,
// and the two must change together, or a fresh session and one after reset_parameters would
// differ. All are constants, so they are in place before any run-time initialiser runs. The fourd_
// prefix stands for the 4d of the table names, because a C++ identifier cannot begin with a digit:
// fourd_w is the setting "4dw".
double fourd_w = 10;
double fourd_eye = 40;
int32_t fourd_sl = 0;
int32_t fourd_ss = 30;
double fourd_spangle = 0;
// Four table names begin with "4dv", and this one is tested first, so "4dv" means "4dvalue". The
// others need one more character: "4dvd", "4dv0" or "4dv1".
int32_t fourd_value = 0;
double fourd_vdepth = 0;
double fourd_v0 = 0.5;
double fourd_v1 = 0.2;
int32_t fourd_sm = 1;
int32_t fourd_scm = 2;
double fourd_hue = 0;
double fourd_sat = 0.8;
double fourd_hmult = 1;
// A yes/no setting is still an int32_t, because the table has one integer pointer that Integer,
// Boolean and Colour entries share. The type column alone tells them apart, and it matters to
// callers: show_parameter adds 2 to its result for a boolean and 1 for a number.
int32_t Auto_draw = 1;
int32_t Debug = 0;
int32_t Drawing = 1;
// Differs from d_chain below in case alone, as do their table names "D-chain" and "d-chain".
// Folding case anywhere in the lookup would merge the two, whose defaults are 10 and 0.75. Hyphens
// in table names become underscores in the identifiers.
double D_chain = 10;
// This variable, HVB, HVC and rmsmax are the four with listing position 0, so `parameters` leaves
// them out. They still take part in the prefix chain, where "H" or "HV" reaches this one.
int32_t HVA = 0;
double HVB = 0;
double HVC = 0;
double Kzforce = 0.1;
int32_t N_torus = 80;
// Comes first in the listing, at position 1, although it stands well down the table. Listing order
// and chain order are independent, so moving an entry to alter one leaves the other as it was.
int32_t PanicAllow = 0;
double R_torus = 8.25;
// Tested first among the names in small a, so "a", "an" and "anc" all mean "anchor". "ancauto"
// needs at least "anca" and "ancmag" at least "ancm".
int32_t anchor = 0;
int32_t ancauto = 1;
double ancmag = 1;
int32_t amechforce = 0;
int32_t aelecforce = 0;
double amfpower = 2;
double aelmag = 0.1;
int32_t afflag = 0;
double afsize = 10;
int32_t afcentre = 0;
int32_t aftwist = 0;
int32_t auto_colour = 1;
double aspect = 1;
double alpha = 0.4;
int32_t alert_boxes = 1;
int32_t animal = 0;
double ascale = 0.005;
int32_t atw = 0;
double aastereo = 18;
double bgtrans = 0;
// A rounded decimal, about 7e-9 below two thirds. The table repeats the same digits, so start-up
// and reset give the identical double; writing 2.0 / 3 in one place alone would make them differ
// slightly.
double bezcpp = 0.66666666;
int32_t bendforce = 0;
double bencon = 1;
double bangle = 30;
double bead_radius = 0.18;
double broff = 0.1;
// Equal to 4473924 in decimal. It is the one Colour entry of the table and uses the integer
// pointer, so code that picks the pointer by type must send Colour the same way as Integer and
// Boolean.
int32_t background = 0x444444;
double bsm = 3;
double bsi = 0.25;
int32_t bezplane = 0;
// The table name is "best twist", with a space where other names have a hyphen; "test twist" is
// the other such name. Code that cuts a line at spaces would see just "best", which still reaches
// this entry as an abbreviation.
double best_twist = 0;
int32_t badEPSF = 0;
double bgvalue = 0;
int32_t cpoly = 0;
// Shares its name with a POSIX function, as do link and open below. Inside namespace sv they can
// coexist with the system headers; at global scope the declarations would clash.
double close = 0.12;
double charge = 15;
double cthin = 0.06;
double cfat = 0.9;
double cyl_rad = 0.9;
int32_t ccmode = 1;
double cluster_radius = 0.4;
int32_t clas = 0;
// Needs "chn" at the least, since "ch" already matches "charge", which is tested earlier. "chn" in
// turn stops here, so "chncur" needs "chnc".
int32_t chnseg = 7;
int32_t chncur = 1;
double cent_potential = 0;
int32_t dpoly = 0;
// The reach mark belongs to the table entry, not to a spelling, so "du", the shortest word that
// finds this variable, meets the same refusal as the full name. A reset issued from a loaded file
// leaves its value alone too, so after such a reset it may still differ from 0.
int32_t duc = 0;
int32_t dbfail = 10;
int32_t dbmin = 5;
int32_t dstep = 1;
// The name is itself the beginning of "dragmag", so its entry has to stay ahead of that one. In
// the reverse order, even the full word "drag" would set dragmag and this variable could no longer
// be reached by name.
int32_t drag = 0;
double dragmag = 1;
double delta = 0.1;
double d_chain = 0.75;
double dofx = 0;
double dofy = 0;
double dofz = 0;
int32_t dbpos = 0;
double d_torus = 2.75;
int32_t drecaps = 3;
int32_t drwksp = 0;
int32_t dirty = 1;
int32_t elecforce = 1;
int32_t extforce = 0;
int32_t endforce = 0;
double flashpoint = 40000;
double fps = 0;
int32_t fasttrack = 0;
double fscale = 10;
double fmax = 0;
double fov = 60;
int32_t f_d_coupled = 0;
int32_t fixcofm = 0;
double frame = 0;
double fr_incr = 1;
int32_t fralert = 0;
int32_t fredisplay = 0;
// "g", "gr" and "gra" all stop here, ahead of "grastrength" and the settings in "gr" that follow.
// "grm" gives "grmode", so "grmajor" and "grminor" need "grma" and "grmi".
int32_t gravity = 0;
double grastrength = 0.01;
int32_t grmode = 1;
int32_t grradials = 4;
int32_t grmajor = 4;
int32_t grminor = 5;
double grsize = 10;
double grlwidth = 1;
double gamma = 1;
double glow = 0;
double hooke = 1;
int32_t hbeads = 0;
double hstart = 33;
double hincr = 120;
// The one-letter name begins every other name in i, so its entry must be the first of them; behind
// "interrupt", the word "i" would set interrupt instead. The same holds for "j" ahead of
// "jthresh". The sv:: qualifier also keeps these globals apart from loop counters of the same
// name.
int32_t i = 0;
int32_t interrupt = 0;
int32_t itsave = 0;
int32_t itstuck = 0;
// Fits an int32_t, whose largest value is 2147483647. set_parameter refuses an assignment of
// 3000000000, say, and the variable keeps its old value.
int32_t ittarget = 2000000000;
int32_t iteration = 0;
int32_t itw = 0;
int32_t j = 0;
// Has the same default as ittarget but is a Real, so the 32-bit limit does not apply and
// 3000000000 is accepted. A double holds whole numbers of this size exactly.
double jthresh = 2000000000;
int32_t k = 1000;
int32_t qvrc_on_reset = 0;
int32_t link = 0;
int32_t lxnseg = 40;
int32_t lxncurve = 10;
int32_t label_mode = 0;
int32_t locdirty = 1;
int32_t maxsplit = 100000;
double max_dr = 0.1;
double minsplitfactor = 2;
// "mx" is enough to name this variable, as "maxsplit", "max-dr" and "minsplitfactor" before it do
// not begin that way. The entry carries the second of the two reach marks, so a loaded file can
// neither assign it nor put it back to 20000 by a reset.
int32_t mxbx = 20000;
int32_t mechforce = 1;
int32_t match = 0;
int32_t memolast = 1;
int32_t nbeads = 0;
int32_t ncomps = 0;
int32_t npoly = 0;
double nscale = 1;
// The trailing underscore is there because new is a C++ keyword. The table holds the plain word
// "new", which is what the user types; try_ below follows the same pattern.
int32_t new_ = 1;
// set_parameter refuses a value under 2 here and under 1 for ncurve, so 1 leaves this at its old
// value while 2 is taken. A changed default has to respect these floors as well, or the table
// would offer a value that the user could not assign.
int32_t nsegments = 12;
int32_t ncurve = 3;
int32_t nmnum = 0;
int32_t nmsb = 0;
int32_t nmsp = 0;
int32_t open = 0;
int32_t poly = 0;
// The first of ten numbered variables, each with its own table entry. "par" without a digit means
// this one, and "pa" does too, since no earlier name in p has an a in second place.
double par0 = 0;
double par1 = 0;
double par2 = 0;
double par3 = 0;
double par4 = 0;
double par5 = 0;
double par6 = 0;
double par7 = 0;
double par8 = 0;
double par9 = 0;
double power = 5;
double pmag = 10000;
int32_t pupmode = 2;
// The bare "ps" ends here, as this is the first of the many names that begin so. A new "ps"
// setting belongs behind it unless that abbreviation is meant to change its meaning.
double psterase = -1;
double pshollow = 0;
double pserase = 2;
double pslinewidth = 1;
int32_t pszinfo = 0;
double psc_pos = 0;
int32_t psclusters = 0;
double psxpos = 0;
int32_t psxing = 0;
double pssdl = 0.2;
double psshade = -1.02;
double psscale = -1.02;
double psmargin = 0;
// The capital is needed: "psn" in small letters finds "psnrotate", and "psm" finds "psmargin"
// rather than "psM".
int32_t psN = 4;
int32_t psM = 4;
int32_t psinfo = 0;
double psbwidth = 50;
double psfscale = 11;
double psnrotate = 0;
int32_t psmode = 40;
int32_t psbackface = 1;
int32_t pssort = 1;
int32_t pspersp = 0;
int32_t psold = 0;
// Tested after par0 to par9, so the hyphen is what selects it: "par-" passes over the ten numbered
// names and stops here, while "par" does not get this far.
int32_t par_Npoly = 0;
double phi_torus = 0;
double pgsize = 12;
int32_t popview = 0;
double psfudge = 0.05;
// Needs "pan", because "pa" is caught by "par0". "Pan" with a capital is a different setting,
// "PanicAllow". This entry has the highest listing position, 259.
int32_t panic = 102;
double rnoffset = 10;
double rnscale = 0.05;
double rot_torus = 0;
int32_t roisize = 0;
double roidecay = 0.7;
int32_t rmsmax = 1000000;
int32_t silent = 0;
int32_t symmforce = 0;
double syfmag = 1;
double sytmag = 1;
double syrmag = 1;
// Stands before "scale", so "sc" means "scmode" and "sca" is the shortest word for the scale.
int32_t scmode = 2;
double scale = 0.35;
double saturation = 1;
int32_t str_vm = 0;
// "sa" goes to "saturation", which is tested earlier. "sav" reaches this entry, and the next three
// need a fourth letter: "savh", "savi" or "save".
int32_t savlow = 0;
int32_t savhigh = 1000000000;
int32_t savimprove = 0;
double savenergy = 0;
int32_t stusplit = 0;
double stuthresh = 0.15;
int32_t shadows = 0;
double spring_length = 1.4;
double spstr = 0.2;
int32_t smart = 1;
int32_t sformat = 0;
int32_t svdate = 0;
// "t" alone means this setting, although it is not the first name in t by alphabet. Sorting the
// group would hand "t" to "tanforce" and change what existing command files do.
int32_t thermalforce = 0;
double thfstrength = 0.01;
int32_t tanforce = 0;
double tanmag = 0.1;
double tinc = 15;
double trx = 0;
double try_ = 0;
double trz = 0;
// An abbreviation is matched from the start of a name, so "twist" does not touch "best twist" or
// "test twist". "tw" also stops here, ahead of "twdefault" and "twalign".
double twist = 0;
double twdefault = 0;
int32_t twalign = 0;
double test_twist = 0;
double tbgain = 1;
double tgvas = 2;
int32_t tgas = 1;
double tgspace = 0.6;
double tgfuzz = -0.001;
double tg1offset = 2;
double tgzlow = -0.6;
double tgzhigh = 0.6;
int32_t tsn = 0;
int32_t tsba = 0;
int32_t tsbb = 0;
// An Integer, unlike silent, which is a Boolean: querying it yields 1 where querying silent yields
// 2. "v" and "ve" both mean this one, so "velforce" needs "vel".
int32_t verbose = 1;
int32_t velforce = 0;
double velmag = 0.1;
int32_t vcn = 0;
double vcphi = 0;
double vcA = 0.5;
double value = 1;
double v_dist = 8;
double weight = 1;
// "wal" means this switch, as its entry precedes "walvalue" and "walindex". "w" and "we" mean
// "weight".
int32_t wall = 0;
double walvalue = -10;
int32_t walindex = 1;
int32_t xsize = 0;
int32_t ysize = 0;
// First of the names in z, so "z" and "zoo" both end here. "zooborder" needs "zoob", and
// "zvareset" and "zforce" need two letters.
double zoosize = 8;
double zooborder = 0.1;
double zoocyl = 0.06;
int32_t zvareset = 1;
double zforce = 0;
}  // namespace sv

// The columns are name, type, integer pointer, real pointer, default, listing position and, for
// two entries, reach. Exactly one pointer is non-null: the real one for Real, the integer one
// otherwise; a mismatch would send a reader of the type through a null pointer. A new entry must
// not come after a longer name that begins with its whole name, or it can never be chosen.
// Positions 1 to 259 are each used once, so a variable added to the end of the listing takes 260,
// and one put in the middle shifts those behind it.
const SettingEntry setting_table[] = {
    {"4dw", SettingType::Real, nullptr, &sv::fourd_w, 10, 131},
    {"4deye", SettingType::Real, nullptr, &sv::fourd_eye, 40, 132},
    {"4dsl", SettingType::Integer, &sv::fourd_sl, nullptr, 0, 133},
    {"4dss", SettingType::Integer, &sv::fourd_ss, nullptr, 30, 134},
    {"4dspangle", SettingType::Real, nullptr, &sv::fourd_spangle, 0, 135},
    {"4dvalue", SettingType::Integer, &sv::fourd_value, nullptr, 0, 136},
    {"4dvdepth", SettingType::Real, nullptr, &sv::fourd_vdepth, 0, 137},
    {"4dv0", SettingType::Real, nullptr, &sv::fourd_v0, 0.5, 138},
    {"4dv1", SettingType::Real, nullptr, &sv::fourd_v1, 0.2, 139},
    {"4dsm", SettingType::Integer, &sv::fourd_sm, nullptr, 1, 140},
    {"4dscm", SettingType::Integer, &sv::fourd_scm, nullptr, 2, 141},
    {"4dhue", SettingType::Real, nullptr, &sv::fourd_hue, 0, 142},
    {"4dsat", SettingType::Real, nullptr, &sv::fourd_sat, 0.8, 143},
    {"4dhmult", SettingType::Real, nullptr, &sv::fourd_hmult, 1, 144},
    {"Auto-draw", SettingType::Boolean, &sv::Auto_draw, nullptr, 1, 172},
    {"Debug", SettingType::Boolean, &sv::Debug, nullptr, 0, 28},
    {"Drawing", SettingType::Boolean, &sv::Drawing, nullptr, 1, 91},
    {"D-chain", SettingType::Real, nullptr, &sv::D_chain, 10, 121},
    {"HVA", SettingType::Integer, &sv::HVA, nullptr, 0, 0},
    {"HVB", SettingType::Real, nullptr, &sv::HVB, 0, 0},
    {"HVC", SettingType::Real, nullptr, &sv::HVC, 0, 0},
    {"Kzforce", SettingType::Real, nullptr, &sv::Kzforce, 0.1, 207},
    {"N-torus", SettingType::Integer, &sv::N_torus, nullptr, 80, 181},
    {"PanicAllow", SettingType::Boolean, &sv::PanicAllow, nullptr, 0, 1},
    {"R-torus", SettingType::Real, nullptr, &sv::R_torus, 8.25, 182},
    {"anchor", SettingType::Boolean, &sv::anchor, nullptr, 0, 38},
    {"ancauto", SettingType::Boolean, &sv::ancauto, nullptr, 1, 39},
    {"ancmag", SettingType::Real, nullptr, &sv::ancmag, 1, 40},
    {"amechforce", SettingType::Boolean, &sv::amechforce, nullptr, 0, 44},
    {"aelecforce", SettingType::Boolean, &sv::aelecforce, nullptr, 0, 45},
    {"amfpower", SettingType::Real, nullptr, &sv::amfpower, 2, 46},
    {"aelmag", SettingType::Real, nullptr, &sv::aelmag, 0.1, 54},
    {"afflag", SettingType::Boolean, &sv::afflag, nullptr, 0, 92},
    {"afsize", SettingType::Real, nullptr, &sv::afsize, 10, 93},
    {"afcentre", SettingType::Boolean, &sv::afcentre, nullptr, 0, 94},
    {"aftwist", SettingType::Boolean, &sv::aftwist, nullptr, 0, 95},
    {"auto-colour", SettingType::Boolean, &sv::auto_colour, nullptr, 1, 110},
    {"aspect", SettingType::Real, nullptr, &sv::aspect, 1, 118},
    {"alpha", SettingType::Real, nullptr, &sv::alpha, 0.4, 123},
    {"alert-boxes", SettingType::Boolean, &sv::alert_boxes, nullptr, 1, 128},
    {"animal", SettingType::Boolean, &sv::animal, nullptr, 0, 130},
    {"ascale", SettingType::Real, nullptr, &sv::ascale, 0.005, 179},
    {"atw", SettingType::Boolean, &sv::atw, nullptr, 0, 215},
    {"aastereo", SettingType::Real, nullptr, &sv::aastereo, 18, 237},
    {"bgtrans", SettingType::Real, nullptr, &sv::bgtrans, 0, 24},
    {"bezcpp", SettingType::Real, nullptr, &sv::bezcpp, 0.66666666, 26},
    {"bendforce", SettingType::Boolean, &sv::bendforce, nullptr, 0, 49},
    {"bencon", SettingType::Real, nullptr, &sv::bencon, 1, 69},
    {"bangle", SettingType::Real, nullptr, &sv::bangle, 30, 70},
    {"bead-radius", SettingType::Real, nullptr, &sv::bead_radius, 0.18, 80},
    {"broff", SettingType::Real, nullptr, &sv::broff, 0.1, 99},
    {"background", SettingType::Colour, &sv::background, nullptr, 0x444444, 117},
    {"bsm", SettingType::Real, nullptr, &sv::bsm, 3, 201},
    {"bsi", SettingType::Real, nullptr, &sv::bsi, 0.25, 202},
    {"bezplane", SettingType::Boolean, &sv::bezplane, nullptr, 0, 211},
    {"best twist", SettingType::Real, nullptr, &sv::best_twist, 0, 222},
    {"badEPSF", SettingType::Boolean, &sv::badEPSF, nullptr, 0, 225},
    {"bgvalue", SettingType::Real, nullptr, &sv::bgvalue, 0, 247},
    {"cpoly", SettingType::Boolean, &sv::cpoly, nullptr, 0, 10},
    {"close", SettingType::Real, nullptr, &sv::close, 0.12, 31},
    {"charge", SettingType::Real, nullptr, &sv::charge, 15, 64},
    {"cthin", SettingType::Real, nullptr, &sv::cthin, 0.06, 75},
    {"cfat", SettingType::Real, nullptr, &sv::cfat, 0.9, 76},
    {"cyl-rad", SettingType::Real, nullptr, &sv::cyl_rad, 0.9, 77},
    {"ccmode", SettingType::Integer, &sv::ccmode, nullptr, 1, 79},
    {"cluster-radius", SettingType::Real, nullptr, &sv::cluster_radius, 0.4, 81},
    {"clas", SettingType::Boolean, &sv::clas, nullptr, 0, 116},
    {"chnseg", SettingType::Integer, &sv::chnseg, nullptr, 7, 175},
    {"chncur", SettingType::Integer, &sv::chncur, nullptr, 1, 176},
    {"cent-potential", SettingType::Real, nullptr, &sv::cent_potential, 0, 200},
    {"dpoly", SettingType::Boolean, &sv::dpoly, nullptr, 0, 11},
    {"duc", SettingType::Boolean, &sv::duc, nullptr, 0, 27, REACH_WRITES_FILES},
    {"dbfail", SettingType::Integer, &sv::dbfail, nullptr, 10, 34},
    {"dbmin", SettingType::Integer, &sv::dbmin, nullptr, 5, 35},
    {"dstep", SettingType::Integer, &sv::dstep, nullptr, 1, 37},
    {"drag", SettingType::Boolean, &sv::drag, nullptr, 0, 55},
    {"dragmag", SettingType::Real, nullptr, &sv::dragmag, 1, 56},
    {"delta", SettingType::Real, nullptr, &sv::delta, 0.1, 90},
    {"d-chain", SettingType::Real, nullptr, &sv::d_chain, 0.75, 122},
    {"dofx", SettingType::Real, nullptr, &sv::dofx, 0, 124},
    {"dofy", SettingType::Real, nullptr, &sv::dofy, 0, 125},
    {"dofz", SettingType::Real, nullptr, &sv::dofz, 0, 126},
    {"dbpos", SettingType::Integer, &sv::dbpos, nullptr, 0, 127},
    {"d-torus", SettingType::Real, nullptr, &sv::d_torus, 2.75, 183},
    {"drecaps", SettingType::Integer, &sv::drecaps, nullptr, 3, 188},
    {"drwksp", SettingType::Boolean, &sv::drwksp, nullptr, 0, 210},
    {"dirty", SettingType::Boolean, &sv::dirty, nullptr, 1, 252},
    {"elecforce", SettingType::Boolean, &sv::elecforce, nullptr, 1, 48},
    {"extforce", SettingType::Boolean, &sv::extforce, nullptr, 0, 50},
    {"endforce", SettingType::Boolean, &sv::endforce, nullptr, 0, 58},
    {"flashpoint", SettingType::Real, nullptr, &sv::flashpoint, 40000, 71},
    {"fps", SettingType::Real, nullptr, &sv::fps, 0, 72},
    {"fasttrack", SettingType::Boolean, &sv::fasttrack, nullptr, 0, 178},
    {"fscale", SettingType::Real, nullptr, &sv::fscale, 10, 180},
    {"fmax", SettingType::Real, nullptr, &sv::fmax, 0, 208},
    {"fov", SettingType::Real, nullptr, &sv::fov, 60, 212},
    {"f-d-coupled", SettingType::Boolean, &sv::f_d_coupled, nullptr, 0, 214},
    {"fixcofm", SettingType::Boolean, &sv::fixcofm, nullptr, 0, 226},
    {"frame", SettingType::Real, nullptr, &sv::frame, 0, 248},
    {"fr-incr", SettingType::Real, nullptr, &sv::fr_incr, 1, 249},
    {"fralert", SettingType::Boolean, &sv::fralert, nullptr, 0, 251},
    {"fredisplay", SettingType::Boolean, &sv::fredisplay, nullptr, 0, 254},
    {"gravity", SettingType::Boolean, &sv::gravity, nullptr, 0, 73},
    {"grastrength", SettingType::Real, nullptr, &sv::grastrength, 0.01, 74},
    {"grmode", SettingType::Integer, &sv::grmode, nullptr, 1, 189},
    {"grradials", SettingType::Integer, &sv::grradials, nullptr, 4, 190},
    {"grmajor", SettingType::Integer, &sv::grmajor, nullptr, 4, 191},
    {"grminor", SettingType::Integer, &sv::grminor, nullptr, 5, 192},
    {"grsize", SettingType::Real, nullptr, &sv::grsize, 10, 193},
    {"grlwidth", SettingType::Real, nullptr, &sv::grlwidth, 1, 194},
    {"gamma", SettingType::Real, nullptr, &sv::gamma, 1, 245},
    {"glow", SettingType::Real, nullptr, &sv::glow, 0, 246},
    {"hooke", SettingType::Real, nullptr, &sv::hooke, 1, 66},
    {"hbeads", SettingType::Boolean, &sv::hbeads, nullptr, 0, 82},
    {"hstart", SettingType::Real, nullptr, &sv::hstart, 33, 106},
    {"hincr", SettingType::Real, nullptr, &sv::hincr, 120, 107},
    {"i", SettingType::Integer, &sv::i, nullptr, 0, 3},
    {"interrupt", SettingType::Boolean, &sv::interrupt, nullptr, 0, 83},
    {"itsave", SettingType::Boolean, &sv::itsave, nullptr, 0, 100},
    {"itstuck", SettingType::Integer, &sv::itstuck, nullptr, 0, 101},
    {"ittarget", SettingType::Integer, &sv::ittarget, nullptr, 2000000000, 102},
    {"iteration", SettingType::Integer, &sv::iteration, nullptr, 0, 103},
    {"itw", SettingType::Boolean, &sv::itw, nullptr, 0, 217},
    {"j", SettingType::Integer, &sv::j, nullptr, 0, 4},
    {"jthresh", SettingType::Real, nullptr, &sv::jthresh, 2000000000, 205},
    {"k", SettingType::Integer, &sv::k, nullptr, 1000, 5},
    {"qvrc-on-reset", SettingType::Boolean, &sv::qvrc_on_reset, nullptr, 0, 41},
    {"link", SettingType::Integer, &sv::link, nullptr, 0, 2},
    {"lxnseg", SettingType::Integer, &sv::lxnseg, nullptr, 40, 173},
    {"lxncurve", SettingType::Integer, &sv::lxncurve, nullptr, 10, 174},
    {"label-mode", SettingType::Integer, &sv::label_mode, nullptr, 0, 236},
    {"locdirty", SettingType::Boolean, &sv::locdirty, nullptr, 1, 253},
    {"maxsplit", SettingType::Integer, &sv::maxsplit, nullptr, 100000, 25},
    {"max-dr", SettingType::Real, nullptr, &sv::max_dr, 0.1, 32},
    {"minsplitfactor", SettingType::Real, nullptr, &sv::minsplitfactor, 2, 33},
    {"mxbx", SettingType::Integer, &sv::mxbx, nullptr, 20000, 36, REACH_LATER_PROGRAMS},
    {"mechforce", SettingType::Boolean, &sv::mechforce, nullptr, 1, 47},
    {"match", SettingType::Boolean, &sv::match, nullptr, 0, 216},
    {"memolast", SettingType::Boolean, &sv::memolast, nullptr, 1, 238},
    {"nbeads", SettingType::Integer, &sv::nbeads, nullptr, 0, 7},
    {"ncomps", SettingType::Integer, &sv::ncomps, nullptr, 0, 8},
    {"npoly", SettingType::Integer, &sv::npoly, nullptr, 0, 9},
    {"nscale", SettingType::Real, nullptr, &sv::nscale, 1, 12},
    {"new", SettingType::Boolean, &sv::new_, nullptr, 1, 13},
    {"nsegments", SettingType::Integer, &sv::nsegments, nullptr, 12, 84},
    {"ncurve", SettingType::Integer, &sv::ncurve, nullptr, 3, 85},
    {"nmnum", SettingType::Integer, &sv::nmnum, nullptr, 0, 165},
    {"nmsb", SettingType::Integer, &sv::nmsb, nullptr, 0, 166},
    {"nmsp", SettingType::Integer, &sv::nmsp, nullptr, 0, 167},
    {"open", SettingType::Boolean, &sv::open, nullptr, 0, 204},
    {"poly", SettingType::Integer, &sv::poly, nullptr, 0, 6},
    {"par0", SettingType::Real, nullptr, &sv::par0, 0, 14},
    {"par1", SettingType::Real, nullptr, &sv::par1, 0, 15},
    {"par2", SettingType::Real, nullptr, &sv::par2, 0, 16},
    {"par3", SettingType::Real, nullptr, &sv::par3, 0, 17},
    {"par4", SettingType::Real, nullptr, &sv::par4, 0, 18},
    {"par5", SettingType::Real, nullptr, &sv::par5, 0, 19},
    {"par6", SettingType::Real, nullptr, &sv::par6, 0, 20},
    {"par7", SettingType::Real, nullptr, &sv::par7, 0, 21},
    {"par8", SettingType::Real, nullptr, &sv::par8, 0, 22},
    {"par9", SettingType::Real, nullptr, &sv::par9, 0, 23},
    {"power", SettingType::Real, nullptr, &sv::power, 5, 63},
    {"pmag", SettingType::Real, nullptr, &sv::pmag, 10000, 67},
    {"pupmode", SettingType::Integer, &sv::pupmode, nullptr, 2, 68},
    {"psterase", SettingType::Real, nullptr, &sv::psterase, -1, 145},
    {"pshollow", SettingType::Real, nullptr, &sv::pshollow, 0, 146},
    {"pserase", SettingType::Real, nullptr, &sv::pserase, 2, 147},
    {"pslinewidth", SettingType::Real, nullptr, &sv::pslinewidth, 1, 148},
    {"pszinfo", SettingType::Boolean, &sv::pszinfo, nullptr, 0, 149},
    {"psc-pos", SettingType::Real, nullptr, &sv::psc_pos, 0, 150},
    {"psclusters", SettingType::Boolean, &sv::psclusters, nullptr, 0, 151},
    {"psxpos", SettingType::Real, nullptr, &sv::psxpos, 0, 152},
    {"psxing", SettingType::Integer, &sv::psxing, nullptr, 0, 153},
    {"pssdl", SettingType::Real, nullptr, &sv::pssdl, 0.2, 154},
    {"psshade", SettingType::Real, nullptr, &sv::psshade, -1.02, 155},
    {"psscale", SettingType::Real, nullptr, &sv::psscale, -1.02, 156},
    {"psmargin", SettingType::Real, nullptr, &sv::psmargin, 0, 157},
    {"psN", SettingType::Integer, &sv::psN, nullptr, 4, 158},
    {"psM", SettingType::Integer, &sv::psM, nullptr, 4, 159},
    {"psinfo", SettingType::Boolean, &sv::psinfo, nullptr, 0, 160},
    {"psbwidth", SettingType::Real, nullptr, &sv::psbwidth, 50, 161},
    {"psfscale", SettingType::Real, nullptr, &sv::psfscale, 11, 162},
    {"psnrotate", SettingType::Real, nullptr, &sv::psnrotate, 0, 163},
    {"psmode", SettingType::Integer, &sv::psmode, nullptr, 40, 164},
    {"psbackface", SettingType::Boolean, &sv::psbackface, nullptr, 1, 168},
    {"pssort", SettingType::Boolean, &sv::pssort, nullptr, 1, 169},
    {"pspersp", SettingType::Boolean, &sv::pspersp, nullptr, 0, 170},
    {"psold", SettingType::Boolean, &sv::psold, nullptr, 0, 171},
    {"par-Npoly", SettingType::Integer, &sv::par_Npoly, nullptr, 0, 177},
    {"phi-torus", SettingType::Real, nullptr, &sv::phi_torus, 0, 184},
    {"pgsize", SettingType::Real, nullptr, &sv::pgsize, 12, 203},
    {"popview", SettingType::Boolean, &sv::popview, nullptr, 0, 250},
    {"psfudge", SettingType::Real, nullptr, &sv::psfudge, 0.05, 255},
    {"panic", SettingType::Integer, &sv::panic, nullptr, 102, 259},
    {"rnoffset", SettingType::Real, nullptr, &sv::rnoffset, 10, 104},
    {"rnscale", SettingType::Real, nullptr, &sv::rnscale, 0.05, 105},
    {"rot-torus", SettingType::Real, nullptr, &sv::rot_torus, 0, 185},
    {"roisize", SettingType::Integer, &sv::roisize, nullptr, 0, 186},
    {"roidecay", SettingType::Real, nullptr, &sv::roidecay, 0.7, 187},
    {"rmsmax", SettingType::Integer, &sv::rmsmax, nullptr, 1000000, 0},
    {"silent", SettingType::Boolean, &sv::silent, nullptr, 0, 30},
    {"symmforce", SettingType::Boolean, &sv::symmforce, nullptr, 0, 59},
    {"syfmag", SettingType::Real, nullptr, &sv::syfmag, 1, 60},
    {"sytmag", SettingType::Real, nullptr, &sv::sytmag, 1, 61},
    {"syrmag", SettingType::Real, nullptr, &sv::syrmag, 1, 62},
    {"scmode", SettingType::Integer, &sv::scmode, nullptr, 2, 78},
    {"scale", SettingType::Real, nullptr, &sv::scale, 0.35, 86},
    {"saturation", SettingType::Real, nullptr, &sv::saturation, 1, 108},
    {"str-vm", SettingType::Boolean, &sv::str_vm, nullptr, 0, 111},
    {"savlow", SettingType::Integer, &sv::savlow, nullptr, 0, 112},
    {"savhigh", SettingType::Integer, &sv::savhigh, nullptr, 1000000000, 113},
    {"savimprove", SettingType::Integer, &sv::savimprove, nullptr, 0, 114},
    {"savenergy", SettingType::Real, nullptr, &sv::savenergy, 0, 115},
    {"stusplit", SettingType::Integer, &sv::stusplit, nullptr, 0, 119},
    {"stuthresh", SettingType::Real, nullptr, &sv::stuthresh, 0.15, 120},
    {"shadows", SettingType::Boolean, &sv::shadows, nullptr, 0, 129},
    {"spring-length", SettingType::Real, nullptr, &sv::spring_length, 1.4, 199},
    {"spstr", SettingType::Real, nullptr, &sv::spstr, 0.2, 209},
    {"smart", SettingType::Boolean, &sv::smart, nullptr, 1, 224},
    {"sformat", SettingType::Integer, &sv::sformat, nullptr, 0, 227},
    {"svdate", SettingType::Boolean, &sv::svdate, nullptr, 0, 258},
    {"thermalforce", SettingType::Boolean, &sv::thermalforce, nullptr, 0, 42},
    {"thfstrength", SettingType::Real, nullptr, &sv::thfstrength, 0.01, 43},
    {"tanforce", SettingType::Boolean, &sv::tanforce, nullptr, 0, 52},
    {"tanmag", SettingType::Real, nullptr, &sv::tanmag, 0.1, 53},
    {"tinc", SettingType::Real, nullptr, &sv::tinc, 15, 65},
    {"trx", SettingType::Real, nullptr, &sv::trx, 0, 87},
    {"try", SettingType::Real, nullptr, &sv::try_, 0, 88},
    {"trz", SettingType::Real, nullptr, &sv::trz, 0, 89},
    {"twist", SettingType::Real, nullptr, &sv::twist, 0, 219},
    {"twdefault", SettingType::Real, nullptr, &sv::twdefault, 0, 220},
    {"twalign", SettingType::Integer, &sv::twalign, nullptr, 0, 221},
    {"test twist", SettingType::Real, nullptr, &sv::test_twist, 0, 223},
    {"tbgain", SettingType::Real, nullptr, &sv::tbgain, 1, 228},
    {"tgvas", SettingType::Real, nullptr, &sv::tgvas, 2, 229},
    {"tgas", SettingType::Boolean, &sv::tgas, nullptr, 1, 230},
    {"tgspace", SettingType::Real, nullptr, &sv::tgspace, 0.6, 231},
    {"tgfuzz", SettingType::Real, nullptr, &sv::tgfuzz, -0.001, 232},
    {"tg1offset", SettingType::Real, nullptr, &sv::tg1offset, 2, 233},
    {"tgzlow", SettingType::Real, nullptr, &sv::tgzlow, -0.6, 234},
    {"tgzhigh", SettingType::Real, nullptr, &sv::tgzhigh, 0.6, 235},
    {"tsn", SettingType::Integer, &sv::tsn, nullptr, 0, 242},
    {"tsba", SettingType::Integer, &sv::tsba, nullptr, 0, 243},
    {"tsbb", SettingType::Integer, &sv::tsbb, nullptr, 0, 244},
    {"verbose", SettingType::Integer, &sv::verbose, nullptr, 1, 29},
    {"velforce", SettingType::Boolean, &sv::velforce, nullptr, 0, 51},
    {"velmag", SettingType::Real, nullptr, &sv::velmag, 0.1, 57},
    {"vcn", SettingType::Integer, &sv::vcn, nullptr, 0, 96},
    {"vcphi", SettingType::Real, nullptr, &sv::vcphi, 0, 97},
    {"vcA", SettingType::Real, nullptr, &sv::vcA, 0.5, 98},
    {"value", SettingType::Real, nullptr, &sv::value, 1, 109},
    {"v-dist", SettingType::Real, nullptr, &sv::v_dist, 8, 213},
    {"weight", SettingType::Real, nullptr, &sv::weight, 1, 218},
    {"wall", SettingType::Boolean, &sv::wall, nullptr, 0, 239},
    {"walvalue", SettingType::Real, nullptr, &sv::walvalue, -10, 240},
    {"walindex", SettingType::Integer, &sv::walindex, nullptr, 1, 241},
    {"xsize", SettingType::Integer, &sv::xsize, nullptr, 0, 256},
    {"ysize", SettingType::Integer, &sv::ysize, nullptr, 0, 257},
    {"zoosize", SettingType::Real, nullptr, &sv::zoosize, 8, 195},
    {"zooborder", SettingType::Real, nullptr, &sv::zooborder, 0.1, 196},
    {"zoocyl", SettingType::Real, nullptr, &sv::zoocyl, 0.06, 197},
    {"zvareset", SettingType::Boolean, &sv::zvareset, nullptr, 1, 198},
    {"zforce", SettingType::Real, nullptr, &sv::zforce, 0, 206},
};

// Worked out by the compiler, so an added entry is counted without an edit here; at present it is
// 263, made up of 259 listed and 4 unlisted variables. The division is right only where the array
// itself is visible: applied to a pointer to the first entry it would give a wrong count, so other
// code should use this constant. A const at this level is visible to other files only through an
// earlier extern declaration.
const int setting_count = sizeof setting_table / sizeof setting_table[0];
