// The engine's page of the control panel.  Not built yet: the first
// `bfacf` command builds no page.
void make_bfacf_panel() {}
