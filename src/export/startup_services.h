// Services of the exports that start-up calls.  Until their modules are
// built each is a silent no-op; a module that builds one takes its entry
// out of here.
#pragma once

// Reads the PostScript page sizes once and sets the PostScript defaults.
void psoption_defaults();
