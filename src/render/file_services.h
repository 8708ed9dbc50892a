// Services of the view that the link files use.  Until their modules are
// built these are plain values here (weak definitions); a module that
// builds one takes its entry out of here.
#pragma once

// The view rotation, 16 doubles in column order.
extern double view_rotation[16];
