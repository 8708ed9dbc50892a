// Services of the control panels that the link commands use.  Until their
// modules are built each is a silent no-op (weak definition); a module that
// builds one takes its entry out of here.
#pragma once

// Refills the rows of the component panel from the component table.
void refresh_component_panel();
