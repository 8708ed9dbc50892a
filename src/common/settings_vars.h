// Settings variables: the program's named, user-settable numbers.
//
// Every variable is a plain global of fixed type (a 32-bit int or a double)
// that any subsystem reads and writes directly.  The user-facing name of a
// variable is its identifier with '-' and ' ' turned into '_', a leading
// "4d" spelled "fourd_", and a trailing '_' on the two names that are C++
// keywords (try_, new_).  The name table in settings_table.cpp maps the
// user-facing names to these globals, in the order of the prefix chain.
#pragma once
#include <cstdint>

namespace sv {

extern double fourd_w;  // 4dw: length of the coordinate axes of the four-dimensional views
extern double fourd_eye;  // 4deye
extern int32_t fourd_sl;  // 4dsl
extern int32_t fourd_ss;  // 4dss: spin steps of a spun surface
extern double fourd_spangle;  // 4dspangle
extern int32_t fourd_value;  // 4dvalue
extern double fourd_vdepth;  // 4dvdepth
extern double fourd_v0;  // 4dv0
extern double fourd_v1;  // 4dv1
extern int32_t fourd_sm;  // 4dsm
extern int32_t fourd_scm;  // 4dscm
extern double fourd_hue;  // 4dhue
extern double fourd_sat;  // 4dsat
extern double fourd_hmult;  // 4dhmult
extern int32_t Auto_draw;  // Auto-draw
extern int32_t Debug;  // Debug: debug traces; some readers test particular values
extern int32_t Drawing;  // Drawing: the view window draws nothing while it is off
extern double D_chain;  // D-chain
extern int32_t HVA;  // HVA: graph-mode storage of the link (adjacency table in place of bead rings)
extern double HVB;
extern double HVC;
extern double Kzforce;
extern int32_t N_torus;  // N-torus
extern int32_t PanicAllow;
extern double R_torus;  // R-torus
extern int32_t anchor;  // anchor: anchor force on
extern int32_t ancauto;  // ancauto: anchors are set automatically when the anchor force first runs
extern double ancmag;  // ancmag: anchor force magnitude
extern int32_t amechforce;  // amechforce: alternative mechanical force on
extern int32_t aelecforce;  // aelecforce: alternative electrostatic force on
extern double amfpower;  // amfpower: power of the alternative mechanical force
extern double aelmag;  // aelmag: magnitude of the alternative electrostatic force
extern int32_t afflag;
extern double afsize;
extern int32_t afcentre;
extern int32_t aftwist;
extern int32_t auto_colour;  // auto-colour: constructions and loads colour their components automatically from `hstart`, `hincr`, `saturation` and `value`
extern double aspect;  // aspect: extra factor on the aspect ratio of the perspective projection
extern double alpha;
extern int32_t alert_boxes;  // alert-boxes
extern int32_t animal;
extern double ascale;  // ascale: thickness scale of vector arrows
extern int32_t atw;
extern double aastereo;
extern double bgtrans;
extern double bezcpp;  // bezcpp: Bezier tension of `refine`
extern int32_t bendforce;  // bendforce: bending force on
extern double bencon;  // bencon: bending force constant
extern double bangle;  // bangle: bending force angle
extern double bead_radius;  // bead-radius: radius of bead spheres
extern double broff;
extern int32_t background;  // background: packed clear colour of the view window, red in the low byte
extern double bsm;
extern double bsi;
extern int32_t bezplane;
extern double best_twist;  // best twist
extern int32_t badEPSF;
extern double bgvalue;
extern int32_t cpoly;
extern double close;  // close: closest approach allowed by the relaxation
extern double charge;  // charge: electrostatic charge
extern double cthin;
extern double cfat;
extern double cyl_rad;  // cyl-rad: tube and cylinder radius of the knot drawing
extern int32_t ccmode;  // ccmode: colour mode of cylinders
extern double cluster_radius;  // cluster-radius: radius of the centre-of-mass sphere and of cluster marks
extern int32_t clas;
extern int32_t chnseg;
extern int32_t chncur;
extern double cent_potential;  // cent-potential
extern int32_t dpoly;
extern int32_t duc;  // duc: complaints that are errors end the program
extern int32_t dbfail;  // dbfail: failed random deletions allowed by `delete downto`
extern int32_t dbmin;
extern int32_t dstep;  // dstep: the relaxation redraws every `dstep` steps
extern int32_t drag;  // drag: drag force on
extern double dragmag;  // dragmag: drag force magnitude
extern double delta;
extern double d_chain;  // d-chain
extern double dofx;
extern double dofy;
extern double dofz;
extern int32_t dbpos;
extern double d_torus;  // d-torus
extern int32_t drecaps;  // drecaps: end caps of open tubes: 3 rounded, other values flat
extern int32_t drwksp;
extern int32_t dirty;  // dirty: the view needs redrawing
extern int32_t elecforce;  // elecforce: electrostatic force on
extern int32_t extforce;  // extforce: external field force on
extern int32_t endforce;  // endforce: force on open ends on
extern double flashpoint;
extern double fps;
extern int32_t fasttrack;
extern double fscale;  // fscale: length scale of per-bead force arrows
extern double fmax;
extern double fov;  // fov: field of view of the perspective projection, degrees
extern int32_t f_d_coupled;  // f-d-coupled
extern int32_t fixcofm;  // fixcofm: the centre of mass is kept fixed during relaxation
extern double frame;
extern double fr_incr;  // fr-incr
extern int32_t fralert;
extern int32_t fredisplay;
extern int32_t gravity;  // gravity: gravity force on
extern double grastrength;  // grastrength: gravity strength
extern int32_t grmode;
extern int32_t grradials;
extern int32_t grmajor;
extern int32_t grminor;
extern double grsize;
extern double grlwidth;
extern double gamma;
extern double glow;
extern double hooke;  // hooke: spring constant
extern int32_t hbeads;
extern double hstart;  // hstart: hue of the first automatically coloured component, degrees
extern double hincr;  // hincr: hue step between automatically coloured components, degrees
extern int32_t i;
extern int32_t interrupt;
extern int32_t itsave;  // itsave: `save` writes the iteration count
extern int32_t itstuck;
extern int32_t ittarget;
extern int32_t iteration;  // iteration: relaxation iteration count
extern int32_t itw;  // itw: per-component twist is in use
extern int32_t j;
extern double jthresh;
extern int32_t k;
extern int32_t qvrc_on_reset;  // qvrc-on-reset: `reset` reads the start-up scripts again at its end
extern int32_t link;
extern int32_t lxnseg;
extern int32_t lxncurve;
extern int32_t label_mode;  // label-mode
extern int32_t locdirty;  // locdirty: bead geometry or structure changed since the last drawing
extern int32_t maxsplit;  // maxsplit: bead count above which splitting and edge insertion do nothing
extern double max_dr;  // max-dr: largest displacement of a bead in one relaxation step
extern double minsplitfactor;
extern int32_t mxbx;  // mxbx: largest bead count for crossing operations
extern int32_t mechforce;  // mechforce: mechanical (spring) force on
extern int32_t match;
extern int32_t memolast;
extern int32_t nbeads;  // nbeads: copy of the bead count, kept by the link upkeep
extern int32_t ncomps;  // ncomps: copy of the component count, kept by the link upkeep
extern int32_t npoly;  // npoly: running polygon counter of the drawing pass
extern double nscale;
extern int32_t new_;  // new: constructions start a new link (on) or add to the current one (off)
extern int32_t nsegments;  // nsegments: sides of a tube cross-section
extern int32_t ncurve;  // ncurve: tube segments per bead interval
extern int32_t nmnum;
extern int32_t nmsb;
extern int32_t nmsp;
extern int32_t open;
extern int32_t poly;
extern double par0;  // par0: free parameter for scripts (so are `par1` to `par9`)
extern double par1;
extern double par2;
extern double par3;
extern double par4;
extern double par5;
extern double par6;
extern double par7;
extern double par8;
extern double par9;
extern double power;
extern double pmag;  // pmag: strength of the mouse pull on a bead
extern int32_t pupmode;
extern double psterase;
extern double pshollow;
extern double pserase;
extern double pslinewidth;
extern int32_t pszinfo;
extern double psc_pos;  // psc-pos
extern int32_t psclusters;
extern double psxpos;
extern int32_t psxing;
extern double pssdl;
extern double psshade;
extern double psscale;
extern double psmargin;
extern int32_t psN;
extern int32_t psM;
extern int32_t psinfo;
extern double psbwidth;
extern double psfscale;
extern double psnrotate;
extern int32_t psmode;  // psmode: PostScript rendering mode
extern int32_t psbackface;
extern int32_t pssort;
extern int32_t pspersp;
extern int32_t psold;
extern int32_t par_Npoly;  // par-Npoly
extern double phi_torus;  // phi-torus
extern double pgsize;
extern int32_t popview;
extern double psfudge;
extern int32_t panic;
extern double rnoffset;
extern double rnscale;
extern double rot_torus;  // rot-torus
extern int32_t roisize;  // roisize: beads on each side that follow a dragged bead
extern double roidecay;  // roidecay: attenuation per neighbour of a bead drag
extern int32_t rmsmax;  // rmsmax: most steps one `rmsgo` runs
extern int32_t silent;  // silent: ordinary output is suppressed
extern int32_t symmforce;  // symmforce: segment-segment force on
extern double syfmag;
extern double sytmag;
extern double syrmag;
extern int32_t scmode;  // scmode: colour mode of smooth tubes
extern double scale;  // scale: scale of the displayed link
extern double saturation;  // saturation: saturation of automatic component colours
extern int32_t str_vm;  // str-vm: `save` writes the view matrix
extern int32_t savlow;  // savlow: smallest bead count that `save` writes
extern int32_t savhigh;  // savhigh: largest bead count that `save` writes
extern int32_t savimprove;
extern double savenergy;
extern int32_t stusplit;  // stusplit: every how many steps stuck cylinders are split
extern double stuthresh;
extern int32_t shadows;
extern double spring_length;  // spring-length
extern double spstr;
extern int32_t smart;  // smart: mesh and spline exports fix the tube twist first
extern int32_t sformat;  // sformat: save format code
extern int32_t svdate;  // svdate: `save` writes the date
extern int32_t thermalforce;  // thermalforce: random thermal kicks on
extern double thfstrength;  // thfstrength: strength of the thermal kicks
extern int32_t tanforce;  // tanforce: tangential force on
extern double tanmag;  // tanmag: tangential force magnitude
extern double tinc;  // tinc: time increment of the relaxation
extern double trx;  // trx: translation of the displayed link along x (`try`, `trz`: y, z)
extern double try_;  // try
extern double trz;
extern double twist;  // twist: twist value
extern double twdefault;
extern int32_t twalign;
extern double test_twist;  // test twist
extern double tbgain;
extern double tgvas;
extern int32_t tgas;
extern double tgspace;
extern double tgfuzz;
extern double tg1offset;
extern double tgzlow;
extern double tgzhigh;
extern int32_t tsn;
extern int32_t tsba;
extern int32_t tsbb;
extern int32_t verbose;  // verbose: detail level of messages; 0 is quiet
extern int32_t velforce;  // velforce: velocity force on
extern double velmag;  // velmag: velocity force magnitude
extern int32_t vcn;
extern double vcphi;
extern double vcA;
extern double value;  // value: value (brightness) of automatic component colours
extern double v_dist;  // v-dist: distance of the eye from the centre of the view
extern double weight;
extern int32_t wall;  // wall: reflecting wall on
extern double walvalue;  // walvalue: position of the reflecting wall
extern int32_t walindex;  // walindex: kind of wall or container
extern int32_t xsize;
extern int32_t ysize;
extern double zoosize;
extern double zooborder;
extern double zoocyl;
extern int32_t zvareset;  // zvareset: velocities and forces are zeroed when a new link starts
extern double zforce;
}  // namespace sv
