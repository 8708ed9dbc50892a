// Services of the exports that the link files use.  Until their modules
// are built these are plain values here (weak definitions); a module that
// builds one takes its entry out of here.
#pragma once

// Stores for every closed component the twist that closes its tube mesh.
void twfix_command(int flag, double start_twist);
