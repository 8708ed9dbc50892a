// Edit mode and its mouse operations, with the drag state that the drag
// force reads.  Not built yet: switching edit mode changes nothing, its
// keys are taken and dropped, and no drag pushes a bead.
#include "edit/edit.h"

int edit_pick_indices[2] = {-1, -1};
int edit_key_held = 0;
int drag_push = 0;
int drag_push_sign = 1;
Vector drag_ray = {0, 0, 1};
Vector drag_target_window = {0, 0, 0};

void set_edit_mode(int) {}

void edit_mode_keyboard(int, int, int, int) {}

int edit_mode_value = 0;
int edit_pick_active = 0;
int pivot_to_end = 0;

int edit_action = 1;
int edit_default_action = 1;
int edit_mode_on = 0;
int edit_mouse_released = 1;
int passive_hover_bead = -1;
int join_candidate[2] = {-1, -1};

void add_loop_geometry(Vector *u, Vector *v, Vector *centre, double *radius, int *count, int, int)
{
    *u = *v = *centre = Vector{0, 0, 0};
    *radius = 0;
    *count = 0;
}
